// The window system of one process, and the one face the rest of the program uses. Its parts
// each keep their own state: the window tree (window_tree.h), activation and focus (focus.h),
// input routing (input_router.h), composition and painting (compositor.h), and timers and the
// loop (event_loop.h). One Desktop exists per process (Desktop::Current()); all of it runs on
// one thread.
//
// Lifetime. A window destroyed while a handler of it, or of a window inside it, is running is
// at once hidden, cut off from input, painting and timers, and no longer a window (IsWindow is
// false, its handle finds nothing). The objects behind it are freed only once the dispatch
// under way has unwound to the loop: its record by the Desktop, its Window object and the
// controls of an unloaded form by whoever owns them through DeleteLater. So nothing that is
// still running a handler is ever freed under it, and code that may outlive another object
// holds its handle and checks it on use instead of a pointer.
//
// Geometry is in the program's pixels. A top-level window's rectangle is its
// client area in screen pixels; a child's is relative to its parent. The
// backend enlarges pictures by its integer scale when it presents them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/region.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend.h"
#include "platform/ui/compositor.h"
#include "platform/ui/cursor.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/focus.h"
#include "platform/ui/input_router.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "platform/ui/messenger.h"
#include "platform/ui/window.h"
#include "platform/ui/window_tree.h"

namespace kes::gfx {
class Canvas;
}

namespace kes::ui {

/// Screen metrics for GetSystemMetrics, numbered as the classic desktop numbers them.
enum SystemMetric : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CXVSCROLL = 2,
    SM_CYCAPTION = 4,
    SM_CXBORDER = 5,
    SM_CYBORDER = 6,
    SM_CXICON = 11,
    SM_CYICON = 12,
    SM_CXCURSOR = 13,
    SM_CYCURSOR = 14,
    SM_CXDOUBLECLK = 36,
    SM_CYDOUBLECLK = 37,
    SM_CXSMICON = 49,
    SM_CYSMICON = 50,
};

/// Where SetWindowPos puts a window in its parent's z-order.
enum class ZOrder { Top, Bottom };

/// The place of a window of `size` centred on `around`, its top-left corner kept on `work`
/// (the work area). The one centring rule of every window.
gfx::Rect CenteredRect(gfx::Size size, gfx::Rect around, gfx::Rect work);

// The parts reach the desktop only through Messenger: what they may ask of it is written there.
class Desktop final : private Messenger {
public:
    explicit Desktop(std::unique_ptr<Backend> backend);
    /// Destroys every window that is still left.
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    /// The Desktop of this process; nullptr when none exists.
    static Desktop* Current();
    Backend& backend() { return *backend_; }
    /// A number no other Desktop of this process has had, so that what is kept for one desktop
    /// is not taken for another made later at the same address.
    std::uint64_t Serial() const { return serial_; }

    // ======================================================================
    // Lifetime
    // ======================================================================

    /// Frees `object` once no message is being handled any more: at once when none is, else
    /// when the dispatch under way has unwound to the loop. The way to free a window object,
    /// or anything a handler may still be using, from inside a handler. A window object's
    /// window is destroyed at once.
    template <class T>
    void DeleteLater(std::unique_ptr<T> object) {
        struct Box : Deferred {
            std::unique_ptr<T> held;
        };
        if (!object) return;
        if constexpr (std::is_base_of_v<Window, T>) DestroyWindow(object->hwnd());
        auto box = std::make_unique<Box>();
        box->held = std::move(object);
        loop_.Defer(std::move(box));
    }
    /// Held while code of the program runs on behalf of the desktop outside a message (a
    /// form's own Load event): it counts as a dispatch for DeleteLater.
    class DispatchScope {
    public:
        explicit DispatchScope(Desktop& desktop) : loop_(desktop.loop_) { loop_.EnterDispatch(); }
        ~DispatchScope() { loop_.LeaveDispatch(); }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        EventLoop& loop_;
    };

    // ======================================================================
    // Windows
    // ======================================================================

    /// Creates a window driven by `proc` (see Window for the object form, which passes itself
    /// as `object` for WindowObject once the window is made).
    /// Sends WM_CREATE. Returns 0 when `desc.parent` is not a window.
    Hwnd CreateWindow(const WindowDesc& desc, WindowProc proc, Window* object = nullptr);
    /// Whether the handle names a window that exists.
    bool IsWindow(Hwnd hwnd) const;
    /// The object of a window made through Window; nullptr otherwise.
    Window* WindowObject(Hwnd hwnd) const;

    Hwnd GetParent(Hwnd hwnd) const;
    /// Whether `ancestor` is `hwnd` or holds it.
    bool IsSelfOrAncestor(Hwnd ancestor, Hwnd hwnd) const;
    /// The children, bottom of the z-order first.
    std::vector<Hwnd> GetChildren(Hwnd hwnd) const;
    /// The top-level windows, in creation order.
    std::vector<Hwnd> GetTopLevelWindows() const;

    /// Moves the window to the top or bottom of its siblings.
    void SetZOrder(Hwnd hwnd, ZOrder where);

    std::optional<gfx::Region> GetWindowRgn(Hwnd hwnd) const;
    bool IsTransparent(Hwnd hwnd) const;

    // ======================================================================
    // Window procedures and messages
    // ======================================================================

    /// Installs `proc` as the window's procedure and returns the one it replaces.
    WindowProc SetWindowProc(Hwnd hwnd, WindowProc proc);
    WindowProc GetWindowProc(Hwnd hwnd) const;
    /// Calls a procedure (a replaced one, typically); 0 when `proc` is empty.
    static LResult CallWindowProc(const WindowProc& proc, Hwnd hwnd, Message msg, WParam wParam, LParam lParam);
    /// Delivers the message now through the window's procedure and returns its
    /// result; 0 for a window that does not exist. May be called from inside
    /// another message of the same window.
    LResult SendMessage(Hwnd hwnd, Message msg, WParam wParam = 0, LParam lParam = 0) override;
    /// Queues the message for the loop; false for a window that does not exist.
    bool PostMessage(Hwnd hwnd, Message msg, WParam wParam = 0, LParam lParam = 0);
    /// Runs `task` from the loop's next pass, as part of a dispatch: for code that answers
    /// something other than a window (the accessibility bus) and must not run the program's
    /// handlers, or a modal window, inside that answer.
    void PostTask(std::function<void()> task);
    /// The default handling of every message: WM_CLOSE destroys, WM_SYSCOMMAND
    /// SC_CLOSE sends WM_CLOSE (SC_MINIMIZE and SC_RESTORE do what they say),
    /// Alt+F4 sends SC_CLOSE to the top-level window, WM_SETCURSOR shows the
    /// window's cursor (asking the parent first), WM_NCLBUTTONDOWN with
    /// HTCAPTION hands the drag to the desktop
    /// (or moves the top-level window with the pointer itself), WM_MOUSEWHEEL
    /// goes on to the parent, WM_SETREDRAW freezes or thaws, WM_SETTEXT sets
    /// the caption, WM_PAINT draws nothing.
    LResult DefWindowProc(Hwnd hwnd, Message msg, WParam wParam, LParam lParam);
    /// The message being dispatched from the queue (or the last one).
    const Msg& CurrentMessage() const { return router_.CurrentMessage(); }

    // ======================================================================
    // Mouse
    // ======================================================================

    /// The deepest window under a screen point that is visible, enabled (with
    /// its ancestors) and whose region holds the point; 0 for none.
    Hwnd WindowFromPoint(gfx::Point screen) const;
    /// The same search from `parent` down, with the point in its pixels;
    /// `parent` itself when no child holds it, 0 when it does not either.
    Hwnd ChildWindowFromPoint(Hwnd parent, gfx::Point client) const;
    /// The pointer position in screen pixels now, over our windows or not
    /// (a headless backend: where its scripted events have taken it).
    gfx::Point GetCursorPos();
    /// Moves the pointer (as if the user had moved it; mouse messages follow).
    void SetCursorPos(gfx::Point screen);
    Hwnd GetCapture() const { return router_.Capture(); }
    /// Asks for one WM_MOUSELEAVE when the pointer next leaves the window (is
    /// no longer over it or over nothing of it that takes input); after it is
    /// sent, the request is gone. False for a window that does not exist.
    bool TrackMouseLeave(Hwnd hwnd);
    /// Shows a pointer shape now (until the next WM_SETCURSOR changes it).
    void SetCursor(const Cursor& cursor);
    const Cursor& GetCursor() const { return router_.GetCursor(); }
    /// A left click at a point of `hwnd` (window pixels), handled now as the backend's pointer
    /// move, press and release there would be: what a click of the user runs, and nothing else.
    void SimulateClick(Hwnd hwnd, gfx::Point client);
    /// Milliseconds within which a second press counts as a double click.
    int GetDoubleClickTime();
    /// Mouse buttons held now, as kLeftButton...
    MouseButtons GetMouseButtons() const { return router_.Buttons(); }

    // ======================================================================
    // Keyboard
    // ======================================================================

    /// Gives the keyboard focus to a visible, enabled window (WM_KILLFOCUS to
    /// the old one, then WM_SETFOCUS to the new), activating its top-level
    /// window first when needed; returns the previous focus window, or 0 when
    /// `hwnd` cannot take the focus. 0 removes the focus.
    Hwnd SetFocus(Hwnd hwnd);
    Hwnd GetFocus() const { return focus_.Focus(); }
    /// Shift, Ctrl and Alt held now.
    ShiftState GetShiftState() const { return router_.Shift(); }
    /// Called with every input message bound for `top` or a window inside it,
    /// before dispatch. One hook a top-level window; an empty one removes it.
    void SetPreTranslateHook(Hwnd top, PreTranslateHook hook);
    /// Handles typed text (UTF-8) or a key press and release (`key`, with `shift`) now, as the
    /// backend's keyboard events would be: for a caller that types as the user does.
    void SimulateText(const std::string& utf8);
    void SimulateKey(KeyCode key, ShiftState shift = 0);
    std::string GetClipboardText();
    void SetClipboardText(const std::string& utf8);

    // ======================================================================
    // Timers and the event loop
    // ======================================================================

    /// Runs `handler` from the loop each time the descriptor `fd` can be read (a connection
    /// waiting, data arrived), until UnwatchReadable; the loop sleeps meanwhile.
    void WatchReadable(int fd, std::function<void()> handler);
    void UnwatchReadable(int fd);

    /// Runs the loop until no top-level window is left or Quit is called.
    /// Returns the code given to Quit (0 otherwise; -1 when a headless backend
    /// has nothing more to deliver while windows remain).
    int Run();
    /// Handles everything that is waiting (events, posted messages, due
    /// timers, painting) and returns without sleeping.
    void DoEvents();
    /// Runs the loop for `ms` milliseconds of the backend's clock, sleeping
    /// between events and timers. On a headless backend this advances the
    /// virtual clock and fires every timer at each of its due times.
    void RunFor(std::int64_t ms);
    /// Shows `hwnd` and runs a nested loop until it is hidden or destroyed.
    /// Meanwhile its owner takes no input but keeps painting and its timers
    /// run. Returns false when the loop ended without that (Quit, a stalled
    /// headless backend).
    bool ShowModal(Hwnd hwnd);
    /// Whether a modal loop for `hwnd` is running.
    bool IsModal(Hwnd hwnd) const;
    /// Ends every loop; Run returns `code`.
    void Quit(int code = 0);
    /// The backend clock in milliseconds.
    std::int64_t Now();

    // ======================================================================
    // Painting and composition
    // ======================================================================

    bool IsRedrawOn(Hwnd hwnd) const;
    /// Turns the window's own kept picture on or off.
    void SetPersistent(Hwnd hwnd, bool persistent);
    bool IsPersistent(Hwnd hwnd) const;
    /// Draws on a persistent window outside a paint request: `draw` gets a
    /// canvas on its kept picture, and what it draws is shown at the next
    /// update. Does nothing for a window that is not persistent.
    void DrawOnWindow(Hwnd hwnd, const std::function<void(gfx::Canvas&)>& draw);
    /// The kept picture of a persistent window; nullptr otherwise.
    const gfx::Surface* PersistentPicture(Hwnd hwnd) const;
    /// The top-level window's picture with everything invalid painted first
    /// (what the screen shows, before the density scale).
    const gfx::Surface& ComposedPicture(Hwnd top);

    // ======================================================================
    // Top-level windows
    // ======================================================================

    bool IsTopmost(Hwnd top) const;
    /// Makes a top-level window the active one (WM_NCACTIVATE, WM_ACTIVATE to
    /// the old and the new), raising it and giving its last focus back.
    void SetActiveWindow(Hwnd top);
    /// What this process hands another copy of the program so the desktop lets that copy's
    /// window come forward for the user's act (empty when there is nothing to hand).
    std::string ActivationToken();
    /// A second copy's launcher token for the running copy, to hand on before anything is shown:
    /// SDL would spend it on this copy's first window, and the user's next act makes it stale.
    std::string TakeLaunchToken();
    /// SetActiveWindow asked by another process with its ActivationToken.
    void ActivateForOtherProcess(Hwnd top, const std::string& token);
    Hwnd GetActiveWindow() const { return focus_.Active(); }
    /// The work area and the whole screen, in screen pixels, of the monitor that holds the
    /// centre of `near`'s top-level window; of the pointer's monitor when `near` is 0 or not shown
    /// (a window about to open).
    gfx::Rect GetWorkArea(Hwnd near = 0);
    gfx::Rect GetScreenRect(Hwnd near = 0);
    /// The work area of the monitor that holds a screen point (else the nearest one).
    gfx::Rect GetWorkAreaAt(gfx::Point at);
    int GetSystemMetrics(int metric);
    /// The density scale pictures are presented at.
    int GetScale();
    /// The backend's name for a top-level window's native window; 0 for others.
    NativeId GetNativeId(Hwnd top) const;

private:
    // ======================================================================
    // A window's own verbs, by handle
    // ======================================================================
    // A window's code calls these on its ui::Window (Window's verbs of the same names); the few
    // that hold only a handle (the message hook, the drive, the accessibility bridge, tests) go
    // through ByHandle (platform/ui/by_handle.h). So a control cannot reach another window's
    // verbs by a handle it happens to hold.
    friend class Window;
    friend class ByHandle;

    /// Destroys the window and its children (WM_DESTROY to the window, then
    /// to its children), releases their capture, focus, timers and leave requests.
    void DestroyWindow(Hwnd hwnd);
    /// Moves a child window into another parent (a window; a child cannot
    /// become top-level). Keeps its rectangle's numbers.
    bool SetParent(Hwnd hwnd, Hwnd new_parent);
    /// The top-level window holding `hwnd` (itself when it is one).
    Hwnd GetTopLevel(Hwnd hwnd) const;
    Hwnd GetOwner(Hwnd hwnd) const;
    /// In the parent's pixels (screen pixels of the client area for a top-level window).
    gfx::Rect GetWindowRect(Hwnd hwnd) const;
    /// The window's own pixels: (0, 0, width, height).
    gfx::Rect GetClientRect(Hwnd hwnd) const;
    /// Moves and sizes; sends WM_MOVE and WM_SIZE for what changed and
    /// invalidates the old and new places.
    void SetWindowRect(Hwnd hwnd, gfx::Rect rect) override;
    /// Shows or hides (WM_SHOWWINDOW). Hiding the focus window's ancestor moves
    /// the focus away; hiding a modal window ends its modal loop.
    void ShowWindow(Hwnd hwnd, bool visible);
    bool IsVisible(Hwnd hwnd) const;
    /// The window and every ancestor are visible.
    bool IsShownOnScreen(Hwnd hwnd) const;
    /// Enables or disables (WM_ENABLE). A disabled window takes no input; nor
    /// do its children.
    void EnableWindow(Hwnd hwnd, bool enabled);
    bool IsEnabled(Hwnd hwnd) const;
    /// The window and every ancestor are enabled.
    bool IsEnabledForInput(Hwnd hwnd) const;
    /// Shapes the window (window pixels): only the region is drawn and hit.
    /// nullopt gives back the full rectangle.
    void SetWindowRgn(Hwnd hwnd, std::optional<gfx::Region> region);
    void SetTransparent(Hwnd hwnd, bool transparent);
    void SetBackground(Hwnd hwnd, std::uint32_t color);
    std::uint32_t GetBackground(Hwnd hwnd) const;
    void SetWindowCursor(Hwnd hwnd, const Cursor& cursor);
    /// The caption (a top-level window's title).
    void SetWindowText(Hwnd hwnd, const std::string& utf8);
    std::string GetWindowText(Hwnd hwnd) const;
    gfx::Point ScreenToClient(Hwnd hwnd, gfx::Point screen) const;
    gfx::Point ClientToScreen(Hwnd hwnd, gfx::Point client) const;
    /// Sends every mouse message to `hwnd` until released; returns the window
    /// that had the capture. WM_CAPTURECHANGED goes to the one that loses it.
    Hwnd SetCapture(Hwnd hwnd);
    void ReleaseCapture();
    /// Turns text from the input method on while an edit field has the focus;
    /// `caret` (window pixels of `hwnd`) places the candidate window.
    void SetTextInput(Hwnd hwnd, bool on, gfx::Rect caret = {});
    /// Starts (or restarts) timer `id` of the window: WM_TIMER with wParam =
    /// id every `interval_ms` (at least 1). Returns false for a missing window.
    bool SetTimer(Hwnd hwnd, std::uintptr_t id, int interval_ms);
    /// Stops it; false when it was not running.
    bool KillTimer(Hwnd hwnd, std::uintptr_t id);
    /// Marks part of a window (window pixels; nullopt: all of it) for painting.
    void InvalidateRect(Hwnd hwnd, std::optional<gfx::Rect> rect = std::nullopt);
    /// Paints and presents what is invalid in the window's top-level window now.
    void UpdateWindow(Hwnd hwnd);
    /// Freezes (false) or thaws (true) a window's picture on screen: while
    /// frozen, what it shows stays as it was; thawing repaints it whole.
    void SetRedraw(Hwnd hwnd, bool redraw);
    /// Sets the icon shown by the desktop (task bar, window list).
    void SetWindowIcon(Hwnd top, const gfx::Surface& icon);
    /// Centres the window on its owner, within the owner's monitor, or on the work area of the
    /// pointer's monitor when it has none (or `on_screen`). A window never shown yet is centred when it is first shown,
    /// once its WM_SHOWWINDOW has given it its final size.
    void CenterWindow(Hwnd top, bool on_screen = false);
    void MinimizeWindow(Hwnd top);
    void RestoreWindow(Hwnd top);
    bool IsMinimized(Hwnd top) const;
    void SetTopmost(Hwnd top, bool topmost);

    // A backend event: input goes to the router, the rest changes windows.
    void HandleEvent(const BackendEvent& ev) override;
    void EnterDispatch() override { loop_.EnterDispatch(); }
    void LeaveDispatch() override { loop_.LeaveDispatch(); }
    // Makes a top-level window's native window, as the window is now, unless it has one.
    void MakeNative(WindowRec& r);
    // A screen point on the monitor GetWorkArea(near) answers for.
    gfx::Point MonitorPoint(Hwnd near);
    // Sends WM_SIZE after the desktop (or we) resized a top-level window.
    void TopResized(WindowRec& r, gfx::Size size);
    // Whether a left press at `screen` on a native window lies on a title bar the window can be
    // moved by (asked by backends that hand the press itself to the desktop).
    bool IsCaptionAt(NativeId native, gfx::Point screen);

    std::unique_ptr<Backend> backend_;
    std::uint64_t serial_;
    WindowTree tree_;
    FocusManager focus_;
    InputRouter router_;
    Compositor compositor_;
    EventLoop loop_;
};

}  // namespace kes::ui
