/*
 * Builds the check box from a picture box for the glyph, an auto-sized label for the caption and a
 * polling timer, and hands their events to a CheckModel that owns the value and picks the glyph.
 * Presses, moves, releases, clicks and ticks, from the container or its parts, pass through Down,
 * MoveOver, Up, Click and Tick. Each gives the model a fresh CheckEvents that raises events to the
 * holder, and then Show copies the model's glyph and caption colour to the screen. Leave
 * notifications set left_, which the next tick turns into the model's pointer-left step.
 */
#include "widgets/fields/xp_checkbox.h"

#include <memory>
#include <utility>

#include "platform/forms/events.h"
#include "platform/gfx/color.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message.h"
#include "widgets/fields/check_bitmaps.h"
#include "widgets/fields/check_settings.h"

namespace kes::fields {

namespace {

forms::MouseArgs ArgsOf(const ui::MouseEvent& e, bool move) {
    forms::MouseArgs a;
    // A move carries e.buttons, the held buttons; a press or release carries e.button. The model
    // shows the pressed look on a move only when this equals exactly 1.
    a.button = static_cast<std::int16_t>(move ? e.buttons : e.button);
    a.shift = static_cast<std::int16_t>(e.shift);
    a.x = static_cast<float>(e.pos.x);
    a.y = static_cast<float>(e.pos.y);
    return a;
}

ui::WindowDesc ContainerLook() {
    ui::WindowDesc desc;
    desc.background = 0;  // black until the stored back colour is applied
    return desc;
}

}  // namespace

// Parts start where CheckLayout's defaults put them: the glyph 195 square at the origin and the
// caption 240 from the left. Show then puts up glyph 0, the unchecked normal look, before any
// property is applied.
XpCheckbox::XpCheckbox(const forms::ControlSite& site) : forms::Control(site, ContainerLook()) {
    font_ = GetAmbient().font;
    p_ = std::make_unique<forms::PictureBox>(forms::ControlSite::Inside(*this, "p", {0, 0, 195, 195}));
    p_->SetBorderStyle(0);
    lbl_ = std::make_unique<forms::Label>(forms::ControlSite::Inside(*this, "lbl", {240, 0, 0, 0}));
    lbl_->SetBackStyle(0);
    lbl_->SetAutoSize(true);
    lbl_->SetFont(font_);
    timer_ = std::make_unique<forms::TimerControl>(forms::ControlSite::Inside(*this, "Timer1", {}));
    timer_->SetInterval(kCheckPollMs);
    // Hooks the glyph and caption windows so that their leave notifications set left_.
    Watch(*p_);
    Watch(*lbl_);

    Show();
    Layout();
}

XpCheckbox::~XpCheckbox() = default;

void XpCheckbox::OnInnerEvent(const forms::Control& inner, const forms::EventName& event, void* args) {
    // Timer events are handled before the part check, and any timer event other than kTimer is
    // dropped.
    if (&inner == timer_.get()) {
        if (&event == &forms::kTimer) Tick();
        return;
    }
    const bool glyph = &inner == p_.get();
    // Events from any other inner control are ignored.
    if (!glyph && &inner != lbl_.get()) return;
    // The glyph and the caption take the pointer on a press and report a click only for the
    // release that ends it, so a press made elsewhere never toggles the box.
    if (&event == &forms::kClick) {
        Click();
        return;
    }
    auto* const record = static_cast<forms::MouseArgs*>(args);
    // Mouse events carry MouseArgs by pointer; a null record drops the event.
    if (!record) return;
    forms::MouseArgs& mouse = *record;
    if (&event == &forms::kMouseDown) {
        Down(mouse);
    } else if (&event == &forms::kMouseUp) {
        Up(mouse);
    } else if (&event == &forms::kMouseMove && glyph) {
        MoveOver(mouse, p_->hwnd());
    } else if (&event == &forms::kMouseMove) {
        // Any move over the caption counts as inside: it reports the caption's corner. A move the
        // caption gets only because it holds the pointer after a press is placed where it really is.
        const gfx::Rect r = lbl_->Bounds();
        const bool over = lbl_->ClientRect().contains(gfx::Point{static_cast<int>(mouse.x), static_cast<int>(mouse.y)});
        // Over the caption, x becomes the caption's left edge r.x. Outside it, r.x + mouse.x turns
        // caption coordinates into the control's: r.x 16 and mouse.x -20 give -4, which the
        // model's inside test rejects.
        mouse.x = static_cast<float>(r.x) + (over ? 0 : mouse.x);
        mouse.y = static_cast<float>(r.y) + (over ? 0 : mouse.y);
        MoveOver(mouse, lbl_->hwnd());
    }
}

// Each setter updates the model, layout and screen itself, so applying the defaults needs no
// further Show or Layout.
void XpCheckbox::InitProperties() {
    const CheckSettings d = DefaultCheckSettings({DisplayName(), GetAmbient().font});
    SetCaption(d.caption);
    SetEnabled(d.enabled);
    SetValue(d.value);
    SetFont(d.font);
    SetBackColor(d.back_color);
    SetForeColor(d.fore_color);
}

// Stored settings go through the same public setters as later changes, so loading also refreshes
// the model, layout and screen.
void XpCheckbox::ReadProperties(const forms::PropertyBag& bag) {
    const CheckSettings s = ReadCheckSettings(bag, {DisplayName(), GetAmbient().font});
    SetValue(s.value);
    SetCaption(s.caption);
    SetEnabled(s.enabled);
    SetFont(s.font);
    SetBackColor(s.back_color);
    SetForeColor(s.fore_color);
}

void XpCheckbox::WriteProperties(forms::PropertyBag& bag) const {
    CheckSettings s;
    s.value = model_.Value();
    s.caption = lbl_->Caption();
    // Enabled comes from the base control; SetEnabled keeps it equal to the model's copy.
    s.enabled = forms::Control::Enabled();
    s.font = font_;
    s.back_color = model_.BackColor();
    s.fore_color = model_.ForeColor();
    WriteCheckSettings(bag, s, {DisplayName(), GetAmbient().font});
}

std::string XpCheckbox::AccessibleName() const {
    const std::string given = Control::AccessibleName();
    // A name given through the base wins; only an empty one falls back to a name built from the
    // caption.
    return given.empty() ? a11y::CaptionAsName(Caption()) : given;
}

void XpCheckbox::SetValue(std::int32_t v) {
    // The model keeps a value outside 0 to 2 but leaves the previous glyph, so Show then changes
    // nothing.
    model_.SetValue(v);
    AccessibleChanged(true);
    Show();
}

const std::string& XpCheckbox::Caption() const { return lbl_->Caption(); }

void XpCheckbox::SetCaption(std::string_view caption) {
    lbl_->SetCaption(caption);
    AccessibleChanged();
    // The auto-sized label may change height with the caption, so Layout places it again.
    Layout();
}

void XpCheckbox::SetEnabled(bool v) {
    // The base keeps enabled for WriteProperties; the model uses it for the disabled look and the
    // grey caption colour.
    forms::Control::SetEnabled(v);
    model_.SetEnabled(v);
    Show();
}

void XpCheckbox::SetFont(const forms::FontSpec& font) {
    font_ = font;
    lbl_->SetFont(font);
    Layout();
}

void XpCheckbox::SetBackColor(forms::OleColor c) {
    model_.SetBackColor(c);
    // Only the container is painted with it; the model merely keeps the value for BackColor and
    // WriteProperties.
    SetBackground(c);
    Invalidate();
}

void XpCheckbox::SetForeColor(forms::OleColor c) {
    model_.SetForeColor(c);
    // The fore colour shows only while enabled, because CaptionColor returns kCheckDisabledCaption
    // otherwise.
    Show();
}

void XpCheckbox::Show() {
    // The poll calls this every 10 ms while the pointer rests on the box: repaint only what changed.
    std::shared_ptr<const gfx::Surface> glyph = CheckGlyphBitmap(model_.Glyph());
    // Surfaces are compared by pointer, so the picture is replaced only when the glyph index maps
    // to a different surface.
    if (p_->Pixels() != glyph.get()) p_->SetPicture(std::move(glyph));
    if (lbl_->ForeColor() != model_.CaptionColor()) lbl_->SetForeColor(model_.CaptionColor());
}

void XpCheckbox::Layout() {
    // laying_out_ makes a call that arrives while Layout is running return at once.
    if (laying_out_) return;
    laying_out_ = true;
    // A control 375 high with a caption 195 high puts the glyph top at (375 - 195) / 2 = 90 and
    // the caption top at (375 - 195 + 20) / 2 = 100.
    const CheckLayout l = LayOutCheck(Height(), lbl_->Height());
    p_->Move(l.glyph_left, l.glyph_top, l.glyph_width, l.glyph_height);
    lbl_->Move(l.caption_left, l.caption_top);
    // Refreshing the inner size here keeps the model's inside tests in step with every resize.
    model_.SetInnerSize(ScaleWidth(), ScaleHeight());
    laying_out_ = false;
}

void XpCheckbox::OnResize() { Layout(); }

CheckEvents XpCheckbox::Events() {
    CheckEvents ev;
    ev.click = [this] { Raise(forms::kClick); };
    ev.mouse_out = [this] { Raise(kMouseOut); };
    auto mouse = [this](const forms::Event<CheckMouse>& event) {
        // Each mouse callback captures a reference to the named event constant and raises it with
        // the handler's args, which a holder may change.
        return [this, &event](CheckMouse& m) { Raise(event, m); };
    };
    ev.mouse_down = mouse(forms::kMouseDown);
    ev.mouse_move = mouse(forms::kMouseMove);
    ev.mouse_up = mouse(forms::kMouseUp);
    return ev;
}

void XpCheckbox::Click() {
    // The model raises Click before toggling, so the holder reads the old value. A disabled box
    // does neither but is still repainted.
    model_.Click(Events());
    AccessibleChanged(true);
    Show();
}

void XpCheckbox::Down(forms::MouseArgs& args) {
    model_.MouseDown(args, Events());
    Show();
}

void XpCheckbox::Watch(ui::Window& part) {
    ui::WindowProc previous = desktop().GetWindowProc(part.hwnd());
    // The new procedure sits in front of the part's previous one. Every message still reaches the
    // previous procedure; WM_MOUSELEAVE is only noted on the way.
    desktop().SetWindowProc(part.hwnd(), [this, previous](ui::Hwnd h, ui::Message msg, ui::WParam w, ui::LParam l) {
        if (msg == ui::WM_MOUSELEAVE) left_ = true;
        return ui::Desktop::CallWindowProc(previous, h, msg, w, l);
    });
}

void XpCheckbox::MoveOver(forms::MouseArgs& args, ui::Hwnd part) {
    model_.MouseMove(args, Events());
    // Polling is armed only by a move inside the box. The timer then restarts, left_ is cleared,
    // and leave tracking is requested again for the window the move arrived on.
    if (model_.Polling()) {
        // The poll runs again after every move over the box.
        if (!timer_->Enabled()) timer_->SetEnabled(true);
        left_ = false;
        desktop().TrackMouseLeave(part);
    }
    Show();
}

void XpCheckbox::Up(forms::MouseArgs& args) { model_.MouseUp(args, Events()); }

void XpCheckbox::Tick() {
    // A noted leave wins over the cursor position. PointerLeft ticks at (-1, -1), which the inside
    // test always rejects, so a polling model resets its look, stops polling and raises MouseOut
    // once.
    if (left_) {
        left_ = false;
        model_.PointerLeft(Events());
    } else {
        const gfx::Point at = CursorPos();
        model_.Tick(at.x, at.y, Events());
    }
    // Once the model stops polling, the timer is switched off until the next move inside.
    if (!model_.Polling()) timer_->SetEnabled(false);
    Show();
}

void XpCheckbox::OnMouseDown(const ui::MouseEvent& e) {
    NotePress(e);
    forms::MouseArgs a = ArgsOf(e, false);
    // Presses on the container itself take the same path as presses on the glyph and caption.
    Down(a);
}

void XpCheckbox::OnDoubleClick(const ui::MouseEvent&) {
    // The second press of a double click is its DblClick, which the box does not raise: no
    // MouseDown, and nothing for the release to toggle a second time.
}

void XpCheckbox::OnMouseMove(const ui::MouseEvent& e) {
    forms::MouseArgs a = ArgsOf(e, true);
    MoveOver(a, hwnd());
}

void XpCheckbox::OnMouseUp(const ui::MouseEvent& e) {
    // Whether the release clicks is decided from the raw event, before MouseUp is raised; the
    // holder then sees MouseUp ahead of Click.
    const bool clicks = ReleaseClicks(e);
    forms::MouseArgs a = ArgsOf(e, false);
    Up(a);
    // A left press and release over the box is a click, as on its glyph and caption.
    if (clicks) Click();
}

bool XpCheckbox::OnKeyDown(const ui::KeyEvent& e) {
    // Key code and shift state are narrowed to 16 bits for KeyArgs.
    forms::KeyArgs a{static_cast<std::int16_t>(e.key), static_cast<std::int16_t>(e.shift)};
    Raise(forms::kKeyDown, a);
    return false;
}

bool XpCheckbox::OnKeyUp(const ui::KeyEvent& e) {
    forms::KeyArgs a{static_cast<std::int16_t>(e.key), static_cast<std::int16_t>(e.shift)};
    Raise(forms::kKeyUp, a);
    return false;
}

void XpCheckbox::OnChar(char32_t ch, ui::ShiftState) {
    // KeyPress carries the character as a 32-bit code; the shift state is not passed on.
    forms::KeyPressArgs a{static_cast<std::int32_t>(ch)};
    Raise(forms::kKeyPress, a);
}

std::span<const forms::EventName* const> XpCheckbox::EventNames() const {
    // The events offered to the holder, including the MouseOut declared with the class and the two
    // focus events.
    static constexpr const forms::EventName* kEvents[] = {
        &forms::kClick,   &kMouseOut,     &forms::kMouseDown, &forms::kMouseMove, &forms::kMouseUp,
        &forms::kKeyDown, &forms::kKeyUp, &forms::kKeyPress,  &forms::kGotFocus,  &forms::kLostFocus};
    return kEvents;
}

}  // namespace kes::fields
