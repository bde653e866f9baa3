/*
 * Builds the numeric text box: a white container that draws its own border and holds a borderless
 * edit field, TxtSpin, which takes the typing. Text, lock and font go straight to the field. Value
 * parses the field's text with calc::read_val, and SetValue writes it with calc::value_text.
 * decimal_, large_change_ and stored_value_ are only kept and saved. quiet_ mutes Change while
 * stored settings load, and Layout sizes the container and places the field from PlaceXpText.
 */
#include "widgets/fields/xp_text.h"

#include <memory>

#include "calc/number_text.h"
#include "platform/forms/edit_field.h"
#include "platform/forms/events.h"
#include "platform/gfx/canvas.h"
#include "platform/services/beep.h"
#include "platform/ui/desktop.h"
#include "widgets/fields/text_settings.h"

namespace kes::fields {

namespace {

constexpr forms::OleColor kWhite = 0x00FFFFFF;

ui::WindowDesc ContainerLook() {
    ui::WindowDesc desc;
    desc.background = kWhite;
    return desc;
}

}  // namespace

XpText::XpText(const forms::ControlSite& site) : forms::Control(site, ContainerLook()) {
    // The field starts at the minimum width less its margin until Layout places it for the real
    // width.
    forms::TwipsRect rect{kTextEditLeft, kTextEditTop, kTextMinWidth - kTextEditMargin, kTextEditHeight};
    edit_ = std::make_unique<forms::EditField>(forms::ControlSite::Inside(*this, "TxtSpin", rect));
    edit_->SetBorderStyle(0);
    edit_->SetBackColor(kWhite);
    edit_->SetFont(GetAmbient().font);
    edit_->SetText("Text1");
    edit_->SetMaxLength(kTextMaxLength);
    // From here on, a Change from the field reaches the holder.
    quiet_ = false;
    Layout();
}

XpText::~XpText() = default;

// Resets the kept numbers for a newly placed box; the field keeps its constructor text and font.
void XpText::InitProperties() {
    SetBackground(kWhite);
    large_change_ = 1;
    stored_value_ = 0;
    decimal_ = 0;
}

void XpText::ReadProperties(const forms::PropertyBag& bag) {
    const TextSettings s = ReadTextSettings(bag, GetAmbient().font);
    // quiet_ holds back the Change that SetText would raise while the stored text loads.
    quiet_ = true;
    // Only the control's own state: the field keeps an enabled look and the border its grey.
    forms::Control::SetEnabled(s.enabled);
    edit_->SetLocked(s.locked);
    edit_->SetText(s.text);
    decimal_ = s.decimal;
    large_change_ = s.large_change;
    stored_value_ = s.value;
    edit_->SetFont(s.font);
    // quiet_ is cleared before Layout, and Layout does not touch the text.
    quiet_ = false;
    Layout();
}

void XpText::WriteProperties(forms::PropertyBag& bag) const {
    TextSettings s;
    s.enabled = forms::Control::Enabled();
    s.locked = edit_->Locked();
    s.text = edit_->Text();
    s.decimal = decimal_;
    s.large_change = large_change_;
    s.value = stored_value_;
    s.font = edit_->Font();
    WriteTextSettings(bag, s, GetAmbient().font);
}

void XpText::SetEnabled(bool v) {
    forms::Control::SetEnabled(v);
    edit_->SetEnabled(v);
    // Any assignment moves the border off Designed, so its colour follows the last value set from
    // then on.
    border_ = v ? TextBorder::Enabled : TextBorder::Disabled;
    Invalidate();
}

bool XpText::Locked() const { return edit_->Locked(); }

void XpText::SetLocked(bool v) { edit_->SetLocked(v); }

std::string XpText::Text() const { return edit_->Text(); }

void XpText::SetText(std::string_view utf8) { edit_->SetText(utf8); }

double XpText::Value() const { return calc::read_val(edit_->Text()); }

void XpText::SetValue(double v) { SetText(calc::value_text(v)); }

void XpText::SetLargeChange(double v) { large_change_ = v; }

const forms::FontSpec& XpText::Font() const { return edit_->Font(); }

void XpText::SetFont(const forms::FontSpec& font) {
    edit_->SetFont(font);
    Layout();
}

void XpText::SetFocus() { edit_->SetFocus(); }

void XpText::Layout() {
    if (laying_out_) return;
    laying_out_ = true;
    const XpTextGeometry l = PlaceXpText(static_cast<int>(Width()), edit_->Font().points);
    // The container is moved only when its size differs, so a layout that keeps the size causes no
    // resize.
    if (Width() != l.width || Height() != l.height) Move(Left(), Top(), l.width, l.height);
    // Moving the container can come back through OnResize, which laying_out_ turns away.
    edit_->Move(l.edit_left, l.edit_top, l.edit_width, l.edit_height);
    laying_out_ = false;
    // Repaints the border for the possibly new size, outside the guard.
    Invalidate();
}

void XpText::OnResize() { Layout(); }

void XpText::OnInnerEvent(const forms::Control&, const forms::EventName& event, void* args) {
    if (&event == &forms::kChange) {
        // Field changes made while loading stored settings are not raised.
        if (!quiet_) Raise(forms::kChange);
    } else if (&event == &forms::kKeyPress) {
        Raise(forms::kKeyPress, *static_cast<forms::KeyPressArgs*>(args));
    } else if (&event == &forms::kMaxText) {
        // Typing or pasting past the limit is refused with the system's beep, as a refused key is.
        services::beep();
    }
}

// A press on the border area moves focus into the field.
void XpText::OnMouseDown(const ui::MouseEvent&) { SetFocus(); }

void XpText::OnPaint(gfx::Canvas& canvas, gfx::Rect) {
    // The border is the whole control; the outline covers its end pixels, so it stops one short.
    const gfx::Size size = ClientSize();
    // A 100 x 21 client area gives an outline from (0, 0) to (99, 20).
    canvas.outline_rect(0, 0, size.width - 1, size.height - 1, gfx::Color::from_bgr(TextBorderColor(border_)));
}

std::span<const forms::EventName* const> XpText::EventNames() const {
    // Only these four events are offered to the holder.
    static constexpr const forms::EventName* kEvents[] = {&forms::kChange, &forms::kKeyPress, &forms::kGotFocus,
                                                          &forms::kLostFocus};
    return kEvents;
}

}  // namespace kes::fields
