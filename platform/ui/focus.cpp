#include "platform/ui/focus.h"

#include <algorithm>

#include "platform/accessibility/notify.h"

#include "platform/ui/messenger.h"
#include "platform/ui/window_tree.h"

namespace kes::ui {

namespace {

// After handing the desktop's activation of a disabled owner to its modal window, further such
// activations are ignored this long (unless the user acts).
constexpr std::int64_t kHandoffRearmMs = 500;

}  // namespace

Hwnd FocusManager::SetFocus(Hwnd h) {
    const Hwnd old = focus_;
    if (h == 0) {
        focus_ = 0;
        if (old) messenger_.SendMessage(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    if (!tree_.IsShownOnScreen(h) || !tree_.IsEnabledForInput(h)) return 0;
    if (h == old) return old;
    const Hwnd top = tree_.TopLevelOf(h);
    last_focus_[top] = h;
    if (active_ != top) {
        // Activation gives the focus back to what the window remembers: h.
        Activate(top, true);
        return old;
    }
    focus_ = h;
    if (old) messenger_.SendMessage(old, WM_KILLFOCUS, static_cast<WParam>(h), 0);
    if (focus_ == h) {
        a11y::WindowChanged(h, a11y::Change::Focused);
        messenger_.SendMessage(h, WM_SETFOCUS, static_cast<WParam>(old), 0);
    }
    return old;
}

void FocusManager::Activate(Hwnd top, bool raise, bool by_click) {
    const WindowRec* r = tree_.Find(top);
    if (!r || r->parent || !r->visible || !r->enabled) return;
    if (active_ == top) {
        // A window restored while it kept the activation takes back the focus it had.
        if (focus_ == 0 && !r->minimized) GiveFocusBack(top);
        return;
    }
    const Hwnd old = active_;
    active_ = top;
    a11y::WindowChanged(top, a11y::Change::Activated);
    const bool was_click = click_activate_;
    click_activate_ = by_click;
    if (tree_.Find(old)) {
        if (focus_ && tree_.TopLevelOf(focus_) == old) {
            const Hwnd f = focus_;
            focus_ = 0;
            messenger_.SendMessage(f, WM_KILLFOCUS, 0, 0);
        }
        messenger_.SendMessage(old, WM_NCACTIVATE, 0, 0);
        messenger_.SendMessage(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LParam>(top));
    }
    if (active_ == top && r->alive) {
        tree_.Restack(top, true);
        // The desktop has already raised a window it activated; raising it again would make it
        // report yet another activation.
        if (raise) backend_.RaiseNative(r->native);
        messenger_.SendMessage(top, WM_NCACTIVATE, 1, 0);
        messenger_.SendMessage(top, WM_ACTIVATE, click_activate_ ? WA_CLICKACTIVE : WA_ACTIVE,
                               static_cast<LParam>(old));
        if (r->alive && active_ == top && focus_ == 0) GiveFocusBack(top);
    }
    click_activate_ = was_click;
}

void FocusManager::Deactivate(Hwnd top) {
    if (active_ != top || !tree_.Find(top)) return;
    if (focus_ && tree_.TopLevelOf(focus_) == top) {
        const Hwnd f = focus_;
        focus_ = 0;
        messenger_.SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
    active_ = 0;
    messenger_.SendMessage(top, WM_NCACTIVATE, 0, 0);
    messenger_.SendMessage(top, WM_ACTIVATE, WA_INACTIVE, 0);
}

void FocusManager::DesktopActivated(Hwnd top) {
    const WindowRec* r = tree_.Find(top);
    if (!r) return;
    if (r->enabled) {
        Activate(top, false);
        return;
    }
    if (modal_stack_.empty()) return;
    const Hwnd modal = modal_stack_.back();
    const std::int64_t now = backend_.NowMs();
    // One handoff per user action (or per while): a desktop that insists on the owner is not
    // fought in a loop.
    if (handoff_.to == modal && now - handoff_.time < kHandoffRearmMs) return;
    handoff_ = {modal, now};
    if (active_ == modal) {
        if (const WindowRec* m = tree_.Find(modal)) backend_.RaiseNative(m->native);
    } else {
        Activate(modal, true);
    }
}

void FocusManager::Hiding(Hwnd h) {
    const WindowRec* r = tree_.Find(h);
    if (!r) return;
    const bool had_focus = focus_ && tree_.IsSelfOrAncestor(h, focus_);
    if (had_focus) SetFocus(0);
    if (!r->alive) return;
    if (r->parent) {
        // A hidden child is not what its window gives the focus back to; a hidden top-level
        // window keeps its memory for when it is shown again.
        const Hwnd top = tree_.TopLevelOf(h);
        if (auto it = last_focus_.find(top); it != last_focus_.end() && tree_.IsSelfOrAncestor(h, it->second))
            it->second = 0;
        if (had_focus) PassFocusOn(top);
    }
}

void FocusManager::PassFocusOn(Hwnd top) {
    // Typing would otherwise go nowhere until the user clicks a control.
    if (active_ == top && focus_ == 0) messenger_.SendMessage(top, WM_NEXTDLGCTL, 0, 0);
}

void FocusManager::GiveFocusBack(Hwnd top) {
    const Hwnd f = last_focus_[top];
    if (f && tree_.IsShownOnScreen(f) && tree_.IsEnabledForInput(f)) SetFocus(f);
}

void FocusManager::TopHidden(Hwnd top) {
    const WindowRec* r = tree_.Find(top);
    if (!r || active_ != top) return;
    messenger_.SendMessage(top, WM_NCACTIVATE, 0, 0);
    messenger_.SendMessage(top, WM_ACTIVATE, WA_INACTIVE, 0);
    active_ = 0;
    ActivateNext(top, r->owner);
}

void FocusManager::Disabled(Hwnd h) {
    if (!focus_ || !tree_.IsSelfOrAncestor(h, focus_)) return;
    const WindowRec* r = tree_.Find(h);
    const Hwnd top = tree_.TopLevelOf(h);
    // The top-level window keeps its memory of the focus for later.
    const Hwnd keep = last_focus_[top];
    SetFocus(0);
    if (r && !r->parent) last_focus_[top] = keep;
    if (r && r->parent && r->alive) PassFocusOn(top);
}

void FocusManager::Minimized(Hwnd top) {
    if (!focus_ || tree_.TopLevelOf(focus_) != top) return;
    const Hwnd keep = last_focus_[top];
    SetFocus(0);
    if (tree_.Find(top)) last_focus_[top] = keep;
}

void FocusManager::Forget(Hwnd h, Hwnd owner) {
    if (focus_ == h) focus_ = 0;
    last_focus_.erase(h);
    for (auto& [top, f] : last_focus_)
        if (f == h) f = 0;
    if (active_ == h) {
        active_ = 0;
        ActivateNext(h, owner);
    }
}

void FocusManager::ActivateNext(Hwnd leaving, Hwnd owner) {
    Hwnd next = 0;
    if (const WindowRec* o = tree_.Find(owner); o && o->visible && o->enabled) next = owner;
    const std::vector<Hwnd>& tops = tree_.Tops();
    for (auto it = tops.rbegin(); next == 0 && it != tops.rend(); ++it) {
        const WindowRec* t = tree_.Find(*it);
        if (*it != leaving && t && t->visible && t->enabled && !t->minimized) next = *it;
    }
    if (next) Activate(next, true);
}

void FocusManager::PushModal(Hwnd h) {
    modal_stack_.push_back(h);
    handoff_ = {};
}

void FocusManager::PopModal(Hwnd h) { std::erase(modal_stack_, h); }

bool FocusManager::IsModal(Hwnd h) const {
    return std::find(modal_stack_.begin(), modal_stack_.end(), h) != modal_stack_.end();
}

Hwnd FocusManager::TopModal() const { return modal_stack_.empty() ? 0 : modal_stack_.back(); }

}  // namespace kes::ui
