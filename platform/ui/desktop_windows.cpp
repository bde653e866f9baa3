// The Desktop's window operations: making, destroying, showing, enabling, placing and
// shaping windows. Each changes the tree and tells the parts that keep state about it.
#include <algorithm>
#include <utility>

#include "platform/ui/desktop.h"

#include "platform/accessibility/notify.h"

namespace kes::ui {

// Fails with 0 only for a nonzero parent that does not exist. The tree gives the new record its
// handle. WM_CREATE goes out before the window is painted, laid out or activated, and those later
// steps run only while r.alive holds.
Hwnd Desktop::CreateWindow(const WindowDesc& desc, WindowProc proc, Window* object) {
    const WindowRec* parent = tree_.Find(desc.parent);
    if (desc.parent != 0 && parent == nullptr) return 0;
    auto rec = std::make_unique<WindowRec>();
    rec->parent = desc.parent;
    // A child's owner is always 0; a top-level window keeps desc.owner only when that names an
    // existing window.
    rec->owner = parent ? 0 : (tree_.Find(desc.owner) ? desc.owner : 0);
    rec->rect = desc.rect;
    rec->text = desc.caption;
    rec->visible = desc.visible;
    rec->enabled = desc.enabled;
    rec->transparent = desc.transparent;
    rec->persistent = desc.persistent;
    rec->double_clicks = desc.double_clicks;
    // A window made visible counts as already shown, so ShowWindow never runs its first-show steps
    // (centering) for it.
    rec->shown_once = desc.visible;
    rec->background = desc.background;
    rec->cursor = desc.cursor;
    rec->proc = std::make_shared<WindowProc>(std::move(proc));
    rec->topmost = desc.topmost;
    rec->tooltip = desc.tooltip;
    rec->show_in_taskbar = desc.show_in_taskbar;
    WindowRec& r = tree_.Add(std::move(rec));
    const Hwnd h = r.hwnd;
    if (!parent) {
        // A window made hidden gets its native window when first shown: a display still opening
        // is not waited for while the program builds its windows.
        if (desc.visible) MakeNative(r);
        compositor_.Resized(h);
    }
    SendMessage(h, WM_CREATE, 0, 0);
    a11y::WindowChanged(h, a11y::Change::Created);
    if (r.alive && desc.visible) {
        InvalidateRect(h);
        router_.LayoutChanged();
        // Child windows and tooltips are not activated when made.
        if (!parent && !desc.tooltip) SetActiveWindow(h);
    }
    // Known as the window's object only once it is made, as when the object sets itself.
    if (WindowRec* made = object ? tree_.Find(h) : nullptr) made->object = object;
    return h;
}

// The destroying flag makes a second call for the same window, from a handler or through the
// recursion below, return at once. The window gets WM_DESTROY while its record is whole, before
// its owned windows and children get theirs. Only after that does each part forget it.
void Desktop::DestroyWindow(Hwnd h) {
    WindowRec* r = tree_.Find(h);
    if (!r || r->destroying) return;
    r->destroying = true;
    a11y::WindowChanged(h, a11y::Change::Destroyed);
    // Done first, while the window is still in the tree and IsShownOnScreen can see it.
    if (r->parent && tree_.IsShownOnScreen(h)) InvalidateRect(r->parent, r->rect);
    SendMessage(h, WM_DESTROY, 0, 0);
    // Owned top-level windows go with their owner, children with their parent.
    if (!r->parent)
        for (Hwnd t : tree_.OwnedBy(h)) DestroyWindow(t);
    // Copied, since destroying a child may change r->children while the loop walks it.
    const std::vector<Hwnd> kids = r->children;
    for (Hwnd c : kids) DestroyWindow(c);

    router_.Forget(h);
    loop_.KillTimers(h);
    compositor_.Forget(h);
    if (r->object) r->object->hwnd_ = 0;
    tree_.Remove(h);  // the record stays readable until the dispatch has unwound
    if (!r->parent && r->native) backend_->DestroyNativeWindow(r->native);
    // Runs after the record has left the tree; the owner is passed because it can no longer be
    // looked up from h.
    focus_.Forget(h, r->owner);
}

// Does nothing for a child or for a window that already has a native one. The owner's native id is
// given both in the description and by SetNativeOwner. The icon is set only when one exists.
void Desktop::MakeNative(WindowRec& r) {
    if (r.parent || r.native) return;
    NativeWindowDesc nd;
    nd.title = r.text;
    nd.bounds = r.rect;
    nd.visible = r.visible;
    nd.topmost = r.topmost;
    nd.show_in_taskbar = r.show_in_taskbar;
    nd.tooltip = r.tooltip;
    if (const WindowRec* o = tree_.Find(r.owner)) nd.owner = o->native;
    nd.modal = focus_.IsModal(r.hwnd);
    r.native = backend_->CreateNativeWindow(nd);
    if (const WindowRec* o = tree_.Find(r.owner)) backend_->SetNativeOwner(r.native, o->native);
    if (!r.icon.is_empty()) backend_->SetNativeIcon(r.native, r.icon);
}

bool Desktop::IsWindow(Hwnd h) const { return tree_.Find(h) != nullptr; }

Window* Desktop::WindowObject(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    return r ? r->object : nullptr;
}

Hwnd Desktop::GetParent(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    return r ? r->parent : 0;
}

// Only a child can be moved. The call fails for an unknown new parent, and for a new parent that
// is h itself or one of its descendants. The same parent is a success with no repaint.
bool Desktop::SetParent(Hwnd h, Hwnd new_parent) {
    const WindowRec* r = tree_.Find(h);
    if (!r || !tree_.Find(new_parent) || r->parent == 0 || tree_.IsSelfOrAncestor(h, new_parent)) return false;
    if (r->parent == new_parent) return true;
    // The old area is repainted in the old parent before the move, and the new area after it.
    if (tree_.IsShownOnScreen(h)) InvalidateRect(r->parent, r->rect);
    tree_.Reparent(h, new_parent);
    if (tree_.IsShownOnScreen(h)) InvalidateRect(h);
    router_.LayoutChanged();
    return true;
}

Hwnd Desktop::GetTopLevel(Hwnd h) const { return tree_.TopLevelOf(h); }

Hwnd Desktop::GetOwner(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    return r ? r->owner : 0;
}

bool Desktop::IsSelfOrAncestor(Hwnd ancestor, Hwnd h) const { return tree_.IsSelfOrAncestor(ancestor, h); }

std::vector<Hwnd> Desktop::GetChildren(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    return r ? r->children : std::vector<Hwnd>{};
}

// Ordered by handle, not by z-order.
std::vector<Hwnd> Desktop::GetTopLevelWindows() const {
    std::vector<Hwnd> out = tree_.Tops();
    std::sort(out.begin(), out.end());  // handles grow with creation
    return out;
}

gfx::Rect Desktop::GetWindowRect(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    return r ? r->rect : gfx::Rect{};
}

gfx::Rect Desktop::GetClientRect(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    // Same size as the window rectangle, at the origin.
    return r ? gfx::Rect{0, 0, r->rect.width, r->rect.height} : gfx::Rect{};
}

// Negative sizes become 0, so {10, 10, -5, 20} is stored as width 0. After clamping, an unchanged
// rectangle sends nothing. A top-level window gets its native bounds on every change, but a
// repaint only when its size changes.
void Desktop::SetWindowRect(Hwnd h, gfx::Rect rect) {
    WindowRec* r = tree_.Find(h);
    if (!r) return;
    rect.width = std::max(rect.width, 0);
    rect.height = std::max(rect.height, 0);
    const gfx::Rect old = r->rect;
    if (old == rect) return;
    const bool moved = old.location() != rect.location();
    const bool sized = old.size() != rect.size();
    if (r->parent && tree_.IsShownOnScreen(h)) InvalidateRect(r->parent, old);
    r->rect = rect;
    // A persistent window's kept picture has the old size, so it is dropped.
    if (sized && r->persistent) compositor_.DropKeptPicture(h);
    if (!r->parent) {
        backend_->SetNativeBounds(r->native, rect);
        if (sized) compositor_.Resized(h);
    }
    // A top-level window's picture does not depend on where it is on the screen.
    if (r->parent || sized) InvalidateRect(h);
    router_.LayoutChanged();
    if (moved) SendMessage(h, WM_MOVE, 0, MakeLParam(rect.x, rect.y));
    // WM_MOVE's handler may have destroyed the window; WM_SIZE is then skipped.
    if (sized && r->alive) SendMessage(h, WM_SIZE, SIZE_RESTORED, MakeLParam(rect.width, rect.height));
    // Sent for a change of size alone too.
    a11y::WindowChanged(h, a11y::Change::Moved);
}

// Only a top-level window brought to the top is raised natively; a move to the bottom changes just
// the tree's order.
void Desktop::SetZOrder(Hwnd h, ZOrder where) {
    const WindowRec* r = tree_.Find(h);
    if (!r) return;
    tree_.Restack(h, where == ZOrder::Top);
    if (r->parent)
        InvalidateRect(h);
    else if (where == ZOrder::Top)
        backend_->RaiseNative(r->native);
    router_.LayoutChanged();
}

// Does nothing for an unknown window or one already in that state. A hidden child's old area is
// repainted in its parent before visible changes, because afterwards it no longer counts as shown.
void Desktop::ShowWindow(Hwnd h, bool visible) {
    WindowRec* r = tree_.Find(h);
    if (!r || r->visible == visible) return;
    if (!visible && r->parent && tree_.IsShownOnScreen(h)) InvalidateRect(r->parent, r->rect);
    r->visible = visible;
    a11y::WindowChanged(h, visible ? a11y::Change::Shown : a11y::Change::Hidden);
    SendMessage(h, WM_SHOWWINDOW, visible ? 1 : 0, 0);
    if (!r->alive) return;
    const bool first_show = visible && !r->parent && !r->shown_once;
    if (first_show) {
        r->shown_once = true;
        // Not painted here: showing activates the window, and its frame repaints whole for that.
        // A hidden window composes nothing, so all of it is still dirty for the loop's next pass.
        if (std::exchange(r->center_when_shown, false)) CenterWindow(h, r->center_on_screen);
    }
    router_.LayoutChanged();
    if (visible) {
        if (!first_show) InvalidateRect(h);
        if (!r->parent) {
            // A window made hidden gets its native window here.
            MakeNative(*r);
            backend_->ShowNative(r->native, true);
            if (!r->tooltip) SetActiveWindow(h);
        }
        return;
    }
    focus_.Hiding(h);
    router_.Blocked(h);
    // The focus and router updates may destroy the window; the native window is then left alone.
    if (!r->alive || r->parent) return;
    backend_->ShowNative(r->native, false);
    focus_.TopHidden(h);
}

bool Desktop::IsVisible(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    return r && r->visible;
}

bool Desktop::IsShownOnScreen(Hwnd h) const { return tree_.IsShownOnScreen(h); }

// On disabling, focus and input routing let go of the window before WM_ENABLE is sent.
void Desktop::EnableWindow(Hwnd h, bool enabled) {
    WindowRec* r = tree_.Find(h);
    if (!r || r->enabled == enabled) return;
    r->enabled = enabled;
    a11y::WindowChanged(h, a11y::Change::Enabled);
    if (!enabled) {
        focus_.Disabled(h);
        router_.Blocked(h);
    }
    router_.LayoutChanged();
    SendMessage(h, WM_ENABLE, enabled ? 1 : 0, 0);
}

bool Desktop::IsEnabled(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    return r && r->enabled;
}

bool Desktop::IsEnabledForInput(Hwnd h) const { return tree_.IsEnabledForInput(h); }

// There is no equality check, so setting the same region still repaints. nullopt removes the
// shape, and TopAt then hit-tests the whole rectangle.
void Desktop::SetWindowRgn(Hwnd h, std::optional<gfx::Region> region) {
    WindowRec* r = tree_.Find(h);
    if (!r) return;
    if (r->parent && tree_.IsShownOnScreen(h)) InvalidateRect(r->parent, r->rect);
    r->region = std::move(region);
    InvalidateRect(h);
    router_.LayoutChanged();
}

std::optional<gfx::Region> Desktop::GetWindowRgn(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    return r ? r->region : std::nullopt;
}

void Desktop::SetTransparent(Hwnd h, bool transparent) {
    WindowRec* r = tree_.Find(h);
    if (!r || r->transparent == transparent) return;
    r->transparent = transparent;
    // The parent is repainted whether or not the window is shown.
    if (r->parent) InvalidateRect(r->parent, r->rect);
    InvalidateRect(h);
}

bool Desktop::IsTransparent(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    return r && r->transparent;
}

void Desktop::SetBackground(Hwnd h, std::uint32_t color) {
    WindowRec* r = tree_.Find(h);
    if (!r || r->background == color) return;
    r->background = color;
    // The kept picture is dropped so it is drawn again with the new colour.
    compositor_.DropKeptPicture(h);
    InvalidateRect(h);
}

std::uint32_t Desktop::GetBackground(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    return r ? r->background : 0;
}

void Desktop::SetWindowCursor(Hwnd h, const Cursor& cursor) {
    WindowRec* r = tree_.Find(h);
    if (!r) return;
    r->cursor = cursor;
    // Passed on even when the cursor is unchanged.
    router_.WindowCursorChanged(h, cursor);
}

void Desktop::SetWindowText(Hwnd h, const std::string& utf8) {
    WindowRec* r = tree_.Find(h);
    if (!r) return;
    r->text = utf8;
    a11y::WindowChanged(h, a11y::Change::Text);
    // Only a top-level window has a native title.
    if (!r->parent) backend_->SetNativeTitle(r->native, utf8);
}

std::string Desktop::GetWindowText(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    return r ? r->text : std::string{};
}

void Desktop::SetPersistent(Hwnd h, bool persistent) {
    WindowRec* r = tree_.Find(h);
    if (!r || r->persistent == persistent) return;
    r->persistent = persistent;
    // Dropped on both switching on and switching off, and the window is then redrawn.
    compositor_.DropKeptPicture(h);
    InvalidateRect(h);
}

bool Desktop::IsPersistent(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    return r && r->persistent;
}

}  // namespace kes::ui
