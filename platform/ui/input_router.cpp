#include "platform/ui/input_router.h"

#include <algorithm>
#include <cstdlib>

#include "platform/accessibility/notify.h"
#include "platform/gfx/utf8.h"
#include "platform/ui/focus.h"
#include "platform/ui/messenger.h"
#include "platform/ui/window_tree.h"

namespace kes::ui {

namespace {

WParam MouseKeyFlags(MouseButtons buttons, ShiftState shift) {
    WParam w = 0;
    if (buttons & kLeftButton) w |= MK_LBUTTON;
    if (buttons & kRightButton) w |= MK_RBUTTON;
    if (buttons & kMiddleButton) w |= MK_MBUTTON;
    if (shift & kShiftMask) w |= MK_SHIFT;
    if (shift & kCtrlMask) w |= MK_CONTROL;
    return w;
}

Message DownMessage(MouseButtons b) {
    return b == kRightButton ? WM_RBUTTONDOWN : b == kMiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
}
Message UpMessage(MouseButtons b) {
    return b == kRightButton ? WM_RBUTTONUP : b == kMiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
}

Msg MakeMsg(Hwnd h, Message m, WParam w, LParam l) {
    Msg msg;
    msg.hwnd = h;
    msg.message = m;
    msg.wParam = w;
    msg.lParam = l;
    return msg;
}

// The character a key makes besides the text the keyboard sends: control characters,
// Ctrl+letter and Alt+letter for access keys. 0 for none.
char32_t KeyCharacter(KeyCode key, ShiftState shift) {
    const bool alt = shift & kAltMask, ctrl = shift & kCtrlMask;
    const bool letter = key >= 'A' && key <= 'Z', digit = key >= '0' && key <= '9';
    if (alt && !ctrl) {
        if (letter) return (shift & kShiftMask) ? key : key + 32;
        return digit ? key : 0;
    }
    if (ctrl && !alt && letter) return key - 'A' + 1;
    if (alt) return 0;
    switch (key) {
        case VK_BACK: return 8;
        case VK_TAB: return 9;
        case VK_RETURN: return 13;
        case VK_ESCAPE: return 27;
        default: return 0;
    }
}

// A pre-translate hook's call, counted as a dispatch.
class HookScope {
public:
    explicit HookScope(Messenger& messenger) : messenger_(messenger) { messenger_.EnterDispatch(); }
    ~HookScope() { messenger_.LeaveDispatch(); }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    Messenger& messenger_;
};

}  // namespace

InputRouter::InputRouter(Messenger& messenger, WindowTree& tree, FocusManager& focus, Backend& backend)
    : messenger_(messenger), tree_(tree), focus_(focus), backend_(backend) {}

bool InputRouter::DispatchInput(Msg msg) {
    // The hook is the form's code: it runs inside the dispatch like any handler.
    const HookScope scope(messenger_);
    msg.time = backend_.NowMs();
    msg.pt = Pointer();
    current_ = msg;
    if (auto it = hooks_.find(tree_.TopLevelOf(msg.hwnd)); it != hooks_.end()) {
        const PreTranslateHook hook = it->second;  // the hook may replace itself
        if (hook(msg)) return false;
        current_ = msg;
    }
    if (!tree_.Find(msg.hwnd)) return false;
    messenger_.SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    return true;
}

void InputRouter::SetPreTranslateHook(Hwnd top, PreTranslateHook hook) {
    const WindowRec* r = tree_.Find(top);
    if (!r || r->parent) return;
    if (hook)
        hooks_[top] = std::move(hook);
    else
        hooks_.erase(top);
}

void InputRouter::CheckHover(Hwnd now_under) {
    hover_ = now_under;
    // Each window asked for one leave; it is told once and forgotten.
    std::vector<Hwnd> leaving;
    for (Hwnd h : tracking_)
        if (h != now_under) leaving.push_back(h);
    for (Hwnd h : leaving) {
        std::erase(tracking_, h);
        messenger_.SendMessage(h, WM_MOUSELEAVE, 0, 0);
    }
}

void InputRouter::CheckHoverIfChanged() {
    if (!check_hover_ || moving_) return;
    check_hover_ = false;
    const gfx::Point p = Pointer();
    CheckHover(tree_.InputTargetAt(tree_.TopAt(p), p));
}

void InputRouter::PointerLeft() {
    pointer_known_ = false;
    if (!moving_) CheckHover(0);
}

Hwnd InputRouter::MouseTarget(Hwnd under) const {
    if (capture_) return capture_;
    if (grab_lost_) return 0;
    return grab_ ? grab_ : under;
}

void InputRouter::MoveWithPointer(const BackendEvent& ev) {
    // A title-bar drag handed to us: the window follows the pointer.
    const Hwnd top = move_top_;
    const WindowRec* r = tree_.Find(top);
    if (ev.kind == EventKind::MouseMove && r) {
        gfx::Rect place = r->rect;
        place.x = ev.screen_pos.x - move_offset_.x;
        place.y = ev.screen_pos.y - move_offset_.y;
        messenger_.SendMessage(top, WM_MOVING, 0, reinterpret_cast<LParam>(&place));
        messenger_.SetWindowRect(top, place);
    } else if (ev.kind == EventKind::MouseUp && ev.button == kLeftButton) {
        moving_ = false;
        grab_ = 0;
        grab_lost_ = false;
        backend_.CaptureNative(0);
        messenger_.SendMessage(top, WM_EXITSIZEMOVE, 0, 0);
        check_hover_ = true;
    }
}

void InputRouter::HandleMouse(const BackendEvent& ev) {
    const gfx::Point p = ev.screen_pos;
    pointer_ = p;
    pointer_asked_ = true;
    pointer_known_ = true;
    switch (ev.kind) {
        case EventKind::MouseDown:
            // A press with no other button held starts afresh, whatever became of the last one.
            if (buttons_ == 0) grab_lost_ = false;
            buttons_ |= ev.button;
            if (ev.button == kLeftButton) left_press_ = p;
            focus_.UserActed();
            break;
        case EventKind::MouseUp: buttons_ &= static_cast<MouseButtons>(~ev.button); break;
        case EventKind::MouseMove: buttons_ = ev.buttons; break;
        default: break;
    }
    shift_ = ev.shift;
    if (moving_) {
        MoveWithPointer(ev);
        return;
    }

    Hwnd top = tree_.TopOfNative(ev.window);
    if (const WindowRec* t = tree_.Find(top); !t || !t->rect.contains(p) || !tree_.IsShownOnScreen(top))
        top = tree_.TopAt(p);
    const WindowRec* t = tree_.Find(top);
    const bool top_blocked = t && !t->enabled;
    Hwnd hit = tree_.InputTargetAt(top, p);
    CheckHover(hit);
    // A leave handler may have destroyed what the pointer is over: look again.
    if (hit && !tree_.Find(hit)) {
        hit = tree_.InputTargetAt(top, p);
        hover_ = hit;
    }
    const Hwnd target = MouseTarget(hit);
    const bool release_ends_press = ev.kind == EventKind::MouseUp && buttons_ == 0;
    if (!target) {
        // A press on a window that waits for its modal window brings that one forward.
        if (ev.kind == EventKind::MouseDown && top_blocked && focus_.TopModal())
            focus_.Activate(focus_.TopModal(), true);
        if (release_ends_press) grab_lost_ = false;
        return;
    }
    const gfx::Point origin = tree_.ClientToScreen(target, {0, 0});
    const gfx::Point c{p.x - origin.x, p.y - origin.y};
    const WParam keys = MouseKeyFlags(buttons_, shift_);
    switch (ev.kind) {
        case EventKind::MouseMove:
            // Like a capture, a press under way keeps the pointer shape of the window pressed.
            if (!capture_ && !grab_ && !grab_lost_ && hit)
                messenger_.SendMessage(hit, WM_SETCURSOR, static_cast<WParam>(hit), MakeLParam(HTCLIENT, WM_MOUSEMOVE));
            DispatchInput(MakeMsg(target, WM_MOUSEMOVE, keys, MakeLParam(c.x, c.y)));
            break;
        case EventKind::MouseDown: {
            const Hwnd top_of_target = tree_.TopLevelOf(target);
            if (top_of_target != focus_.Active()) {
                focus_.Activate(top_of_target, true, true);
                if (!tree_.Find(target)) return;
            }
            const Message down = DownMessage(ev.button);
            Message msg = down;
            const std::int64_t now = backend_.NowMs();
            Click& lc = last_click_;
            const WindowRec* tr = tree_.Find(target);
            if (!tr) return;
            if (tr->double_clicks && lc.hwnd == target && lc.down == down && !lc.was_double &&
                now - lc.time <= backend_.DoubleClickMs() && std::abs(p.x - lc.pos.x) <= kDoubleClickSlop / 2 &&
                std::abs(p.y - lc.pos.y) <= kDoubleClickSlop / 2) {
                msg = down + 2;  // the DBLCLK message follows UP
                lc.was_double = true;
            } else {
                lc = Click{target, down, now, p, false};
            }
            // The rest of this press goes to the window pressed, wherever the pointer goes.
            if (!capture_ && !grab_) grab_ = target;
            DispatchInput(MakeMsg(target, msg, keys, MakeLParam(c.x, c.y)));
            break;
        }
        case EventKind::MouseUp:
            if (release_ends_press) {
                grab_ = 0;
                grab_lost_ = false;
            }
            DispatchInput(MakeMsg(target, UpMessage(ev.button), keys, MakeLParam(c.x, c.y)));
            break;
        case EventKind::MouseWheel:
            DispatchInput(MakeMsg(target, WM_MOUSEWHEEL, MakeWParam(static_cast<int>(keys), ev.wheel_delta),
                                  MakeLParam(p.x, p.y)));
            break;
        default: break;
    }
}

void InputRouter::HandleKey(const BackendEvent& ev) {
    if (ev.kind != EventKind::TextInput) shift_ = ev.shift;
    if (ev.kind == EventKind::KeyDown) focus_.UserActed();
    // A screen reader hears every key first, and may take it for a command of its own.
    if (ev.kind != EventKind::TextInput &&
        a11y::KeySeen({ev.kind == EventKind::KeyDown, static_cast<std::uint32_t>(ev.key), shift_}))
        return;
    auto target = [this]() -> Hwnd {
        const Hwnd t = focus_.Focus() ? focus_.Focus() : focus_.Active();
        return t && tree_.IsEnabledForInput(tree_.TopLevelOf(t)) ? t : 0;
    };
    const Hwnd to = target();
    if (!to) return;
    const bool alt = shift_ & kAltMask;
    switch (ev.kind) {
        case EventKind::KeyDown: {
            const LParam l = 1 | (ev.repeat ? (1 << 30) : 0) | (alt ? (1 << 29) : 0);
            const bool delivered = DispatchInput(MakeMsg(to, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, ev.key, l));
            const char32_t ch = KeyCharacter(ev.key, shift_);
            // The character goes where the key went down, even when that key moved the focus
            // on (Enter on a button whose command focuses a field), and nowhere once it is gone.
            if (delivered && ch && tree_.Find(to) && tree_.IsEnabledForInput(tree_.TopLevelOf(to)))
                DispatchInput(MakeMsg(to, alt ? WM_SYSCHAR : WM_CHAR, static_cast<WParam>(ch), l));
            break;
        }
        case EventKind::KeyUp: {
            const LParam l = 1 | (LParam{1} << 30) | (LParam{1} << 31);
            DispatchInput(MakeMsg(to, alt || ev.key == VK_MENU ? WM_SYSKEYUP : WM_KEYUP, ev.key, l));
            break;
        }
        case EventKind::TextInput:
            // With Alt held the letter is an access key (WM_SYSCHAR), not text.
            if ((shift_ & kAltMask) && !(shift_ & kCtrlMask)) break;
            for (char32_t ch : gfx::decode_utf8(ev.text)) {
                const Hwnd now = target();
                if (!now) break;
                DispatchInput(MakeMsg(now, WM_CHAR, static_cast<WParam>(ch), 1));
            }
            break;
        default: break;
    }
}

Hwnd InputRouter::SetCapture(Hwnd h) {
    const Hwnd old = capture_;
    if (!tree_.Find(h) || old == h) return old;
    capture_ = h;
    backend_.CaptureNative(tree_.Find(tree_.TopLevelOf(h))->native);
    if (old) messenger_.SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<LParam>(h));
    return old;
}

void InputRouter::ReleaseCapture() {
    const Hwnd old = capture_;
    if (!old) return;
    capture_ = 0;
    backend_.CaptureNative(0);
    check_hover_ = true;
    messenger_.SendMessage(old, WM_CAPTURECHANGED, 0, 0);
}

bool InputRouter::TrackMouseLeave(Hwnd h) {
    if (!tree_.Find(h)) return false;
    if (std::find(tracking_.begin(), tracking_.end(), h) == tracking_.end()) tracking_.push_back(h);
    // Asked while the pointer is already elsewhere: the leave is due at once.
    check_hover_ = true;
    return true;
}

void InputRouter::SetCursor(const Cursor& cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    backend_.SetPointerShape(cursor);
}

void InputRouter::WindowCursorChanged(Hwnd h, const Cursor& cursor) {
    if (hover_ == h && capture_ == 0) SetCursor(cursor);
}

void InputRouter::BeginMove(Hwnd top) {
    const WindowRec* t = tree_.Find(top);
    if (!t) return;
    ReleaseCapture();
    grab_ = 0;
    grab_lost_ = false;
    // The point pressed stays under the pointer, however far it went before the move began.
    const gfx::Point anchor = (buttons_ & kLeftButton) ? left_press_ : Pointer();
    if (backend_.BeginNativeMove(t->native, anchor)) {
        // The desktop owns the drag now, and the release with it.
        buttons_ &= static_cast<MouseButtons>(~kLeftButton);
        return;
    }
    moving_ = true;
    move_top_ = top;
    move_offset_ = {anchor.x - t->rect.x, anchor.y - t->rect.y};
    backend_.CaptureNative(t->native);
    messenger_.SendMessage(top, WM_ENTERSIZEMOVE, 0, 0);
}

void InputRouter::Blocked(Hwnd h) {
    if (capture_ && tree_.IsSelfOrAncestor(h, capture_)) ReleaseCapture();
    if (grab_ && tree_.IsSelfOrAncestor(h, grab_)) {
        grab_ = 0;
        grab_lost_ = true;
    }
    check_hover_ = true;
}

void InputRouter::Forget(Hwnd h) {
    if (capture_ == h) {
        capture_ = 0;
        backend_.CaptureNative(0);
    }
    if (grab_ == h) {
        grab_ = 0;
        grab_lost_ = true;
    }
    if (hover_ == h) hover_ = 0;
    std::erase(tracking_, h);
    if (last_click_.hwnd == h) last_click_ = {};
    if (moving_ && move_top_ == h) moving_ = false;
    hooks_.erase(h);
    check_hover_ = true;
}

}  // namespace kes::ui
