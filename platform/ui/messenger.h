// What the desktop's parts (focus, input routing, composition, the loop) ask of the desktop that
// holds them, and nothing more: deliver a message now, move a window, handle a backend event, and
// count a stretch of the program's code as a dispatch. Desktop implements it. Besides it a part
// holds only the window tree and the backend they all share, and the parts whose work follows
// its own: the loop hands input to the router and composes after each pass, and the router moves
// the focus. Not for use outside platform/ui.
#pragma once

#include "platform/gfx/geometry.h"
#include "platform/ui/backend.h"
#include "platform/ui/message.h"

namespace kes::ui {

class Messenger {
public:
    /// Delivers the message now through the window's procedure; 0 for a window that does not exist.
    virtual LResult SendMessage(Hwnd hwnd, Message msg, WParam wParam, LParam lParam) = 0;
    /// Moves and sizes a window, with the messages and repainting that go with it.
    virtual void SetWindowRect(Hwnd hwnd, gfx::Rect rect) = 0;
    /// One event of the backend: input goes to the router, the rest changes windows.
    virtual void HandleEvent(const BackendEvent& ev) = 0;
    /// The program's code runs on behalf of the desktop (a pre-translate hook): what it frees
    /// through DeleteLater waits until it returns.
    virtual void EnterDispatch() = 0;
    virtual void LeaveDispatch() = 0;

protected:
    ~Messenger() = default;
};

}  // namespace kes::ui
