#include "tools/kestrane-calc/statement_groups.h"

#include <cmath>
#include <optional>
#include <string>

namespace kes::calc {
namespace {

// Beyond this a label to the right of a field is the next column's caption, not its unit.
constexpr double kUnitGap = 300;

double middle(const forms::TwipsRect& r) { return r.top + r.height / 2; }

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The label beside `field` on its row, within half a row of its middle line: the nearest one to
// its left (the caption) or the one just to its right (the unit).
std::optional<std::string> label_beside(const forms::FormDesign& design, const forms::ControlDesign& field, bool left) {
    const forms::TwipsRect& f = field.rect;
    const forms::ControlDesign* best = nullptr;
    for (const forms::ControlDesign& c : design.controls) {
        if (c.kind != "Label" || c.container != field.container) continue;
        const forms::TwipsRect& r = c.rect;
        const bool placed = left ? r.left + r.width / 2 < f.left
                                 : r.left >= f.left + f.width / 2 && r.left <= f.left + f.width + kUnitGap;
        if (!placed || std::abs(middle(r) - middle(f)) > f.height / 2 + 30) continue;
        if (!best || std::abs(r.left - f.left) < std::abs(best->rect.left - f.left)) best = &c;
    }
    if (!best) return std::nullopt;
    return best->settings.read_string("Caption", "");
}

bool pay_field(ControlId id) { return id.group != Group::ZhenCe && id.group != Group::XiShus; }

}  // namespace

std::vector<StatementGroup> statement_groups(const forms::FormDesign& design) {
    std::vector<StatementGroup> groups;
    for (const forms::ControlDesign& box : design.controls) {
        if (box.kind != "Frame") continue;
        StatementGroup g{trimmed(box.settings.read_string("Caption", "")), {}};
        for (const forms::ControlDesign& c : design.controls) {
            if (c.kind != "xpText" || c.container != box.name) continue;
            const std::optional<ControlId> id = parse_control_name(c.display_name());
            if (!id || !pay_field(*id)) continue;
            std::string unit = label_beside(design, c, false).value_or("");
            // "元 /时" breaks onto two lines in the window; on one line the blank is only a gap.
            std::erase(unit, ' ');
            g.lines.push_back({*id, trimmed(label_beside(design, c, true).value_or("")), unit});
        }
        if (!g.lines.empty()) groups.push_back(std::move(g));
    }
    return groups;
}

}  // namespace kes::calc
