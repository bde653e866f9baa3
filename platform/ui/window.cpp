/*
 * Window ties one Desktop handle to an object: its constructor registers a callback that routes
 * the handle's messages to HandleMessage, which decodes Win32-style message numbers and parameters
 * into virtual On* calls and hands whatever stays unhandled to Desktop::DefWindowProc. Nearly
 * every other method passes hwnd_ to the Desktop call of the same name. The destructor destroys
 * the handle when one was obtained.
 */
#include "platform/ui/window.h"

#include <utility>

#include "platform/ui/desktop.h"

namespace kes::ui {

Window::Window(Desktop& desktop, const WindowDesc& desc) : desktop_(desktop) {
    // Messages sent while the window is being made already name it; none reach it once destroyed.
    hwnd_ = desktop_.CreateWindow(
        desc,
        [this](Hwnd h, Message m, WParam w, LParam l) {
            // CreateWindow delivers messages before its return value is stored, so the first
            // message naming a live handle records it here for the handlers to use; later messages
            // leave hwnd_ as it is.
            if (hwnd_ == 0 && desktop_.IsWindow(h)) hwnd_ = h;
            return HandleMessage(m, w, l);
        },
        this);
}

Window::~Window() {
    // Skipped when no handle was ever obtained.
    if (hwnd_) desktop_.DestroyWindow(hwnd_);
}

gfx::Rect Window::Bounds() const { return desktop_.GetWindowRect(hwnd_); }
gfx::Size Window::ClientSize() const { return desktop_.GetWindowRect(hwnd_).size(); }
void Window::SetBounds(gfx::Rect r) { desktop_.SetWindowRect(hwnd_, r); }
void Window::Show(bool visible) { desktop_.ShowWindow(hwnd_, visible); }
bool Window::IsVisible() const { return desktop_.IsVisible(hwnd_); }
void Window::Enable(bool enabled) { desktop_.EnableWindow(hwnd_, enabled); }
bool Window::IsEnabled() const { return desktop_.IsEnabled(hwnd_); }
void Window::Invalidate() { desktop_.InvalidateRect(hwnd_); }
void Window::Invalidate(gfx::Rect r) { desktop_.InvalidateRect(hwnd_, r); }
void Window::Update() { desktop_.UpdateWindow(hwnd_); }
void Window::Focus() { desktop_.SetFocus(hwnd_); }
// The hwnd_ test keeps a window without a handle from matching a zero focus handle; HasCapture
// does the same.
bool Window::HasFocus() const { return hwnd_ && desktop_.GetFocus() == hwnd_; }

bool Window::SetTimer(std::uintptr_t id, int interval_ms) { return desktop_.SetTimer(hwnd_, id, interval_ms); }
bool Window::KillTimer(std::uintptr_t id) { return desktop_.KillTimer(hwnd_, id); }
void Window::SetCapture() {
    if (hwnd_) desktop_.SetCapture(hwnd_);
}
void Window::ReleaseCapture() {
    // Checking first keeps this window from releasing a capture held by another.
    if (HasCapture()) desktop_.ReleaseCapture();
}
bool Window::HasCapture() const { return hwnd_ && desktop_.GetCapture() == hwnd_; }
void Window::SetBackground(std::uint32_t color) { desktop_.SetBackground(hwnd_, color); }
std::uint32_t Window::GetBackground() const { return desktop_.GetBackground(hwnd_); }
void Window::SetTransparent(bool transparent) { desktop_.SetTransparent(hwnd_, transparent); }
void Window::SetWindowRgn(std::optional<gfx::Region> region) { desktop_.SetWindowRgn(hwnd_, std::move(region)); }
void Window::SetWindowCursor(const Cursor& cursor) { desktop_.SetWindowCursor(hwnd_, cursor); }
void Window::SetRedraw(bool redraw) { desktop_.SetRedraw(hwnd_, redraw); }
bool Window::IsEnabledForInput() const { return desktop_.IsEnabledForInput(hwnd_); }
bool Window::IsShownOnScreen() const { return desktop_.IsShownOnScreen(hwnd_); }
gfx::Point Window::ScreenToClient(gfx::Point screen) const { return desktop_.ScreenToClient(hwnd_, screen); }
gfx::Point Window::ClientToScreen(gfx::Point client) const { return desktop_.ClientToScreen(hwnd_, client); }
// The desktop's cursor position is in screen coordinates; this returns it relative to the client
// area.
gfx::Point Window::CursorPos() const { return ScreenToClient(desktop_.GetCursorPos()); }
Hwnd Window::GetTopLevel() const { return desktop_.GetTopLevel(hwnd_); }
Hwnd Window::GetOwner() const { return desktop_.GetOwner(hwnd_); }
bool Window::SetParent(Hwnd new_parent) { return desktop_.SetParent(hwnd_, new_parent); }
void Window::DestroyWindow() { desktop_.DestroyWindow(hwnd_); }
std::string Window::GetWindowText() const { return desktop_.GetWindowText(hwnd_); }
void Window::SetWindowText(const std::string& utf8) { desktop_.SetWindowText(hwnd_, utf8); }
void Window::SetTextInput(bool on, gfx::Rect caret) { desktop_.SetTextInput(hwnd_, on, caret); }
void Window::MinimizeWindow() { desktop_.MinimizeWindow(hwnd_); }
void Window::RestoreWindow() { desktop_.RestoreWindow(hwnd_); }
bool Window::IsMinimized() const { return desktop_.IsMinimized(hwnd_); }
void Window::SetTopmost(bool topmost) { desktop_.SetTopmost(hwnd_, topmost); }
void Window::CenterWindow(bool on_screen) { desktop_.CenterWindow(hwnd_, on_screen); }
void Window::SetWindowIcon(const gfx::Surface& icon) { desktop_.SetWindowIcon(hwnd_, icon); }

void Window::OnPaint(gfx::Canvas&, gfx::Rect) {}

namespace {

// Reads the MK_ button flags of a mouse message's w; other buttons and modifier flags are ignored.
MouseButtons ButtonsFromKeys(WParam w) {
    MouseButtons b = 0;
    if (w & MK_LBUTTON) b |= kLeftButton;
    if (w & MK_RBUTTON) b |= kRightButton;
    if (w & MK_MBUTTON) b |= kMiddleButton;
    return b;
}

}  // namespace

LResult Window::HandleMessage(Message msg, WParam w, LParam l) {
    // Objects are never freed while one of their messages runs (see desktop.h), but a handler
    // may destroy the window: what follows a handler names the handle it was called for.
    const Hwnd self = hwnd_;
    // Builds a mouse event from a client-area position packed in l, button flags in w, and the
    // shift state the desktop reports now rather than one carried by the message.
    auto mouse = [&](MouseButtons button) {
        MouseEvent e;
        e.pos = {XFromLParam(l), YFromLParam(l)};
        e.button = button;
        e.buttons = ButtonsFromKeys(w);
        e.shift = desktop_.GetShiftState();
        return e;
    };
    switch (msg) {
        case WM_PAINT: {
            // For WM_PAINT, w carries a pointer to a PaintRequest; a null one skips painting but
            // still counts as handled.
            auto* req = reinterpret_cast<PaintRequest*>(w);
            if (req) OnPaint(req->canvas, req->dirty);
            return 0;
        }
        case WM_MOUSEMOVE: OnMouseMove(mouse(0)); return 0;
        case WM_LBUTTONDOWN: OnMouseDown(mouse(kLeftButton)); return 0;
        case WM_RBUTTONDOWN: OnMouseDown(mouse(kRightButton)); return 0;
        case WM_MBUTTONDOWN: OnMouseDown(mouse(kMiddleButton)); return 0;
        case WM_LBUTTONUP: OnMouseUp(mouse(kLeftButton)); return 0;
        case WM_RBUTTONUP: OnMouseUp(mouse(kRightButton)); return 0;
        case WM_MBUTTONUP: OnMouseUp(mouse(kMiddleButton)); return 0;
        case WM_LBUTTONDBLCLK: OnDoubleClick(mouse(kLeftButton)); return 0;
        case WM_RBUTTONDBLCLK: OnDoubleClick(mouse(kRightButton)); return 0;
        case WM_MBUTTONDBLCLK: OnDoubleClick(mouse(kMiddleButton)); return 0;
        // The wheel message packs differently: button flags sit in the low word of w, the delta in
        // w as WheelDeltaFromWParam reads it, and l holds a screen position converted here to
        // client coordinates. An event OnMouseWheel declines goes on to DefWindowProc.
        case WM_MOUSEWHEEL: {
            MouseEvent e = mouse(0);
            e.buttons = ButtonsFromKeys(LoWord(w));
            e.pos = desktop_.ScreenToClient(self, {XFromLParam(l), YFromLParam(l)});
            e.wheel_delta = WheelDeltaFromWParam(w);
            if (OnMouseWheel(e)) return 0;
            break;
        }
        case WM_MOUSELEAVE: OnMouseLeave(); return 0;
        // The hit-test point also arrives in screen coordinates; OnHitTest's answer is returned as
        // the message's result.
        case WM_NCHITTEST: return OnHitTest(desktop_.ScreenToClient(self, {XFromLParam(l), YFromLParam(l)}));
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Bit 30 of l, which in the Win32 layout is set when the key was already down, marks
            // auto-repeat; key-up always passes false. Keys the handler declines fall through to
            // DefWindowProc.
            if (OnKeyDown(KeyEvent{static_cast<KeyCode>(w), desktop_.GetShiftState(), (l & (1 << 30)) != 0})) return 0;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (OnKeyUp(KeyEvent{static_cast<KeyCode>(w), desktop_.GetShiftState(), false})) return 0;
            break;
        case WM_CHAR: OnChar(static_cast<char32_t>(w), desktop_.GetShiftState()); return 0;
        case WM_SETFOCUS: OnFocusIn(); return 0;
        case WM_KILLFOCUS: OnFocusOut(); return 0;
        // The timer's id arrives in w.
        case WM_TIMER: OnTimer(w); return 0;
        case WM_MOVE: OnMove(); return 0;
        case WM_SIZE: OnResize(); return 0;
        case WM_CLOSE:
            // OnClose returning false ends the message here; only true lets it reach
            // DefWindowProc.
            if (!OnClose()) return 0;
            break;
        case WM_DESTROY: OnDestroy(); return 0;
        default: break;
    }
    return desktop_.DefWindowProc(self, msg, w, l);
}

}  // namespace kes::ui
