/*
 * Keeps, in the order added, the pop-ups drawn inside an owner window, each given a fresh counter
 * value with kInlineBit set as its id. Over lists an owner's visible ones in that order, and At
 * scans them so the one added last wins a shared point. A pointer from Find lasts only until the
 * next Add or Remove, which can move the vector's elements.
 */
#include "platform/ui/inline_popups.h"

#include <algorithm>

namespace kes::ui {

NativeId InlinePopups::Add(NativeId owner, gfx::Rect bounds, bool visible) {
    Popup p;
    p.id = kInlineBit | next_++;
    p.owner = owner;
    p.bounds = bounds;
    p.visible = visible;
    popups_.push_back(std::move(p));
    return popups_.back().id;
}

InlinePopups::Popup* InlinePopups::Find(NativeId id) {
    for (Popup& p : popups_)
        if (p.id == id) return &p;
    return nullptr;
}

void InlinePopups::Remove(NativeId id) {
    std::erase_if(popups_, [id](const Popup& p) { return p.id == id; });
}

std::vector<const InlinePopups::Popup*> InlinePopups::Over(NativeId owner) const {
    std::vector<const Popup*> out;
    for (const Popup& p : popups_)
        if (p.owner == owner && p.visible) out.push_back(&p);
    return out;
}

NativeId InlinePopups::At(NativeId owner, gfx::Point screen) const {
    NativeId found = owner;
    for (const Popup* p : Over(owner))
        if (p->bounds.contains(screen)) found = p->id;
    return found;
}

gfx::Rect InlinePopups::FitInside(gfx::Rect bounds, gfx::Rect owner) {
    // With the owner at x 0, right 100: a bounds rectangle at x 80, width 30 moves to 70. If the
    // width were 150 it would go to 0, keeping its left edge visible.
    bounds.x = std::max(owner.x, std::min(bounds.x, owner.right() - bounds.width));
    bounds.y = std::max(owner.y, std::min(bounds.y, owner.bottom() - bounds.height));
    return bounds;
}

}  // namespace kes::ui
