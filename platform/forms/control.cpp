/*
 * Builds each control's window from its site and keeps the control's place in twips. It routes the
 * control's events either to its container's OnInnerEvent or to the handler its holder's table
 * gives for its name and index. Most setters touch the window only while hwnd() is nonzero, so a
 * control whose window is gone keeps its stored values and does nothing more. Accessibility
 * changes go out through a11y::WindowChanged, and the form learns of focus after the window has
 * handled it.
 */
#include "platform/forms/control.h"

#include "platform/accessibility/notify.h"
#include "platform/forms/form.h"
#include "platform/ui/desktop.h"

namespace kes::forms {

gfx::Rect TwipsToPixels(const TwipsRect& r) {
    return {twips_to_pixels(r.left), twips_to_pixels(r.top), twips_to_pixels(r.width), twips_to_pixels(r.height)};
}

ControlSite ControlSite::Inside(Control& outer, std::string name, TwipsRect rect) {
    ControlSite s;
    s.desktop = &outer.desktop();
    s.form = outer.GetForm();
    s.container = &outer;
    s.inner = true;
    s.parent = outer.hwnd();
    s.name = std::move(name);
    s.rect = rect;
    return s;
}

namespace {
// The site's parent, rectangle and visibility replace whatever the widget put in desc, so a
// widget's WindowDesc only needs its looks.
ui::WindowDesc placed(const ControlSite& site, ui::WindowDesc desc) {
    desc.parent = site.parent;
    desc.rect = TwipsToPixels(site.rect);
    desc.visible = site.visible;
    return desc;
}
}  // namespace

// inner_part_ needs both the flag and a container: an inner site without a container raises to its
// holder like any other control.
Control::Control(const ControlSite& site, ui::WindowDesc desc)
    : ui::Window(*site.desktop, placed(site, std::move(desc))),
      name_(site.name),
      index_(site.index),
      form_(site.form),
      holder_(site.holder),
      container_(site.container),
      inner_part_(site.inner && site.container),
      twips_(site.rect),
      tab_index_(site.tab_index),
      tab_stop_(site.tab_stop) {}

Control::~Control() = default;

std::string Control::DisplayName() const {
    // Index -1 gives the bare name; index 0 of "TextPerMes" gives "TextPerMes(0)".
    if (index_ < 0) return name_;
    return name_ + "(" + std::to_string(index_) + ")";
}

std::span<const EventName* const> Control::EventNames() const {
    // A control of no kind of its own raises nothing itself; the form still tells it of focus.
    static constexpr const EventName* kFocus[] = {&kGotFocus, &kLostFocus};
    // A static array, so the returned span stays valid after the call.
    if (CanFocus()) return kFocus;
    return {};
}

const EventName* Control::EventNamed(std::string_view name) const {
    for (const EventName* e : EventNames())
        if (equal_names(e->name, name)) return e;
    return nullptr;
}

bool Control::Dispatch(const EventName& event, void* args) const {
    // The one place survival is decided: a control whose window went raises nothing more.
    if (!hwnd()) return false;
    // No one to tell, but the window is still there, so the raise site goes on.
    if (!inner_part_ && !holder_) return true;
    // The scope spans the handler call, so what the handler unloads is freed only after the raise
    // unwinds.
    const ui::Desktop::DispatchScope scope(desktop());
    if (inner_part_)
        container_->OnInnerEvent(*this, event, args);
    else if (const auto handler = slots_.Find(*holder_, name_, index_, event))
        (*handler)(index_, args);
    // A handler may have destroyed this control's window; hwnd() then reads 0 and the raise
    // reports false.
    return hwnd() != 0;
}

void Control::Move(double left, double top, double width, double height) {
    twips_ = {left, top, width, height};
    // The twips are kept even without a window, so Left() and the others still answer.
    if (hwnd()) SetBounds(TwipsToPixels(twips_));
}

bool Control::Visible() const { return hwnd() && IsVisible(); }

void Control::SetVisible(bool v) {
    if (hwnd()) Show(v);
}

bool Control::Enabled() const { return hwnd() && IsEnabled(); }

void Control::SetEnabled(bool v) {
    if (hwnd()) Enable(v);
}

void Control::SetAccessibleName(std::string name) {
    accessible_name_ = std::move(name);
    AccessibleChanged();
}

void Control::SetAccessibleDescription(std::string description) {
    accessible_description_ = std::move(description);
    AccessibleChanged();
}

void Control::AccessibleChanged(bool states) const {
    if (hwnd()) a11y::WindowChanged(hwnd(), states ? a11y::Change::State : a11y::Change::Text);
}

bool Control::ClickAsUser(std::optional<gfx::Point> at) {
    // Refuses what a real pointer could not click; the default point of an 80×20 client area is
    // (40, 10).
    if (!hwnd() || !IsShownOnScreen() || !IsEnabledForInput()) return false;
    const gfx::Rect r = ClientRect();
    desktop().SimulateClick(hwnd(), at.value_or(gfx::Point{r.width / 2, r.height / 2}));
    return true;
}

void Control::SetFocus() {
    if (hwnd()) Focus();
}

bool Control::ContainsFocus() const {
    ui::Hwnd f = desktop().GetFocus();
    // f is 0 when no window has the focus, and is tested before asking about ancestry.
    return hwnd() && f && desktop().IsSelfOrAncestor(hwnd(), f);
}

Ambient Control::GetAmbient() const {
    Ambient a;
    if (container_)
        a = container_->AmbientForChildren();
    else if (form_)
        a = form_->AmbientFor(*this);
    a.display_name = DisplayName();
    a.user_mode = true;
    a.display_as_default = form_ && form_->DefaultButton() == this;
    return a;
}

bool Control::RaiseMouse(const Event<MouseArgs>& event, const ui::MouseEvent& e) const {
    // A press or release names its button; a move has none, so the held buttons are reported
    // instead.
    MouseArgs a{std::int16_t(e.button ? e.button : e.buttons), std::int16_t(e.shift), float(e.pos.x), float(e.pos.y)};
    return Raise(event, a);
}

void Control::NotePress(const ui::MouseEvent& e) {
    if (e.button == ui::kLeftButton) pressed_ = true;
}

bool Control::ReleaseClicks(const ui::MouseEvent& e) {
    if (e.button != ui::kLeftButton) return false;
    const bool pressed_here = pressed_;
    // Cleared before the test, so a second release without a new press never clicks.
    pressed_ = false;
    return pressed_here && ClientRect().contains(e.pos);
}

ui::LResult Control::HandleMessage(ui::Message msg, ui::WParam wParam, ui::LParam lParam) {
    const ui::LResult r = ui::Window::HandleMessage(msg, wParam, lParam);
    // The form learns where the focus went after the window itself has reacted (unless its
    // reaction unloaded the form).
    if (msg == ui::WM_SETFOCUS && form_ && hwnd()) form_->NoteFocus(hwnd());
    return r;
}

}  // namespace kes::forms
