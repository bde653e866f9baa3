// Input routing: turns the backend's pointer and key events into window messages and decides
// who gets them. It knows which window is under the pointer and sends the one-shot
// WM_MOUSELEAVE to the windows that asked; from a button press until every button is up the
// mouse messages go to the window pressed (an implicit grab) unless a window takes the capture;
// it makes double clicks, moves a window by its title bar, and passes input through each
// top-level window's pre-translate hook. Not for use outside platform/ui.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/ui/backend.h"
#include "platform/ui/cursor.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

namespace kes::ui {

class Messenger;
class WindowTree;
class FocusManager;
/// Called with each input message (keys, characters, mouse) bound for a window inside one
/// top-level window, before it is dispatched. Return true to swallow it. Forms use it for Tab,
/// Shift+Tab and access keys.
using PreTranslateHook = std::function<bool(Msg&)>;

// The square around the first press in which a second one is a double click.
inline constexpr int kDoubleClickSlop = 4;

class InputRouter {
public:
    InputRouter(Messenger& messenger, WindowTree& tree, FocusManager& focus, Backend& backend);

    void HandleMouse(const BackendEvent& ev);
    void HandleKey(const BackendEvent& ev);
    // The pointer left our native window.
    void PointerLeft();
    // The windows moved, appeared or went: who is under the pointer is asked again at the end
    // of the loop's pass.
    void LayoutChanged() { check_hover_ = true; }
    void CheckHoverIfChanged();

    // Passes an input message through its top-level window's pre-translate hook, then sends
    // it; false when the hook swallowed it or the window is gone.
    bool DispatchInput(Msg msg);
    const Msg& CurrentMessage() const { return current_; }
    void SetCurrentMessage(const Msg& m) { current_ = m; }
    void SetPreTranslateHook(Hwnd top, PreTranslateHook hook);

    Hwnd SetCapture(Hwnd h);
    void ReleaseCapture();
    Hwnd Capture() const { return capture_; }
    bool TrackMouseLeave(Hwnd h);
    void SetCursor(const Cursor& cursor);
    const Cursor& GetCursor() const { return cursor_; }
    // A window's own pointer shape changed: shown now when the pointer rests on it.
    void WindowCursorChanged(Hwnd h, const Cursor& cursor);
    MouseButtons Buttons() const { return buttons_; }
    ShiftState Shift() const { return shift_; }
    // Asked of the backend when first needed: a display still opening is not waited for sooner.
    gfx::Point Pointer() const {
        if (!pointer_asked_) {
            pointer_ = backend_.PointerPosition();
            pointer_asked_ = true;
        }
        return pointer_;
    }
    // Whether Pointer() is where the pointer is: it is over our windows (or captured), so every
    // move reaches us; false once it has left them.
    bool PointerKnown() const { return pointer_known_; }
    void PointerWarped(gfx::Point p) {
        pointer_ = p;
        pointer_asked_ = true;
    }

    // A title-bar press: the desktop moves the window, or we move it with the pointer.
    void BeginMove(Hwnd top);

    // A window can no longer take input (hidden or disabled): it loses the capture and the grab.
    void Blocked(Hwnd h);
    // A window is gone: nothing is routed to it any more.
    void Forget(Hwnd h);

private:
    // Sends WM_MOUSELEAVE to the windows that asked and that the pointer is no longer over.
    void CheckHover(Hwnd now_under);
    // Where a mouse message goes: the capture, else the window pressed, else the one under it.
    Hwnd MouseTarget(Hwnd under) const;
    void MoveWithPointer(const BackendEvent& ev);

    Messenger& messenger_;
    WindowTree& tree_;
    FocusManager& focus_;
    Backend& backend_;
    Msg current_;
    mutable gfx::Point pointer_;
    mutable bool pointer_asked_ = false;
    bool pointer_known_ = false;
    gfx::Point left_press_;  // where the left button went down, on the screen
    MouseButtons buttons_ = 0;
    ShiftState shift_ = 0;
    Cursor cursor_;

    Hwnd capture_ = 0;
    // The window the held buttons were pressed on; `grab_lost_` when it went away before the
    // release, so what follows of that press goes to nobody.
    Hwnd grab_ = 0;
    bool grab_lost_ = false;

    Hwnd hover_ = 0;              // the window under the pointer at the last check
    std::vector<Hwnd> tracking_;  // windows waiting for WM_MOUSELEAVE
    bool check_hover_ = false;

    struct Click {
        Hwnd hwnd = 0;
        Message down = 0;
        std::int64_t time = 0;
        gfx::Point pos;
        bool was_double = false;
    } last_click_;

    bool moving_ = false;
    Hwnd move_top_ = 0;
    gfx::Point move_offset_;

    std::map<Hwnd, PreTranslateHook> hooks_;
};

}  // namespace kes::ui
