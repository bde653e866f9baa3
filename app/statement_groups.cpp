#include "app/statement_groups.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/forms/control_ref.h"

namespace kes::app {

using calc::ControlId;
using calc::Group;
using calc::StatementGroup;

namespace {

// Beyond this a label to the right of a field is the next column's caption, not its unit.
constexpr double kUnitGap = 300;

double Middle(const forms::TwipsRect& r) { return r.top + r.height / 2; }

std::string Trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The label beside `field` on its row, within half a row of its middle line: the nearest one to
// its left (the caption) or the one just to its right (the unit).
std::optional<std::string> LabelBeside(const forms::FormDesign& design, const forms::ControlDesign& field, bool left) {
    const forms::TwipsRect& f = field.rect;
    const forms::ControlDesign* best = nullptr;
    for (const forms::ControlDesign& c : design.controls) {
        if (c.kind != "Label" || c.container != field.container) continue;
        const forms::TwipsRect& r = c.rect;
        const bool placed = left ? r.left + r.width / 2 < f.left
                                 : r.left >= f.left + f.width / 2 && r.left <= f.left + f.width + kUnitGap;
        if (!placed || std::abs(Middle(r) - Middle(f)) > f.height / 2 + 30) continue;
        if (!best || std::abs(r.left - f.left) < std::abs(best->rect.left - f.left)) best = &c;
    }
    if (!best) return std::nullopt;
    return best->settings.read_string("Caption", "");
}

bool PayField(ControlId id) { return id.group != Group::ZhenCe && id.group != Group::XiShus; }

}  // namespace

std::vector<StatementGroup> StatementGroups(const forms::FormDesign& design) {
    std::vector<StatementGroup> groups;
    for (const forms::ControlDesign& box : design.controls) {
        if (box.kind != "Frame") continue;
        StatementGroup g{Trimmed(box.settings.read_string("Caption", "")), {}};
        for (const forms::ControlDesign& c : design.controls) {
            if (c.kind != "xpText" || c.container != box.name) continue;
            const std::string name = c.display_name();
            const auto ref = forms::ParseControlRef(name);
            const std::optional<ControlId> id = ref ? calc::control_named(ref->name, ref->index) : std::nullopt;
            if (!id || !PayField(*id)) continue;
            std::string unit = LabelBeside(design, c, false).value_or("");
            // "元 /时" breaks onto two lines in the window; on one line the blank is only a gap.
            std::erase(unit, ' ');
            g.lines.push_back({*id, Trimmed(LabelBeside(design, c, true).value_or("")), unit});
        }
        if (!g.lines.empty()) groups.push_back(std::move(g));
    }
    return groups;
}

}  // namespace kes::app
