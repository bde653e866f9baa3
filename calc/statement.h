// The month's pay slip, as kestrane-calc --statement prints it and the plan exports it: what the compute command left
// in the window, in the window's own words (its group captions, field captions and units), with only the figures that
// mean something for the month, in columns a terminal lines up.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/fields.h"

namespace kes::calc {

// One figure of the slip: the field, with the caption and the unit the window shows beside it.
struct StatementLine {
    ControlId field;
    std::string caption;
    std::string unit;
};

// A group box of the pay tab and its fields, in the window's order.
struct StatementGroup {
    std::string caption;
    std::vector<StatementLine> lines;
};

// The slip for the fields' texts as `text_of` gives them. A group without a figure to show is
// left out; empty when there is no take-home pay (the compute command was refused).
std::string format_statement(const std::vector<StatementGroup>& groups,
                             const std::function<std::string(ControlId)>& text_of);

// The same slip as a spreadsheet opens it (UTF-8 with a byte-order mark, lines ending in CR LF):
// a head row, then one row a figure with its group, caption and unit.
std::string format_statement_csv(const std::vector<StatementGroup>& groups,
                                 const std::function<std::string(ControlId)>& text_of);

// Columns a terminal gives the UTF-8 text: two for East Asian wide and full-width characters,
// none for combining marks, one for everything else.
int display_width(std::string_view utf8);

}  // namespace kes::calc
