#include "platform/ui/compositor.h"

#include <algorithm>

#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/ui/messenger.h"
#include "platform/ui/window_tree.h"

namespace kes::ui {

namespace {

// Beyond this many separate dirty rectangles a window is recomposed as one.
constexpr std::size_t kMaxDirtyRects = 16;

void AddDirty(std::vector<gfx::Rect>& dirty, gfx::Rect r) {
    if (r.is_empty()) return;
    // Merge with what it overlaps until nothing overlaps any more.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = dirty.begin(); it != dirty.end(); ++it) {
            if (it->contains(r)) return;
            if (it->intersects(r)) {
                r = r.united(*it);
                dirty.erase(it);
                merged = true;
                break;
            }
        }
    }
    dirty.push_back(r);
    if (dirty.size() > kMaxDirtyRects) {
        gfx::Rect all;
        for (const gfx::Rect& d : dirty) all = all.united(d);
        dirty.assign(1, all);
    }
}

void FillBackground(gfx::Canvas& canvas, const WindowRec& r) {
    canvas.fill_rect({0, 0, r.rect.width, r.rect.height}, gfx::resolve_color(r.background));
}

gfx::Rect Scaled(gfx::Rect r, int s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

}  // namespace

void Compositor::Resized(Hwnd top) {
    const WindowRec* r = tree_.Find(top);
    if (!r) return;
    Top& t = tops_[top];
    // At the scale last painted at: asking the backend would wait for a display still opening.
    t.composed = gfx::Surface::scaled(r->rect.width, r->rect.height, scale_);
    t.dirty.assign(1, t.composed.design_rect());
}

void Compositor::Forget(Hwnd h) {
    // A paint of this window may be under way further up the stack: its pictures go with the
    // window's record, once nothing can be drawing into them.
    forgotten_.push_back(h);
}

void Compositor::Reap() {
    for (Hwnd h : forgotten_) {
        tops_.erase(h);
        kept_.erase(h);
        frozen_.erase(h);
    }
    forgotten_.clear();
}

void Compositor::Invalidate(Hwnd h, std::optional<gfx::Rect> rect) {
    const WindowRec* r = tree_.Find(h);
    if (!r) return;
    gfx::Rect area = rect ? rect->intersected({0, 0, r->rect.width, r->rect.height})
                          : gfx::Rect{0, 0, r->rect.width, r->rect.height};
    // Walk up to the top-level window, clipping by each ancestor.
    for (const WindowRec* w = r; w->parent; w = tree_.Find(w->parent)) {
        if (!w->visible) return;
        area = area.translated(w->rect.x, w->rect.y);
        const WindowRec* p = tree_.Find(w->parent);
        area = area.intersected({0, 0, p->rect.width, p->rect.height});
        if (area.is_empty()) return;
    }
    auto it = tops_.find(tree_.TopLevelOf(h));
    if (it == tops_.end()) return;
    AddDirty(it->second.dirty, area.intersected(it->second.composed.design_rect()));
}

gfx::Surface* Compositor::PrepareKept(Hwnd h) {
    const WindowRec* r = tree_.Find(h);
    if (!r) return nullptr;
    Kept& k = kept_[h];
    // One made before the scale was known stays: what was drawn on it outside a paint would be lost.
    if (k.ready && k.picture.design_size() == r->rect.size()) return &k.picture;
    k.picture = gfx::Surface::scaled(r->rect.width, r->rect.height, scale_);
    k.ready = true;
    gfx::Canvas canvas(k.picture);
    FillBackground(canvas, *r);
    PaintRequest req{canvas, k.picture.design_rect()};
    messenger_.SendMessage(h, WM_PAINT, reinterpret_cast<WParam>(&req), 0);
    return r->alive ? &k.picture : nullptr;
}

void Compositor::DropKeptPicture(Hwnd h) {
    if (auto it = kept_.find(h); it != kept_.end()) it->second.ready = false;
}

void Compositor::DrawOn(Hwnd h, const std::function<void(gfx::Canvas&)>& draw) {
    const WindowRec* r = tree_.Find(h);
    if (!r || !r->persistent) return;
    gfx::Surface* picture = PrepareKept(h);
    if (!picture) return;
    gfx::Canvas canvas(*picture);
    draw(canvas);
    Invalidate(h);
}

const gfx::Surface* Compositor::KeptPicture(Hwnd h) const {
    const WindowRec* r = tree_.Find(h);
    auto it = kept_.find(h);
    return r && r->persistent && it != kept_.end() && it->second.ready ? &it->second.picture : nullptr;
}

void Compositor::SetRedraw(Hwnd h, bool redraw) {
    if (!tree_.Find(h) || IsRedrawOn(h) == redraw) return;
    if (!redraw) {
        // Bring the picture up to date, then keep what the window shows now.
        const Hwnd top = tree_.TopLevelOf(h);
        const gfx::Surface& composed = Picture(top);
        if (!tree_.Find(h)) return;
        const gfx::Rect area = tree_.VisibleShape(h).bounds();
        Frozen& f = frozen_[h];
        f.area = area;
        f.picture = gfx::Surface::scaled(area.width, area.height, composed.scale());
        f.picture.copy_from(composed, Scaled(area, composed.scale()), {0, 0});
    } else {
        frozen_.erase(h);
        Invalidate(h);
    }
}

// Paints one top-level window's dirty part into its picture.
struct Composer {
    Compositor& c;
    gfx::Surface& target;

    // Paints window h and its children over `clip` (top-level pixels), `origin` being h's
    // top-left corner there.
    void paint(Hwnd h, gfx::Point origin, const gfx::Region& clip) {
        const WindowRec* r = c.tree_.Find(h);
        if (!r || !r->visible) return;
        const gfx::Rect box{origin.x, origin.y, r->rect.width, r->rect.height};
        // Most windows lie outside a compute's few dirty fields: a rectangle test spares them
        // the region arithmetic.
        if (!clip.intersects(box)) return;
        gfx::Region area = clip.intersected(box);
        if (r->region) area = area.intersected(r->region->translated(origin.x, origin.y));
        if (area.is_empty()) return;
        if (r->persistent) {
            const gfx::Surface* picture = c.PrepareKept(h);
            if (!picture) return;
            gfx::Canvas canvas(target);
            canvas.clip_region(area);
            canvas.draw_bitmap(*picture, origin);
        } else {
            // What opaque children cover is theirs to draw.
            gfx::Region own = area;
            for (Hwnd k : r->children) {
                const WindowRec* cr = c.tree_.Find(k);
                if (!cr || !cr->visible || cr->transparent) continue;
                const gfx::Point co = origin.translated(cr->rect.x, cr->rect.y);
                const gfx::Rect child_box{co.x, co.y, cr->rect.width, cr->rect.height};
                if (!own.intersects(child_box)) continue;
                gfx::Region shape(child_box);
                if (cr->region) shape = shape.intersected(cr->region->translated(co.x, co.y));
                own = own.subtracted(shape);
                if (own.is_empty()) break;
            }
            if (!own.is_empty()) paint_own(*r, origin, own);
            if (!r->alive) return;
        }
        const std::vector<Hwnd> kids = r->children;
        for (Hwnd k : kids) {
            const WindowRec* cr = c.tree_.Find(k);
            if (!cr) continue;
            paint(k, origin.translated(cr->rect.x, cr->rect.y), area);
        }
    }

    // Fills and paints one window (not its children) within `area`.
    void paint_own(const WindowRec& r, gfx::Point origin, const gfx::Region& area) {
        gfx::Canvas canvas(target);
        canvas.clip_region(area);
        canvas.translate(origin.x, origin.y);
        if (!r.transparent) FillBackground(canvas, r);
        const gfx::Rect b = area.bounds();
        PaintRequest req{canvas, b.translated(-origin.x, -origin.y)};
        c.messenger_.SendMessage(r.hwnd, WM_PAINT, reinterpret_cast<WParam>(&req), 0);
    }

    // Puts frozen windows' kept pictures back over what was just recomposed.
    void restore_frozen(Hwnd h, const gfx::Rect& changed) {
        const WindowRec* r = c.tree_.Find(h);
        if (!r) return;
        if (auto it = c.frozen_.find(h); it != c.frozen_.end() && !it->second.picture.is_empty()) {
            const Compositor::Frozen& f = it->second;
            const gfx::Rect part = f.area.intersected(changed);
            const int s = f.picture.scale();
            // A picture kept at another scale is of no use; the window shows what it paints now.
            if (!part.is_empty() && s == target.scale())
                target.copy_from(f.picture, Scaled(part.translated(-f.area.x, -f.area.y), s),
                                 Scaled(part, s).location());
        }
        for (Hwnd k : r->children) restore_frozen(k, changed);
    }
};

void Compositor::Compose(Hwnd top, bool present) {
    const WindowRec* r = tree_.Find(top);
    auto it = tops_.find(top);
    // A hidden window paints nothing: what is dirty stays so until it is shown.
    if (!r || !r->visible || it == tops_.end()) return;
    Top& t = it->second;
    if (t.dirty.empty()) return;
    // Painting needs the display: its scale is known by now.
    scale_ = backend_.Scale();
    if (t.composed.design_size() != r->rect.size() || t.composed.scale() != scale_) {
        t.composed = gfx::Surface::scaled(r->rect.width, r->rect.height, scale_);
        t.dirty.assign(1, t.composed.design_rect());
    }
    std::vector<gfx::Rect> dirty;
    dirty.swap(t.dirty);
    gfx::Rect changed;
    gfx::Region clip;
    for (const gfx::Rect& d : dirty) {
        clip = clip.united(d);
        changed = changed.united(d);
    }
    Composer composer{*this, t.composed};
    composer.paint(top, {0, 0}, clip);
    if (!frozen_.empty()) composer.restore_frozen(top, changed);
    if (present && r->alive && !r->minimized) backend_.Present(r->native, t.composed, changed);
}

void Compositor::ComposeAll() {
    const std::vector<Hwnd> tops = tree_.Tops();
    for (Hwnd t : tops)
        if (tree_.IsShownOnScreen(t)) Compose(t, true);
}

const gfx::Surface& Compositor::Picture(Hwnd top) {
    static const gfx::Surface empty;
    const WindowRec* r = tree_.Find(top);
    if (!r || r->parent) return empty;
    Compose(top, true);
    auto it = tops_.find(top);
    return it == tops_.end() ? empty : it->second.composed;
}

void Compositor::Expose(Hwnd top) {
    const WindowRec* r = tree_.Find(top);
    auto it = tops_.find(top);
    if (!r || it == tops_.end()) return;
    if (it->second.dirty.empty() && !it->second.composed.is_empty())
        backend_.Present(r->native, it->second.composed, it->second.composed.design_rect());
    else
        Invalidate(top);
}

}  // namespace kes::ui
