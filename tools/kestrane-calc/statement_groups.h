// Reads the pay slip's groups out of the main window's design, so the slip says what the
// window says: each group box of the pay tab with its fields, and beside each field the
// caption to its left and the unit to its right.
#pragma once

#include <vector>

#include "platform/forms/design.h"
#include "tools/kestrane-calc/statement.h"

namespace kes::calc {

std::vector<StatementGroup> statement_groups(const forms::FormDesign& design);

}  // namespace kes::calc
