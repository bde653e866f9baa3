#include "app/field_names.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility/accessible.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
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
    for (forms::Control* c : form.Controls()) {
        auto* field = dynamic_cast<fields::XpText*>(c);
        if (!field) continue;
        if (const std::optional<std::string> caption = CaptionOf(form, *field)) field->SetAccessibleName(*caption);
        if (const std::optional<std::string> unit = UnitOf(form, *field)) field->SetAccessibleDescription(*unit);
    }
}

}  // namespace kes::app
