/*
 * Hosts the button as a forms control. It turns window input, focus and hook messages into calls
 * on ButtonModel, and it serves as the model's ButtonHost (painting, shape, size, cursor, capture,
 * focus) and ButtonEvents sink (raising events to the holder). InitProperties and ReadProperties
 * hand settings to the model and then run Start, which prepares the font and pictures, finds the
 * form window and installs the message hooks once. Painting gathers properties and model state
 * into PaintInputs for PaintButton.
 */
#include "widgets/button/kzbutton.h"

#include <algorithm>

#include "platform/forms/control_factory.h"
#include "platform/forms/events.h"
#include "platform/forms/form.h"
#include "platform/forms/picture_box.h"
#include "platform/gfx/canvas.h"
#include "platform/services/message_box.h"
#include "platform/ui/desktop.h"

namespace kes::button {
namespace {

// Asks the window for double-click messages so that OnDoubleClick is reached.
ui::WindowDesc ButtonWindow() {
    ui::WindowDesc d;
    d.double_clicks = true;
    return d;
}

// The pointer shapes MousePointer numbers.
ui::CursorKind PointerKind(std::int16_t pointer) {
    // Numbers not listed here, including the default 0 and the custom 99, map to the arrow.
    switch (pointer) {
        case 2: return ui::CursorKind::Cross;
        case 3: return ui::CursorKind::IBeam;
        case 5:
        case 15: return ui::CursorKind::SizeAll;
        case 6: return ui::CursorKind::SizeNESW;
        case 7: return ui::CursorKind::SizeNS;
        case 8: return ui::CursorKind::SizeNWSE;
        case 9: return ui::CursorKind::SizeWE;
        case 11:
        case 13: return ui::CursorKind::Wait;
        case 12: return ui::CursorKind::No;
        default: return ui::CursorKind::Arrow;
    }
}

}  // namespace

KzButton::KzButton(const forms::ControlSite& site)
    : Control(site, ButtonWindow()), model_(*this, *this, ButtonProperties{}), hook_(desktop(), *this) {}

KzButton::~KzButton() { Unhook(); }

// A form unloaded from this button's own event keeps the object a while; the hooks go now.
void KzButton::OnDestroy() { Unhook(); }

void KzButton::InitProperties() {
    model_.LoadProperties(NewButtonProperties(GetAmbient().font));
    Start();
}

void KzButton::ReadProperties(const forms::PropertyBag& bag) {
    model_.LoadProperties(button::ReadProperties(bag, GetAmbient().font));
    Start();
}

void KzButton::WriteProperties(forms::PropertyBag& bag) const { button::WriteProperties(Properties(), bag); }

void KzButton::Start() {
    font_ = gfx::Font(Properties().font);
    LoadPictures();
    // Without a form, the top-level window stands in for it. A null result skips both the
    // activation check and the form hook.
    form_hwnd_ = GetForm() ? GetForm()->hwnd() : GetTopLevel();
    model_.Loaded();
    hand_loaded_ = Properties().hand_pointer;
    // A button made while its form is already active would otherwise wait for the next activation.
    if (form_hwnd_ && desktop().GetActiveWindow() == form_hwnd_) model_.OnFormActivate(true);
    // Start runs after every settings load, and this flag stops a second run from subclassing the
    // windows again.
    if (hooked_) return;
    tracking_ = hook::DetectLeaveTracking();
    // Without mouse-leave tracking no hooks are installed, and Hooked stays false.
    if (tracking_ == hook::LeaveTracking::Unavailable) return;
    // Every registration is in the after phase: the button only watches.
    hook_.sc_Subclass(hwnd());
    hook_.sc_AddMsg(hwnd(), static_cast<std::int32_t>(ui::WM_MOUSEMOVE), hook::MSG_AFTER);
    hook_.sc_AddMsg(hwnd(), static_cast<std::int32_t>(ui::WM_MOUSELEAVE), hook::MSG_AFTER);
    // When the button is itself the top-level window, form_hwnd_ equals hwnd() and is not
    // subclassed a second time.
    if (form_hwnd_ && form_hwnd_ != hwnd()) {
        // Forms here are never MDI children, so the form's own activation is what counts.
        hook_.sc_Subclass(form_hwnd_);
        hook_.sc_AddMsg(form_hwnd_, static_cast<std::int32_t>(ui::WM_ACTIVATE), hook::MSG_AFTER);
    }
    hooked_ = true;
}

void KzButton::Unhook() {
    // Unhook runs from OnDestroy and again from the destructor; the flag makes the later call
    // return at once.
    if (!hooked_) return;
    if (form_hwnd_) hook_.sc_UnSubclass(form_hwnd_);
    hook_.sc_UnSubclass(hwnd());
    hook_.sc_UnSubclassAll();
    hooked_ = false;
}

void KzButton::LoadPictures() {
    picture_ = forms::LoadPicture(Properties().picture);
    picture_hover_ = forms::LoadPicture(Properties().picture_hover);
}

void KzButton::SetFont(const forms::FontSpec& f) {
    font_ = gfx::Font(f);
    model_.SetFont(f);
}

void KzButton::SetPicture(forms::PictureRef p) {
    model_.SetPicture(std::move(p));
    LoadPictures();
}

void KzButton::SetPictureHover(forms::PictureRef p) {
    model_.SetPictureHover(std::move(p));
    LoadPictures();
}

void KzButton::About() const {
    services::show_message_box(services::MessageIcon::Information, "About",
                               "KZButton\r\nA Multistyle Button Control\r\n\r\nKestrane project");
}

// ---- the form's view ----

std::u32string KzButton::AccessKeys() const {
    // A key of 0 means there is no access key. Lower-case ASCII letters are raised to upper case,
    // so 'k' is reported as 'K'.
    char32_t k = model_.access_key();
    if (k == 0) return {};
    if (k >= U'a' && k <= U'z') k -= U'a' - U'A';
    return std::u32string(1, k);
}

void KzButton::OnAccessKey(char32_t key) { model_.OnAccessKeyPress(static_cast<std::int16_t>(key)); }

bool KzButton::WantsKey(ui::KeyCode key) const {
    return key == ui::VK_RETURN || key == ui::VK_SPACE || key == ui::VK_LEFT || key == ui::VK_UP ||
           key == ui::VK_RIGHT || key == ui::VK_DOWN;
}

void KzButton::OnAmbientChanged(std::string_view property) {
    model_.OnAmbientChanged(std::string(property), GetAmbient().display_as_default);
}

void KzButton::zSubclass_Proc(bool, bool&, ui::LResult&, ui::Hwnd& lng_hWnd, ui::Message& uMsg, ui::WParam& wParam,
                              ui::LParam&) {
    // Messages are told apart by window. The button's own moves and leaves go to the model; for
    // the form only activation is forwarded, and it counts as active unless the low word of wParam
    // is WA_INACTIVE.
    if (lng_hWnd == hwnd()) {
        if (uMsg == ui::WM_MOUSEMOVE) model_.OnHookMouseMove();
        if (uMsg == ui::WM_MOUSELEAVE) model_.OnHookMouseLeave();
    } else if (lng_hWnd == form_hwnd_ && (uMsg == ui::WM_ACTIVATE || uMsg == ui::WM_NCACTIVATE)) {
        model_.OnFormActivate(ui::LoWord(wParam) != ui::WA_INACTIVE);
    }
}

// ---- painting ----

PaintInputs KzButton::CurrentPaintInputs() const {
    const ButtonProperties& p = Properties();
    PaintInputs in;
    in.style = p.button_style;
    in.state = model_.state();
    in.enabled = p.enabled;
    in.back_color = p.back_color;
    in.fore_color = p.fore_color;
    in.caption = p.caption;
    in.caption_align = p.caption_align;
    in.form_active = model_.form_active();
    in.show_focus_rect = p.show_focus_rect;
    in.has_focus = model_.has_focus();
    in.is_default = model_.is_default();
    // Raw pointers into the decoded surfaces, valid while picture_ and picture_hover_ hold them,
    // that is, until the next LoadPictures.
    in.picture = picture_.get();
    in.picture_hover = picture_hover_.get();
    in.picture_size = p.picture_size;
    in.picture_align = p.picture_align;
    in.use_mask_color = p.use_mask_color;
    in.mask_color = p.mask_color;
    // The container's back colour is read from the ambient properties on every call.
    in.container_back = GetAmbient().back_color;
    return in;
}

void KzButton::OnPaint(gfx::Canvas& canvas, gfx::Rect) {
    PaintButton(canvas, ScaleWidth(), ScaleHeight(), CurrentPaintInputs(), font_);
}

// ---- input ----

void KzButton::OnMouseDown(const ui::MouseEvent& e) {
    // The desktop sends the rest of the press here, wherever the pointer goes; whether the
    // release clicks is the model's to decide.
    model_.OnMouseDown(static_cast<std::int16_t>(e.button), static_cast<std::int16_t>(e.shift),
                       static_cast<float>(e.pos.x), static_cast<float>(e.pos.y));
}

void KzButton::OnMouseMove(const ui::MouseEvent& e) {
    model_.OnMouseMove(static_cast<std::int16_t>(e.buttons), static_cast<std::int16_t>(e.shift),
                       static_cast<float>(e.pos.x), static_cast<float>(e.pos.y));
}

void KzButton::OnMouseUp(const ui::MouseEvent& e) {
    // A capture the double click took (the model's) ends with the press.
    if (e.buttons == 0 && HasCapture()) ReleaseCapture();
    model_.OnMouseUp(static_cast<std::int16_t>(e.button), static_cast<std::int16_t>(e.shift),
                     static_cast<float>(e.pos.x), static_cast<float>(e.pos.y));
}

void KzButton::OnDoubleClick(const ui::MouseEvent&) { model_.OnDblClick(); }

bool KzButton::OnKeyDown(const ui::KeyEvent& e) {
    model_.OnKeyDown(static_cast<std::int16_t>(e.key), static_cast<std::int16_t>(e.shift));
    // A key counts as handled when WantsKey claims it and the shift state is not Alt alone. The
    // model sees every key either way.
    return WantsKey(e.key) && e.shift != kShiftAlt;
}

bool KzButton::OnKeyUp(const ui::KeyEvent& e) {
    model_.OnKeyUp(static_cast<std::int16_t>(e.key), static_cast<std::int16_t>(e.shift));
    // Only the release of Space is reported as handled.
    return e.key == ui::VK_SPACE;
}

void KzButton::OnFocusIn() { model_.OnGotFocus(); }
void KzButton::OnFocusOut() { model_.OnLostFocus(); }

void KzButton::OnResize() {
    // Drops any OnResize that arrives while model_.Resize is still running, such as one caused by
    // the Move in EnforceMinimumSize.
    if (resizing_) return;
    resizing_ = true;
    model_.Resize();
    resizing_ = false;
}

// ---- ButtonHost ----

void KzButton::Paint() { Invalidate(); }

void KzButton::RebuildShape() { SetWindowRgn(ButtonShape(Properties().button_style, ScaleWidth(), ScaleHeight())); }

void KzButton::EnforceMinimumSize() {
    // Both sides are held to at least kMinimumTwips: a 150 by 300 button becomes 220 by 300. Move
    // is called only when a side changed.
    const double w = std::max(Width(), kMinimumTwips), h = std::max(Height(), kMinimumTwips);
    if (w != Width() || h != Height()) Move(Left(), Top(), w, h);
}

void KzButton::EnableWindow(bool enabled) { Control::SetEnabled(enabled); }

void KzButton::TrackMouseLeave() { hook::TrackMouseLeave(desktop(), tracking_, hwnd()); }

bool KzButton::PointerOverWindow(float x, float y) const {
    // The move's own point, so the answer agrees with the message whatever the backend's pointer says.
    ui::Desktop& d = desktop();
    // The client point is converted to screen coordinates, and the button counts as under the
    // pointer only if the window at that point is its own.
    const gfx::Point screen = ClientToScreen({static_cast<int>(x), static_cast<int>(y)});
    return d.WindowFromPoint(screen) == hwnd();
}

void KzButton::ShowHandCursor() {
    // Acts only when HandPointer was on at the last settings load or SetHandPointer call.
    if (hand_loaded_) desktop().SetCursor(ui::Cursor::Stock(ui::CursorKind::Hand));
}

void KzButton::UpdatePointer() {
    const ButtonProperties& p = Properties();
    ui::Cursor c = ui::Cursor::Stock(PointerKind(p.mouse_pointer));
    // With 99, the custom icon replaces the stock shape when it loads; if it does not load, the
    // arrow from PointerKind stays.
    if (p.mouse_pointer == kPointerCustom) {
        if (auto icon = forms::LoadPicture(p.mouse_icon)) c = ui::Cursor::FromImage(*icon, {0, 0});
    }
    SetWindowCursor(c);
}

void KzButton::TakeFocus() { Control::SetFocus(); }
bool KzButton::HasCapture() const { return ui::Window::HasCapture(); }
void KzButton::SetCapture() { ui::Window::SetCapture(); }
void KzButton::ReleaseCapture() { ui::Window::ReleaseCapture(); }

void KzButton::MoveFocus(bool forward) {
    // Without a form the call does nothing.
    if (GetForm()) GetForm()->SelectNext(forward);
}

void KzButton::DoEvents() { desktop().DoEvents(); }

// ---- ButtonEvents: raised to the holder ----

void KzButton::Click() { Raise(forms::kClick); }
void KzButton::DblClick() { Raise(forms::kDblClick); }
void KzButton::MouseEnter() { Raise(kMouseEnter); }
void KzButton::MouseLeave() { Raise(kMouseLeave); }

void KzButton::MouseMove(std::int16_t button, std::int16_t shift, float x, float y) {
    forms::MouseArgs a{button, shift, x, y};
    Raise(forms::kMouseMove, a);
}

void KzButton::MouseUp(std::int16_t button, std::int16_t shift, float x, float y) {
    forms::MouseArgs a{button, shift, x, y};
    Raise(forms::kMouseUp, a);
}

void KzButton::MouseDown(std::int16_t button, std::int16_t shift, float x, float y) {
    forms::MouseArgs a{button, shift, x, y};
    Raise(forms::kMouseDown, a);
}

void KzButton::KeyDown(std::int16_t key_code, std::int16_t shift) {
    forms::KeyArgs a{key_code, shift};
    Raise(forms::kKeyDown, a);
}

void KzButton::KeyUp(std::int16_t key_code, std::int16_t shift) {
    forms::KeyArgs a{key_code, shift};
    Raise(forms::kKeyUp, a);
}

void RegisterKzButton(forms::ControlFactory& factory) { factory.Register<KzButton>("kzbutton"); }

std::span<const std::string_view> KzButton::EventNames() const {
    // A static array, so the returned span stays valid for the life of the program.
    static constexpr std::string_view kEvents[] = {
        forms::kClick,   forms::kDblClick, kMouseEnter,   kMouseLeave,      forms::kMouseDown, forms::kMouseMove,
        forms::kMouseUp, forms::kKeyDown,  forms::kKeyUp, forms::kGotFocus, forms::kLostFocus};
    return kEvents;
}

}  // namespace kes::button
