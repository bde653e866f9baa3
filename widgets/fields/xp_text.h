// xpText: the numeric entry field. A one-pixel border around a borderless single-line edit
// field `TxtSpin`, always 330 twips high and at least 400 wide, with a numeric view of its
// text (`Value`).
//
// Events to the holder (the array index first for control arrays):
//   Change: the text changed, by typing or from code (`SetText`, `SetValue`). Assigning the
//     text the field already holds changes nothing and raises nothing. While the stored
//     settings load, the holder is not told: its window is still being made.
//   KeyPress (forms::KeyPressArgs): a typed character before it goes in; the holder may set
//     `key_ascii` to 0 to swallow it (no Change follows) or to another character to replace it.
//   GotFocus / LostFocus come from the form, as for every control.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/forms/control.h"
#include "platform/forms/edit_field.h"
#include "platform/forms/events.h"
#include "platform/forms/property_bag.h"
#include "platform/forms/values.h"
#include "widgets/fields/text_border.h"
#include "widgets/fields/xp_text_geometry.h"

namespace kes::fields {

// The most characters a field takes: far more than any figure needs, and a record of every field
// stays far below the size of settings file that reads back.
inline constexpr int kTextMaxLength = 255;

class XpText : public forms::Control {
public:
    explicit XpText(const forms::ControlSite& site);
    ~XpText() override;
    XpText(const XpText&) = delete;
    XpText& operator=(const XpText&) = delete;

    std::string_view Kind() const override { return "xpText"; }
    // A text field named by its holder (the caption beside it); the inner edit is part of it.
    a11y::Role AccessibleRole() const override { return a11y::Role::Text; }
    // A result field (disabled or locked) is read, never typed into, but a screen reader's
    // review reaches it.
    a11y::States AccessibleStates() const override {
        const a11y::States edit = edit_->AccessibleStates();
        return Enabled() ? edit : (edit & ~a11y::kEditable) | a11y::kReadOnly | a11y::kReviewable;
    }
    bool AccessibleHidesChildren() const override { return true; }
    bool HasAccessibleText() const override { return true; }
    std::string AccessibleText() const override { return Text(); }
    int AccessibleCaret() const override { return edit_->AccessibleCaret(); }
    bool AccessibleSelection(int* start, int* end) const override { return edit_->AccessibleSelection(start, end); }
    bool SetAccessibleSelection(int start, int end) override { return edit_->SetAccessibleSelection(start, end); }
    bool SetAccessibleText(std::string_view utf8) override { return edit_->SetAccessibleText(utf8); }
    std::span<const forms::EventName* const> EventNames() const override;
    void InitProperties() override;
    void ReadProperties(const forms::PropertyBag& bag) override;
    void WriteProperties(forms::PropertyBag& bag) const override;

    // Own enabled state, then the edit field's, then the border colour.
    void SetEnabled(bool v) override;
    bool Locked() const;
    void SetLocked(bool v);
    std::string Text() const;
    void SetText(std::string_view utf8);
    // The text read by the leading-number rules (never fails; no number reads 0).
    double Value() const;
    // Shows the number in its general form (up to 15 significant digits).
    void SetValue(double v);
    double LargeChange() const { return large_change_; }
    void SetLargeChange(double v);
    const forms::FontSpec& Font() const;
    void SetFont(const forms::FontSpec& font);

    // The focus goes to the edit field, caret and all.
    void SetFocus() override;

    TextBorder Border() const { return border_; }
    forms::EditField& Edit() { return *edit_; }
    const forms::EditField& Edit() const { return *edit_; }
    // Lays the control and its edit field out again from the current width and font.
    void Layout();

protected:
    void OnPaint(gfx::Canvas& canvas, gfx::Rect dirty) override;
    void OnResize() override;
    // A press on the margin around the edit field focuses the field, as a press inside it would.
    void OnMouseDown(const ui::MouseEvent& e) override;
    // The edit field's Change and KeyPress are the box's own; typing past the limit beeps.
    void OnInnerEvent(const forms::Control& inner, const forms::EventName& event, void* args) override;

private:
    std::unique_ptr<forms::EditField> edit_;
    TextBorder border_ = TextBorder::Designed;
    double large_change_ = 1;
    double stored_value_ = 0;
    std::int16_t decimal_ = 0;
    bool quiet_ = true;  // holds back Change while the control is made and loaded
    bool laying_out_ = false;
};

}  // namespace kes::fields
