/*
 * Keeps every window's record in a table indexed by handle, with the parent and child lists and
 * the top-level z-order in tops_, and answers geometry questions by walking parent links. Add,
 * Remove, Restack and Reparent edit the lists. Every other method looks records up through Find,
 * and a removed window's slot is emptied, so a removed window drops out of every walk. Coordinates
 * nest: a child's rect is in its parent's pixels and a top-level rect in screen pixels, so each
 * conversion adds or subtracts one rect origin per level.
 */
#include "platform/ui/window_tree.h"

#include <algorithm>

namespace kes::ui {

WindowRec& WindowTree::Add(std::unique_ptr<WindowRec> rec) {
    // The table starts with an empty slot 0 and never shrinks, so the first window gets handle 1
    // and each later one the current size.
    const auto h = static_cast<Hwnd>(windows_.size());
    rec->hwnd = h;
    WindowRec& r = *rec;
    windows_.push_back(std::move(rec));
    // Find(0) is null, so a window with parent 0 joins tops_; pushing to the back puts it in front
    // of its siblings.
    if (WindowRec* p = Find(r.parent))
        p->children.push_back(h);
    else
        tops_.push_back(h);
    return r;
}

void WindowTree::Remove(Hwnd h) {
    if (!Find(h)) return;
    WindowRec& r = *windows_[h];
    if (WindowRec* p = Find(r.parent))
        std::erase(p->children, h);
    else
        std::erase(tops_, h);
    // Moving the record out leaves windows_[h] null, so Find(h) fails from now on while the record
    // lives in dead_ until Reap; the children's own records are not unlinked here.
    r.alive = false;
    dead_.push_back(std::move(windows_[h]));
}

void WindowTree::Restack(Hwnd h, bool to_top) {
    WindowRec* r = Find(h);
    if (!r) return;
    WindowRec* p = Find(r->parent);
    std::vector<Hwnd>& list = p ? p->children : tops_;
    // Erasing first keeps the handle from appearing twice; the back of the list is the front of
    // the z-order, so to_top appends.
    std::erase(list, h);
    if (to_top)
        list.push_back(h);
    else
        list.insert(list.begin(), h);
}

bool WindowTree::Reparent(Hwnd h, Hwnd new_parent) {
    WindowRec* r = Find(h);
    WindowRec* np = Find(new_parent);
    // Fails for a top-level window, and when h lies on new_parent's ancestor chain, that is when
    // new_parent is h or one of its descendants.
    if (!r || !np || r->parent == 0 || IsSelfOrAncestor(h, new_parent)) return false;
    // Already in that parent: the z-order is left unchanged.
    if (r->parent == new_parent) return true;
    if (WindowRec* op = Find(r->parent)) std::erase(op->children, h);
    r->parent = new_parent;
    // The moved window becomes the front-most child; its rect is kept as it was and is now read in
    // the new parent's pixels.
    np->children.push_back(h);
    return true;
}

std::vector<Hwnd> WindowTree::OwnedBy(Hwnd owner) const {
    std::vector<Hwnd> out;
    for (Hwnd t : tops_)
        if (const WindowRec* o = Find(t); o && o->owner == owner) out.push_back(t);
    return out;
}

Hwnd WindowTree::TopLevelOf(Hwnd h) const {
    const WindowRec* r = Find(h);
    while (r && r->parent) r = Find(r->parent);
    return r ? r->hwnd : 0;
}

bool WindowTree::IsSelfOrAncestor(Hwnd ancestor, Hwnd h) const {
    for (const WindowRec* r = Find(h); r; r = Find(r->parent))
        if (r->hwnd == ancestor) return true;
    return false;
}

bool WindowTree::IsShownOnScreen(Hwnd h) const {
    const WindowRec* r = Find(h);
    if (!r) return false;
    for (; r; r = Find(r->parent))
        if (!r->visible || r->minimized) return false;
    return true;
}

bool WindowTree::IsEnabledForInput(Hwnd h) const {
    const WindowRec* r = Find(h);
    if (!r) return false;
    for (; r; r = Find(r->parent))
        if (!r->enabled) return false;
    return true;
}

gfx::Point WindowTree::ClientToScreen(Hwnd h, gfx::Point p) const {
    // Adds each origin up to and including the top-level one, whose rect is in screen pixels:
    // client (3,4) in a child at (10,20) of a top-level at (100,50) gives (113,74).
    for (const WindowRec* r = Find(h); r; r = Find(r->parent)) p = p.translated(r->rect.x, r->rect.y);
    return p;
}

Hwnd WindowTree::TopAt(gfx::Point screen) const {
    // Pass 0 looks only at topmost windows and pass 1 only at the others, so a topmost window wins
    // even when an ordinary one is later in tops_.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = tops_.rbegin(); it != tops_.rend(); ++it) {
            const WindowRec* t = Find(*it);
            if (!t || !t->visible || t->minimized || t->topmost != (pass == 0)) continue;
            if (!t->rect.contains(screen)) continue;
            const gfx::Point q{screen.x - t->rect.x, screen.y - t->rect.y};
            // The region is in the window's own pixels, so the point is tested after moving it
            // there; a point outside the region falls through to the window behind.
            if (t->region && !t->region->contains(q)) continue;
            return t->hwnd;
        }
    }
    return 0;
}

namespace {

// The deepest window under `p` (in r's pixels) that takes input, r itself when none of its children does.
Hwnd DeepHit(const WindowTree& tree, const WindowRec* r, gfx::Point p) {
    // Children are walked from the back, front-most first; a hidden or disabled child is skipped,
    // so the point may land on a sibling behind it or on r itself.
    for (auto it = r->children.rbegin(); it != r->children.rend(); ++it) {
        const WindowRec* c = tree.Find(*it);
        if (!c || !c->visible || !c->enabled || !c->rect.contains(p)) continue;
        const gfx::Point q{p.x - c->rect.x, p.y - c->rect.y};
        if (c->region && !c->region->contains(q)) continue;
        return DeepHit(tree, c, q);
    }
    return r->hwnd;
}

}  // namespace

Hwnd WindowTree::ChildAt(Hwnd parent, gfx::Point client) const {
    const WindowRec* r = Find(parent);
    // Tests the parent's own box from (0,0); the parent's own visible and enabled flags are not
    // checked here.
    if (!r || !gfx::Rect{0, 0, r->rect.width, r->rect.height}.contains(client)) return 0;
    if (r->region && !r->region->contains(client)) return 0;
    return DeepHit(*this, r, client);
}

Hwnd WindowTree::InputTargetAt(Hwnd top, gfx::Point screen) const {
    const WindowRec* t = Find(top);
    // A disabled top-level window blocks input to its whole tree; otherwise the screen point is
    // moved into the top-level's pixels.
    if (!t || !t->enabled) return 0;
    return ChildAt(top, {screen.x - t->rect.x, screen.y - t->rect.y});
}

Hwnd WindowTree::TopOfNative(NativeId id) const {
    // 0 is the id of a window with no native window yet, so it must match nothing.
    if (id == 0) return 0;
    for (Hwnd t : tops_)
        if (const WindowRec* r = Find(t); r && r->native == id) return t;
    return 0;
}

gfx::Region WindowTree::VisibleShape(Hwnd h) const {
    const WindowRec* r = Find(h);
    if (!r) return {};
    gfx::Point origin;
    // The sum stops before the top-level window, so origin is h's position in top-level pixels.
    for (const WindowRec* w = r; w->parent; w = Find(w->parent)) origin = origin.translated(w->rect.x, w->rect.y);
    gfx::Region shape(gfx::Rect{origin.x, origin.y, r->rect.width, r->rect.height});
    if (r->region) shape = shape.intersected(r->region->translated(origin.x, origin.y));
    gfx::Point o = origin;
    // Each step moves o to the next ancestor's origin and clips to that ancestor's box and region,
    // the top-level's included: a 50x50 child at (10,10) of a 30x30 parent at (5,5) starts as
    // (15,15,50,50) and is cut to (15,15,20,20).
    for (const WindowRec* w = r; w->parent;) {
        o = o.translated(-w->rect.x, -w->rect.y);
        w = Find(w->parent);
        shape = shape.intersected(gfx::Rect{o.x, o.y, w->rect.width, w->rect.height});
        if (w->region) shape = shape.intersected(w->region->translated(o.x, o.y));
    }
    return shape;
}

}  // namespace kes::ui
