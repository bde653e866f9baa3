/*
 * Desktop sits above one backend, which it owns, and wires a single window tree to the focus
 * keeper, the input router, the compositor and the event loop. Backend events enter through
 * HandleEvent and go to the router, focus, loop or compositor, or are turned into WM_ messages for
 * the top-level window they name. SendMessage calls a window's procedure, or DefWindowProc when it
 * has none, which gives the stock answers for closing, system keys, cursors and hit tests. Most
 * other verbs forward to one of those parts. ShowModal runs nested loop passes until its dialog is
 * hidden or gone.
 */
#include "platform/ui/desktop.h"

#include <algorithm>

#include "platform/gfx/canvas.h"

namespace kes::ui {

namespace {

// The most recently constructed Desktop. Only that desktop's own destructor clears it, so Current
// may return nullptr.
Desktop* g_current = nullptr;
// Counts every Desktop made, which gives each one a distinct serial_ starting at 1.
std::uint64_t g_desktops_made = 0;

}  // namespace

// Centres `size` in `around`, then pulls it inside `work`; the left and top clamps come last, so a
// rectangle too big for the work area sits at its left or top edge. Example: size 1400x300 in
// around {0,0,1000,800}, work {0,0,1200,900}: x = (1000-1400)/2 = -200, min(-200, 1200-1400) =
// -200, max(0, -200) = 0.
gfx::Rect CenteredRect(gfx::Size size, gfx::Rect around, gfx::Rect work) {
    gfx::Rect place{around.x + (around.width - size.width) / 2, around.y + (around.height - size.height) / 2,
                    size.width, size.height};
    place.x = std::max(work.x, std::min(place.x, work.right() - place.width));
    place.y = std::max(work.y, std::min(place.y, work.bottom() - place.height));
    return place;
}

// ============================================================================
// Construction
// ============================================================================

Desktop::Desktop(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)),
      serial_(++g_desktops_made),
      focus_(*this, tree_, *backend_),
      router_(*this, tree_, focus_, *backend_),
      compositor_(*this, tree_, *backend_),
      loop_(*this, *backend_, tree_, router_, compositor_) {
    g_current = this;
    // The backend asks this at each left press. The lambda holds `this`, and the backend it is
    // handed to is owned by this Desktop.
    backend_->SetCaptionTest([this](NativeId native, gfx::Point p) { return IsCaptionAt(native, p); });
}

Desktop::~Desktop() {
    // Destroy from the front so owned windows go before their owners.
    while (!tree_.Tops().empty()) DestroyWindow(tree_.Tops().back());
    // Reaping comes only after every top-level window has been destroyed.
    loop_.Reap();
    // A Desktop made later stays current when an earlier one is destroyed.
    if (g_current == this) g_current = nullptr;
}

Desktop* Desktop::Current() { return g_current; }

// ============================================================================
// Procedures and messages
// ============================================================================

WindowProc Desktop::SetWindowProc(Hwnd h, WindowProc proc) {
    // Returns the previous procedure, or an empty one for an unknown handle. The new procedure
    // goes into a fresh shared_ptr rather than being assigned in place, so the object a running
    // call holds is left untouched.
    WindowRec* r = tree_.Find(h);
    if (!r) return {};
    // A call of the old procedure in progress keeps its own reference (see SendMessage).
    WindowProc old = *r->proc;
    r->proc = std::make_shared<WindowProc>(std::move(proc));
    return old;
}

WindowProc Desktop::GetWindowProc(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    return r ? *r->proc : WindowProc{};
}

// An empty procedure yields 0 here, where SendMessage would fall back to DefWindowProc.
LResult Desktop::CallWindowProc(const WindowProc& proc, Hwnd h, Message msg, WParam w, LParam l) {
    return proc ? proc(h, msg, w, l) : 0;
}

// Synchronous: the procedure runs before this returns, inside a DispatchScope. An unknown handle
// yields 0.
LResult Desktop::SendMessage(Hwnd h, Message msg, WParam w, LParam l) {
    const WindowRec* r = tree_.Find(h);
    if (!r) return 0;
    const DispatchScope scope(*this);
    // A procedure replaced while it runs lives until its call returns.
    const std::shared_ptr<WindowProc> proc = r->proc;
    return *proc ? (*proc)(h, msg, w, l) : DefWindowProc(h, msg, w, l);
}

// False for a dead handle. Otherwise the message is queued with the backend's current time and the
// router's last pointer position.
bool Desktop::PostMessage(Hwnd h, Message msg, WParam w, LParam l) {
    if (!IsWindow(h)) return false;
    loop_.Post(Msg{h, msg, w, l, backend_->NowMs(), router_.Pointer()});
    return true;
}

void Desktop::PostTask(std::function<void()> task) { loop_.PostTask(std::move(task)); }

// Drives a left click through HandleEvent as real input would arrive: a move, a press and a
// release at the client point, on the top-level's native window. Each event's button state is
// rebuilt from the router, so buttons already held stay held. With the middle button down, the
// release reports the middle button alone.
void Desktop::SimulateClick(Hwnd h, gfx::Point client) {
    const WindowRec* top = tree_.Find(tree_.TopLevelOf(h));
    if (!top || !tree_.Find(h)) return;
    BackendEvent ev;
    ev.window = top->native;
    ev.screen_pos = ClientToScreen(h, client);
    ev.shift = router_.Shift();
    ev.kind = EventKind::MouseMove;
    ev.buttons = router_.Buttons();
    HandleEvent(ev);
    ev.kind = EventKind::MouseDown;
    ev.button = kLeftButton;
    ev.buttons = router_.Buttons() | kLeftButton;
    HandleEvent(ev);
    ev.kind = EventKind::MouseUp;
    ev.buttons = router_.Buttons() & static_cast<MouseButtons>(~kLeftButton);
    HandleEvent(ev);
}

// The event names no window, so the router alone decides where the text goes; the current shift
// state is kept.
void Desktop::SimulateText(const std::string& utf8) {
    BackendEvent ev;
    ev.kind = EventKind::TextInput;
    ev.text = utf8;
    ev.shift = router_.Shift();
    HandleEvent(ev);
}

// A press and a release with the same key and shift state; no TextInput event is made.
void Desktop::SimulateKey(KeyCode key, ShiftState shift) {
    BackendEvent ev;
    ev.kind = EventKind::KeyDown;
    ev.key = key;
    ev.shift = shift;
    HandleEvent(ev);
    ev.kind = EventKind::KeyUp;
    HandleEvent(ev);
}

// The stock replies of a window without a procedure of its own. An unknown window gets 0.
LResult Desktop::DefWindowProc(Hwnd h, Message msg, WParam w, LParam l) {
    const WindowRec* r = tree_.Find(h);
    if (!r) return 0;
    switch (msg) {
        case WM_CLOSE: DestroyWindow(h); return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are masked off before matching, as in the
            // Win32 convention these values follow.
            switch (w & 0xFFF0) {
                case SC_CLOSE: SendMessage(GetTopLevel(h), WM_CLOSE, 0, 0); return 0;
                case SC_MINIMIZE: MinimizeWindow(GetTopLevel(h)); return 0;
                case SC_RESTORE: RestoreWindow(GetTopLevel(h)); return 0;
                default: return 0;
            }
        case WM_SYSKEYDOWN:
            // The Alt test reads the router's current shift state, not the message. Alt+F4 closes
            // the top-level through SC_CLOSE; Alt+Space asks for its key menu with ' ' as lParam.
            if (w == VK_F4 && (router_.Shift() & kAltMask)) SendMessage(GetTopLevel(h), WM_SYSCOMMAND, SC_CLOSE, 0);
            if (w == VK_SPACE && (router_.Shift() & kAltMask))
                SendMessage(GetTopLevel(h), WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return 0;
        case WM_SETCURSOR:
            // Ancestors get the first say, and any nonzero answer ends the search. Otherwise only
            // the window named in wParam sets its own cursor. Example: child C of top-level P: C
            // asks P, P has no parent and wParam is not P, so P returns 0, and C, being wParam,
            // sets its cursor.
            if (r->parent && SendMessage(r->parent, WM_SETCURSOR, w, l)) return 1;
            if (static_cast<Hwnd>(w) == h) {
                SetCursor(r->cursor);
                return 1;
            }
            return 0;
        case WM_NCLBUTTONDOWN:
            // A press that the hit test put on a caption starts the router's own move of the
            // top-level window.
            if (static_cast<LResult>(w) == HTCAPTION) router_.BeginMove(GetTopLevel(h));
            return 0;
        // Answering HTCLIENT here means IsCaptionAt is true only where a procedure answers
        // HTCAPTION itself.
        case WM_NCHITTEST: return HTCLIENT;
        // The wheel bubbles up the parents until a procedure handles it; a top-level window that
        // does not yields 0.
        case WM_MOUSEWHEEL: return r->parent ? SendMessage(r->parent, msg, w, l) : 0;
        case WM_SETREDRAW: SetRedraw(h, w != 0); return 0;
        case WM_SETTEXT:
            // lParam is taken as a NUL-terminated UTF-8 pointer. A null pointer changes nothing
            // but still answers 1.
            if (l) SetWindowText(h, reinterpret_cast<const char*>(l));
            return 1;
        default: return 0;
    }
}

// False for a native id with no window, a disabled window, a point outside it, or while any window
// holds the capture. Otherwise the input target under the point is hit-tested.
bool Desktop::IsCaptionAt(NativeId native, gfx::Point screen) {
    const WindowRec* t = tree_.Find(tree_.TopOfNative(native));
    // A menu holding the pointer takes the press itself, wherever it lands.
    if (!t || !t->enabled || !t->rect.contains(screen) || GetCapture()) return false;
    const Hwnd hit = tree_.InputTargetAt(t->hwnd, screen);
    return hit && SendMessage(hit, WM_NCHITTEST, 0, MakeLParam(screen.x, screen.y)) == HTCAPTION;
}

// The record gets its new size and the compositor a fresh, wholly dirty picture before WM_SIZE is
// sent, so a handler that reads the rectangle or invalidates works against the new size.
void Desktop::TopResized(WindowRec& r, gfx::Size size) {
    r.rect.width = size.width;
    r.rect.height = size.height;
    compositor_.Resized(r.hwnd);
    router_.LayoutChanged();
    SendMessage(r.hwnd, WM_SIZE, SIZE_RESTORED, MakeLParam(size.width, size.height));
}

void Desktop::HandleEvent(const BackendEvent& ev) {
    // A native id that names no window gives top 0 and r null: window events are then ignored,
    // while input events still reach the router.
    const Hwnd top = tree_.TopOfNative(ev.window);
    WindowRec* r = tree_.Find(top);
    switch (ev.kind) {
        case EventKind::MouseMove:
        case EventKind::MouseDown:
        case EventKind::MouseUp:
        case EventKind::MouseWheel: router_.HandleMouse(ev); break;
        case EventKind::PointerLeft: router_.PointerLeft(); break;
        case EventKind::Readable: loop_.Readable(ev.fd); break;
        case EventKind::KeyDown:
        case EventKind::KeyUp:
        case EventKind::TextInput: router_.HandleKey(ev); break;
        case EventKind::CloseRequest: {
            std::vector<Hwnd> targets;
            // A request naming no window asks every top-level window. Disabled ones, such as the
            // owner of a running modal dialog, are skipped.
            if (ev.window == 0)
                targets = tree_.Tops();
            else if (top)
                targets.push_back(top);
            for (Hwnd t : targets)
                if (IsEnabled(t)) SendMessage(t, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        }
        case EventKind::Activated:
            if (r) focus_.DesktopActivated(top);
            break;
        case EventKind::Deactivated:
            if (r) focus_.Deactivate(top);
            break;
        case EventKind::Moved:
            // Only an actual change of position updates the record and sends WM_MOVE.
            if (r && r->rect.location() != ev.screen_pos) {
                r->rect.x = ev.screen_pos.x;
                r->rect.y = ev.screen_pos.y;
                router_.LayoutChanged();
                SendMessage(top, WM_MOVE, 0, MakeLParam(r->rect.x, r->rect.y));
            }
            break;
        case EventKind::Resized:
            if (r && r->rect.size() != ev.size) TopResized(*r, ev.size);
            break;
        case EventKind::Minimized:
            // The guard keeps a repeated Minimized event from sending a second WM_SIZE.
            if (r && !r->minimized) {
                r->minimized = true;
                router_.LayoutChanged();
                SendMessage(top, WM_SIZE, SIZE_MINIMIZED, 0);
            }
            break;
        case EventKind::Restored:
            if (r && r->minimized) {
                r->minimized = false;
                // The compositor presents nothing while a window is minimized, so the whole window
                // is marked dirty for its return.
                InvalidateRect(top);
                router_.LayoutChanged();
                SendMessage(top, WM_SIZE, SIZE_RESTORED, MakeLParam(r->rect.width, r->rect.height));
            }
            break;
        case EventKind::Exposed: compositor_.Expose(top); break;
        case EventKind::None: break;
    }
}

// ============================================================================
// Mouse and keyboard
// ============================================================================

Hwnd Desktop::WindowFromPoint(gfx::Point screen) const { return tree_.InputTargetAt(tree_.TopAt(screen), screen); }

Hwnd Desktop::ChildWindowFromPoint(Hwnd parent, gfx::Point client) const { return tree_.ChildAt(parent, client); }

gfx::Point Desktop::ClientToScreen(Hwnd h, gfx::Point p) const { return tree_.ClientToScreen(h, p); }

// Subtracts the client origin on screen. Example: origin (100,50) and screen (130,70) give
// (30,20).
gfx::Point Desktop::ScreenToClient(Hwnd h, gfx::Point p) const {
    const gfx::Point o = tree_.ClientToScreen(h, {0, 0});
    return {p.x - o.x, p.y - o.y};
}

// Asked of the backend: the last mouse event is stale once the pointer has left our windows.
// Over our windows every move reaches the router, so the polls that ask while the pointer rests
// on a control cost no round trip to the display.
gfx::Point Desktop::GetCursorPos() { return router_.PointerKnown() ? router_.Pointer() : backend_->PointerPosition(); }
// The router is told where the pointer now is, so GetCursorPos can answer without asking the
// backend.
void Desktop::SetCursorPos(gfx::Point screen) {
    backend_->WarpPointer(screen);
    router_.PointerWarped(screen);
}
Hwnd Desktop::SetCapture(Hwnd h) { return router_.SetCapture(h); }
void Desktop::ReleaseCapture() { router_.ReleaseCapture(); }
bool Desktop::TrackMouseLeave(Hwnd h) { return router_.TrackMouseLeave(h); }
void Desktop::SetCursor(const Cursor& cursor) { router_.SetCursor(cursor); }
int Desktop::GetDoubleClickTime() { return backend_->DoubleClickMs(); }

Hwnd Desktop::SetFocus(Hwnd h) { return focus_.SetFocus(h); }
void Desktop::SetPreTranslateHook(Hwnd top, PreTranslateHook hook) {
    router_.SetPreTranslateHook(top, std::move(hook));
}

// The caret comes in h's client pixels and is moved by the client origin into the screen pixels
// the backend wants.
void Desktop::SetTextInput(Hwnd h, bool on, gfx::Rect caret) {
    const gfx::Point o = ClientToScreen(h, {0, 0});
    backend_->SetTextInput(on, caret.translated(o));
}

std::string Desktop::GetClipboardText() { return backend_->ClipboardText(); }
void Desktop::SetClipboardText(const std::string& utf8) { backend_->SetClipboardText(utf8); }

// ============================================================================
// Timers and the event loop
// ============================================================================

bool Desktop::SetTimer(Hwnd h, std::uintptr_t id, int interval_ms) {
    // No timer is set for a dead window, and false says so.
    if (!IsWindow(h)) return false;
    loop_.SetTimer(h, id, interval_ms);
    return true;
}

bool Desktop::KillTimer(Hwnd h, std::uintptr_t id) { return loop_.KillTimer(h, id); }
void Desktop::WatchReadable(int fd, std::function<void()> handler) { loop_.WatchReadable(fd, std::move(handler)); }
void Desktop::UnwatchReadable(int fd) { loop_.UnwatchReadable(fd); }
int Desktop::Run() { return loop_.Run(); }
// One pass that does not sleep.
void Desktop::DoEvents() { loop_.Pass(false, 0); }
void Desktop::RunFor(std::int64_t ms) { loop_.RunFor(ms); }
void Desktop::Quit(int code) { loop_.Quit(code); }
std::int64_t Desktop::Now() { return backend_->NowMs(); }
bool Desktop::IsModal(Hwnd h) const { return focus_.IsModal(h); }

// Only top-level windows can be modal. Returns true once the dialog is hidden or destroyed, and
// false when the loop was asked to quit or stalled. The owner is disabled only if it was enabled,
// and only then enabled again and activated afterwards.
bool Desktop::ShowModal(Hwnd h) {
    const WindowRec* r = tree_.Find(h);
    if (!r || r->parent) return false;
    const Hwnd owner = r->owner;
    const bool disable_owner = owner && IsEnabled(owner);
    if (disable_owner) EnableWindow(owner, false);
    focus_.PushModal(h);
    if (!IsVisible(h))
        ShowWindow(h, true);
    else
        SetActiveWindow(h);
    // A stall left over from an earlier wait would otherwise end this loop at once.
    loop_.ClearStalled();
    bool ended = true;
    while (IsWindow(h) && IsVisible(h)) {
        if (loop_.QuitAsked() || loop_.Stalled()) {
            ended = false;
            break;
        }
        // Each pass may sleep with no time limit until something arrives.
        loop_.Pass(true, -1);
    }
    // Runs on every way out of the loop, early ones included.
    focus_.PopModal(h);
    if (disable_owner && IsWindow(owner)) {
        EnableWindow(owner, true);
        if (IsVisible(owner)) SetActiveWindow(owner);
    }
    return ended;
}

// ============================================================================
// Painting and composition
// ============================================================================

void Desktop::InvalidateRect(Hwnd h, std::optional<gfx::Rect> rect) { compositor_.Invalidate(h, rect); }
// Composes and presents h's top-level window now instead of at the loop's next pass.
void Desktop::UpdateWindow(Hwnd h) { compositor_.Compose(GetTopLevel(h), true); }
void Desktop::SetRedraw(Hwnd h, bool redraw) { compositor_.SetRedraw(h, redraw); }
// A dead window reports false.
bool Desktop::IsRedrawOn(Hwnd h) const { return IsWindow(h) && compositor_.IsRedrawOn(h); }

void Desktop::DrawOnWindow(Hwnd h, const std::function<void(gfx::Canvas&)>& draw) { compositor_.DrawOn(h, draw); }

const gfx::Surface* Desktop::PersistentPicture(Hwnd h) const { return compositor_.KeptPicture(h); }
const gfx::Surface& Desktop::ComposedPicture(Hwnd top) { return compositor_.Picture(top); }

// ============================================================================
// Top-level windows
// ============================================================================

void Desktop::SetWindowIcon(Hwnd top, const gfx::Surface& icon) {
    WindowRec* r = tree_.Find(top);
    // Child windows are ignored. The icon is also kept in the record.
    if (!r || r->parent) return;
    r->icon = icon;
    backend_->SetNativeIcon(r->native, icon);
}

void Desktop::CenterWindow(Hwnd top, bool on_screen) {
    WindowRec* r = tree_.Find(top);
    if (!r || r->parent) return;
    // Before the first show, the centring is only recorded, together with on_screen.
    if (!r->shown_once) {
        // The size may still change as the window is shown (a frame's layout step).
        r->center_when_shown = true;
        r->center_on_screen = on_screen;
        return;
    }
    Hwnd on_owner = 0;
    // The owner is used only when it is visible and not minimized. Otherwise GetWorkArea(0) falls
    // back to the monitor under the pointer, and the window is centred in that work area.
    if (!on_screen)
        if (const WindowRec* o = tree_.Find(r->owner); o && o->visible && !o->minimized) on_owner = r->owner;
    const gfx::Rect work = GetWorkArea(on_owner);
    const gfx::Rect around = on_owner ? tree_.Find(on_owner)->rect : work;
    SetWindowRect(top, CenteredRect(r->rect.size(), around, work));
}

void Desktop::MinimizeWindow(Hwnd top) {
    WindowRec* r = tree_.Find(top);
    // Child windows and windows already minimized are ignored. Focus is told before WM_SIZE is
    // sent.
    if (!r || r->parent || r->minimized) return;
    r->minimized = true;
    backend_->MinimizeNative(r->native);
    focus_.Minimized(top);
    router_.LayoutChanged();
    SendMessage(top, WM_SIZE, SIZE_MINIMIZED, 0);
}

void Desktop::RestoreWindow(Hwnd top) {
    WindowRec* r = tree_.Find(top);
    if (!r || r->parent || !r->minimized) return;
    r->minimized = false;
    backend_->RestoreNative(r->native);
    InvalidateRect(top);
    router_.LayoutChanged();
    SendMessage(top, WM_SIZE, SIZE_RESTORED, MakeLParam(r->rect.width, r->rect.height));
    // A WM_SIZE handler may have destroyed the window; only a live one is activated.
    if (r->alive) SetActiveWindow(top);
}

bool Desktop::IsMinimized(Hwnd top) const {
    const WindowRec* r = tree_.Find(top);
    return r && r->minimized;
}

void Desktop::SetTopmost(Hwnd top, bool topmost) {
    WindowRec* r = tree_.Find(top);
    // Child windows and unchanged values do nothing.
    if (!r || r->parent || r->topmost == topmost) return;
    r->topmost = topmost;
    backend_->SetNativeTopmost(r->native, topmost);
    router_.LayoutChanged();
}

bool Desktop::IsTopmost(Hwnd top) const {
    const WindowRec* r = tree_.Find(top);
    return r && r->topmost;
}

void Desktop::SetActiveWindow(Hwnd top) { focus_.Activate(top, true); }

std::string Desktop::ActivationToken() { return backend_->ActivationToken(); }
std::string Desktop::TakeLaunchToken() { return backend_->TakeLaunchToken(); }

void Desktop::ActivateForOtherProcess(Hwnd top, const std::string& token) {
    // The window is activated here first; the token goes to the backend only for a window with a
    // native id and a non-empty token.
    SetActiveWindow(top);
    // The desktop weighs our own raise by our last input, older than the user's new start.
    if (const WindowRec* r = tree_.Find(top); r && r->native && !token.empty())
        backend_->ActivateNative(r->native, token);
}

// The centre of near's top-level window when it is visible and not minimized, else the pointer.
// Example: rect {100,100,800,600} gives (500,400).
gfx::Point Desktop::MonitorPoint(Hwnd near) {
    const WindowRec* r = tree_.Find(tree_.TopLevelOf(near));
    if (r && r->visible && !r->minimized) return {r->rect.x + r->rect.width / 2, r->rect.y + r->rect.height / 2};
    return GetCursorPos();
}

gfx::Rect Desktop::GetWorkArea(Hwnd near) { return backend_->WorkArea(MonitorPoint(near)); }
gfx::Rect Desktop::GetScreenRect(Hwnd near) { return backend_->ScreenBounds(MonitorPoint(near)); }
gfx::Rect Desktop::GetWorkAreaAt(gfx::Point at) { return backend_->WorkArea(at); }
int Desktop::GetScale() { return backend_->Scale(); }

NativeId Desktop::GetNativeId(Hwnd top) const {
    const WindowRec* r = tree_.Find(top);
    return r ? r->native : 0;
}

// Metrics not listed here answer 0.
int Desktop::GetSystemMetrics(int metric) {
    // Only the screen's size asks the display; the fixed metrics never wait for it.
    switch (metric) {
        case SM_CXSCREEN: return GetScreenRect().width;
        case SM_CYSCREEN: return GetScreenRect().height;
        case SM_CXVSCROLL: return 17;
        case SM_CYCAPTION: return 19;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR: return 32;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return kDoubleClickSlop;
        case SM_CXSMICON:
        case SM_CYSMICON: return 16;
        default: return 0;
    }
}

}  // namespace kes::ui
