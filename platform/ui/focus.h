// Activation and keyboard focus: which top-level window is active, which window has the
// focus, what each top-level window gives the focus back to when it is activated again, and
// the stack of modal windows that keep their owners disabled. Not for use outside platform/ui.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/message.h"

namespace kes::ui {

class Messenger;
class WindowTree;

class FocusManager {
public:
    FocusManager(Messenger& messenger, WindowTree& tree, Backend& backend)
        : messenger_(messenger), tree_(tree), backend_(backend) {}

    Hwnd Focus() const { return focus_; }
    Hwnd Active() const { return active_; }
    // See Desktop::SetFocus.
    Hwnd SetFocus(Hwnd h);
    // Makes `top` active; `raise` asks the backend to bring it forward (false when the desktop
    // itself activated it); `by_click` when a press on it does it.
    void Activate(Hwnd top, bool raise, bool by_click = false);
    // The desktop gave the activation to another program.
    void Deactivate(Hwnd top);
    // The desktop activated `top`: follow it, or hand the activation to the modal window that
    // keeps `top` disabled.
    void DesktopActivated(Hwnd top);
    // The user pressed a key or a button: the next desktop activation may be handed on again.
    void UserActed() { handoff_ = {}; }

    // A window is being hidden: the focus leaves it, and a hidden child is forgotten as the
    // place its top-level window gives the focus back to.
    void Hiding(Hwnd h);
    // A hidden top-level window that was active passes the activation on.
    void TopHidden(Hwnd top);
    // A window was disabled: the focus leaves it, while its top-level window remembers it.
    void Disabled(Hwnd h);
    // A top-level window was minimized: the focus leaves it, remembered for its restore.
    void Minimized(Hwnd top);
    // A window is gone: nothing refers to it any more; an active one passes the activation on.
    void Forget(Hwnd h, Hwnd owner);

    void PushModal(Hwnd h);
    void PopModal(Hwnd h);
    bool IsModal(Hwnd h) const;
    // The innermost modal window; 0 when none runs.
    Hwnd TopModal() const;

private:
    // Takes the focus away without telling the top-level window to forget it.
    void DropFocusInside(Hwnd h, bool keep_memory);
    // The focused child of the active `top` was hidden or disabled: the window moves it on.
    void PassFocusOn(Hwnd top);
    // `top` takes the focus back to the control it remembers, if that can still take it.
    void GiveFocusBack(Hwnd top);
    // After the active window `leaving` went away: its owner, else the front-most other window.
    void ActivateNext(Hwnd leaving, Hwnd owner);

    Messenger& messenger_;
    WindowTree& tree_;
    Backend& backend_;
    Hwnd focus_ = 0;
    Hwnd active_ = 0;
    bool click_activate_ = false;      // the activation under way comes from a press
    std::map<Hwnd, Hwnd> last_focus_;  // per top-level window
    std::vector<Hwnd> modal_stack_;
    struct Handoff {
        Hwnd to = 0;  // the modal window last given an activation meant for its owner
        std::int64_t time = 0;
    } handoff_;
};

}  // namespace kes::ui
