#include "app/field_names.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility/accessible.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"
#include "widgets/button/kzbutton.h"
#include "widgets/fields/xp_checkbox.h"
#include "widgets/fields/xp_text.h"

namespace kes::app {

namespace {

// A caption beside a field: a label, or the option that shows the field.
struct Caption {
    const forms::Control* control;
    std::string text;
    double Left() const { return control->Left(); }
};

struct Row {
    std::vector<Caption> labels;
    std::vector<const fields::XpText*> fields;
};

bool SameRow(const forms::Control& a, const forms::Control& b) {
    return a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
}

// The labels and fields sharing the field's row in its container.
Row RowOf(const forms::Form& form, const fields::XpText& field) {
    Row row;
    for (const forms::Control* c : form.ControlsIn(field.Container())) {
        if (c == &field || !SameRow(*c, field)) continue;
        if (const auto* label = dynamic_cast<const forms::Label*>(c))
            row.labels.push_back({label, a11y::CaptionAsName(label->Caption())});
        else if (const auto* option = dynamic_cast<const fields::XpCheckbox*>(c))
            row.labels.push_back({option, a11y::CaptionAsName(option->Caption())});
        else if (const auto* other = dynamic_cast<const fields::XpText*>(c))
            row.fields.push_back(other);
    }
    return row;
}

// A caption is a word: one sign ("/", "%", "元") is a separator or a unit, not a caption.
std::optional<std::string> CaptionOf(const forms::Form& form, const fields::XpText& field) {
    const Row row = RowOf(form, field);
    const Caption* best = nullptr;
    for (const Caption& l : row.labels) {
        // A caption may reach under its field; it starts left of it.
        if (l.Left() >= field.Left() || l.text.size() <= 3) continue;
        if (!best || l.Left() > best->Left()) best = &l;
    }
    if (!best) return std::nullopt;
    return best->text;
}

std::optional<std::string> UnitOf(const forms::Form& form, const fields::XpText& field, int depth = 0) {
    const Row row = RowOf(form, field);
    const Caption* unit = nullptr;
    for (const Caption& l : row.labels)
        if (l.Left() > field.Left() && (!unit || l.Left() < unit->Left())) unit = &l;
    if (!unit) return std::nullopt;
    for (const fields::XpText* f : row.fields)
        if (f->Left() > field.Left() && f->Left() < unit->Left()) return std::nullopt;  // the next field's label
    // A sign between two fields ("上限 / 下限") separates them: both take the second one's unit.
    const fields::XpText* next = nullptr;
    for (const fields::XpText* f : row.fields)
        if (f->Left() > unit->Left() && (!next || f->Left() < next->Left())) next = f;
    if (next && depth < 2) {
        bool label_between = false;
        for (const Caption& l : row.labels)
            if (&l != unit && l.Left() > unit->Left() && l.Left() < next->Left()) label_between = true;
        if (!label_between) return UnitOf(form, *next, depth + 1);
    }
    return unit->text;
}

}  // namespace

void NameFieldsByCaptions(forms::Form& form) {
    std::vector<fields::XpText*> named;
    for (forms::Control* c : form.Controls()) {
        auto* field = dynamic_cast<fields::XpText*>(c);
        if (!field) continue;
        if (const std::optional<std::string> caption = CaptionOf(form, *field)) {
            field->SetAccessibleName(*caption);
            named.push_back(field);
        }
        if (const std::optional<std::string> unit = UnitOf(form, *field)) field->SetAccessibleDescription(*unit);
    }
    // "A上/下B" over two fields: the left one is "A上B", the right one "A下B".
    for (fields::XpText* left : named)
        for (fields::XpText* right : named) {
            const std::string name = left->AccessibleName();
            const std::size_t slash = name.find('/');
            if (left == right || right->AccessibleName() != name || slash == std::string::npos ||
                right->Left() <= left->Left() || left->Container() != right->Container())
                continue;
            const std::string before = name.substr(0, slash), after = name.substr(slash + 1);
            const auto last_char = [](const std::string& s) {
                std::size_t i = s.size();
                while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
                return i > 0 ? i - 1 : 0;
            };
            const auto first_char_end = [](const std::string& s) {
                std::size_t i = s.empty() ? 0 : 1;
                while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
                return i;
            };
            if (before.empty() || after.empty()) continue;
            left->SetAccessibleName(before + after.substr(first_char_end(after)));
            right->SetAccessibleName(before.substr(0, last_char(before)) + after);
        }
}

void DescribeMainWindow(forms::Form& form) {
    // The notes are read by the names of the tabs that show them.
    if (auto* notes = form.FindAs<forms::TextBox>("Text1")) notes->SetAccessibleName("个人所得税说明");
    if (auto* notes = form.FindAs<forms::TextBox>("Text2")) notes->SetAccessibleName("社会保险缴费比例");
    // The old wage is an amount of money, like the set wage beside which it stands in.
    if (auto* old = form.FindAs<fields::XpText>("TextOld")) old->SetAccessibleDescription("元");
    for (int k = 0;; ++k) {
        auto* choice = form.FindAs<button::KzButton>("ComShuiBiao", k);
        if (!choice) break;
        choice->SetAccessibleRadio(true);
    }
}

}  // namespace kes::app
