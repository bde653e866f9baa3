// Composition and painting: what is dirty in each top-level window, painting it through the
// windows' WM_PAINT into the top-level window's picture and presenting that, the kept pictures
// of persistent windows, and frozen windows (WM_SETREDRAW off). Not for use outside platform/ui.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/ui/backend.h"
#include "platform/ui/message.h"

namespace kes::gfx {
class Canvas;
}

namespace kes::ui {

class Messenger;
class WindowTree;

class Compositor {
public:
    Compositor(Messenger& messenger, WindowTree& tree, Backend& backend)
        : messenger_(messenger), tree_(tree), backend_(backend) {}

    // A top-level window has a new size (or is new): its picture is made anew, all of it dirty.
    void Resized(Hwnd top);
    // A window is gone: its pictures go when its record does (Reap).
    void Forget(Hwnd h);
    void Reap();

    // Marks part of a window (window pixels; nullopt: all of it) for painting.
    void Invalidate(Hwnd h, std::optional<gfx::Rect> rect = std::nullopt);
    // Repaints what is dirty in one top-level window and, when asked, presents it.
    void Compose(Hwnd top, bool present);
    // Composes every shown top-level window.
    void ComposeAll();
    // The top-level window's picture, brought up to date first.
    const gfx::Surface& Picture(Hwnd top);
    // The desktop lost what it showed of a window: present it again, or repaint it.
    void Expose(Hwnd top);

    // Freezes (false) or thaws (true) what a window shows.
    void SetRedraw(Hwnd h, bool redraw);
    bool IsRedrawOn(Hwnd h) const { return !frozen_.contains(h); }
    // A persistent window's kept picture must be painted again (new size, background, kind).
    void DropKeptPicture(Hwnd h);
    void DrawOn(Hwnd h, const std::function<void(gfx::Canvas&)>& draw);
    const gfx::Surface* KeptPicture(Hwnd h) const;

private:
    struct Top {
        gfx::Surface composed;         // at the backend's scale
        std::vector<gfx::Rect> dirty;  // top-level pixels
    };
    struct Frozen {
        gfx::Surface picture;  // what the window showed, in top-level pixels
        gfx::Rect area;
    };
    friend struct Composer;
    // Makes sure a persistent window's kept picture exists and has been painted once.
    gfx::Surface* PrepareKept(Hwnd h);

    Messenger& messenger_;
    WindowTree& tree_;
    Backend& backend_;
    std::map<Hwnd, Top> tops_;
    struct Kept {
        gfx::Surface picture;
        bool ready = false;
    };
    std::map<Hwnd, Kept> kept_;
    std::map<Hwnd, Frozen> frozen_;
    int scale_ = 1;  // the backend's scale when a window was last composed
    std::vector<Hwnd> forgotten_;
};

}  // namespace kes::ui
