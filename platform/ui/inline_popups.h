// Tips and menus kept inside their owner's picture, for desktops that place no window where the
// program asks (Wayland): each is a native id of its own that the backend draws over its owner's
// surface and whose part of the owner's input it reports as its own. Not for use outside
// platform/ui.
#pragma once

#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend.h"

namespace kes::ui {

class InlinePopups {
public:
    struct Popup {
        NativeId id = 0;
        NativeId owner = 0;
        gfx::Rect bounds;  // screen pixels, inside the owner's
        bool visible = false;
        gfx::Surface picture;
    };

    // Ids far above any the display hands out.
    static bool IsInline(NativeId id) { return (id & kInlineBit) != 0; }

    NativeId Add(NativeId owner, gfx::Rect bounds, bool visible);
    Popup* Find(NativeId id);
    void Remove(NativeId id);
    // The owner's shown pop-ups, the last shown on top.
    std::vector<const Popup*> Over(NativeId owner) const;
    // The topmost shown pop-up of `owner` holding `screen`, else `owner` itself.
    NativeId At(NativeId owner, gfx::Point screen) const;
    bool empty() const { return popups_.empty(); }

    // `bounds` moved inside `owner` (screen pixels), kept whole where it fits.
    static gfx::Rect FitInside(gfx::Rect bounds, gfx::Rect owner);

private:
    static constexpr NativeId kInlineBit = 0x40000000u;
    std::vector<Popup> popups_;
    NativeId next_ = 1;
};

}  // namespace kes::ui
