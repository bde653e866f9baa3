// The window tree: the record of every window, the links between parents and children and
// between owners and owned windows, the z-order of the top-level windows, and the geometry
// questions asked of them (coordinates, hit testing). It sends no message and knows nothing
// of focus, input or pictures. Not for use outside platform/ui.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/region.h"
#include "platform/ui/backend.h"
#include "platform/ui/cursor.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

namespace kes::ui {

struct WindowRec {
    Hwnd hwnd = 0;
    Hwnd parent = 0;
    Hwnd owner = 0;
    gfx::Rect rect;
    std::string text;
    bool visible = true;
    bool enabled = true;
    bool transparent = false;
    bool persistent = false;
    bool double_clicks = true;
    bool destroying = false;  // WM_DESTROY is on its way: a second destroy does nothing
    bool alive = true;        // false once removed; the record stays readable until reaped
    std::uint32_t background = 0;
    Cursor cursor;
    std::optional<gfx::Region> region;
    std::shared_ptr<WindowProc> proc;
    Window* object = nullptr;
    std::vector<Hwnd> children;  // bottom of the z-order first

    // Top-level windows only.
    NativeId native = 0;  // 0 until first shown, for a window made hidden
    bool show_in_taskbar = true;
    gfx::Surface icon;  // kept for a native window made later
    bool topmost = false;
    bool minimized = false;
    bool shown_once = false;         // has been shown at least once
    bool center_when_shown = false;  // CenterWindow asked before the first show
    bool center_on_screen = false;
    bool tooltip = false;  // never activated
};

class WindowTree {
public:
    // Live windows only: a destroyed window's handle finds nothing.
    WindowRec* Find(Hwnd h) { return h < windows_.size() ? windows_[h].get() : nullptr; }
    const WindowRec* Find(Hwnd h) const { return h < windows_.size() ? windows_[h].get() : nullptr; }

    // Takes a new window's record, gives it the next handle and links it in: last among its
    // parent's children, or in front of the top-level windows.
    WindowRec& Add(std::unique_ptr<WindowRec> rec);
    // Unlinks a destroyed window and forgets its handle. The record is kept, marked dead, until
    // Reap, so code that holds it across a message it sent never reads freed memory.
    void Remove(Hwnd h);
    // Frees the records of removed windows; only when nothing can hold one any more.
    void Reap() { dead_.clear(); }

    // Top-level windows in z-order, the front one last.
    const std::vector<Hwnd>& Tops() const { return tops_; }
    // Moves a window to the top (front) or bottom of its siblings.
    void Restack(Hwnd h, bool to_top);
    // Moves a child into another parent; false when that would put it inside itself.
    bool Reparent(Hwnd h, Hwnd new_parent);
    // Top-level windows owned by `owner`, in z-order.
    std::vector<Hwnd> OwnedBy(Hwnd owner) const;

    Hwnd TopLevelOf(Hwnd h) const;
    bool IsSelfOrAncestor(Hwnd ancestor, Hwnd h) const;
    // The window and every ancestor are visible and not minimized.
    bool IsShownOnScreen(Hwnd h) const;
    // The window and every ancestor are enabled.
    bool IsEnabledForInput(Hwnd h) const;
    gfx::Point ClientToScreen(Hwnd h, gfx::Point client) const;

    // The front-most shown top-level window under a screen point; topmost windows first.
    Hwnd TopAt(gfx::Point screen) const;
    // The deepest shown, enabled window under `client` (parent pixels) whose region holds it;
    // `parent` itself when no child does, 0 when the point is outside the parent.
    Hwnd ChildAt(Hwnd parent, gfx::Point client) const;
    // The window under a screen point inside `top` that takes input; 0 when `top` takes none.
    Hwnd InputTargetAt(Hwnd top, gfx::Point screen) const;
    Hwnd TopOfNative(NativeId id) const;
    // The window's on-screen shape in its top-level window's pixels (ancestors and regions clip it).
    gfx::Region VisibleShape(Hwnd h) const;

private:
    // Handles are never reused, so a handle is its record's index: a look-up costs no search,
    // and the table a pointer per window ever made.
    std::vector<std::unique_ptr<WindowRec>> windows_{1};  // handle 0 is no window
    std::vector<std::unique_ptr<WindowRec>> dead_;
    std::vector<Hwnd> tops_;
};

}  // namespace kes::ui
