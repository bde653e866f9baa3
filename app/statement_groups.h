// Reads the pay slip's groups out of the main window's design, so the slip says what the
// window says: each group box of the pay tab with its fields, and beside each field the
// caption to its left and the unit to its right.
#pragma once

#include <vector>

#include "calc/statement.h"
#include "platform/forms/design.h"

namespace kes::app {

std::vector<calc::StatementGroup> StatementGroups(const forms::FormDesign& design);

}  // namespace kes::app
