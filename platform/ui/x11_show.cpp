#include "platform/ui/x11_show.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <X11/Xlib.h>
#include <poll.h>

namespace kes::ui {

namespace {

bool Mapped(Display* dpy, Window w) {
    XWindowAttributes attr{};
    return XGetWindowAttributes(dpy, w, &attr) && attr.map_state != IsUnmapped;
}

}  // namespace

bool X11MapWithin(SDL_Window* window, int timeout_ms) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* dpy = info.info.x11.display;
    const Window w = info.info.x11.window;
    constexpr int kAskAgainMs = 250;
    const Uint64 start = SDL_GetTicks64();
    Uint64 asked = 0;
    for (bool first = true; !Mapped(dpy, w); first = false) {
        const Uint64 waited = SDL_GetTicks64() - start;
        if (waited >= static_cast<Uint64>(timeout_ms)) return false;
        if (first || waited - asked >= kAskAgainMs) {
            asked = waited;
            XMapRaised(dpy, w);
            XFlush(dpy);
        }
        // Asleep until the server says something (the map, as a rule), for a few ms at most:
        // the window shows as soon as the desktop maps it.
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, 5);
    }
    return true;
}

}  // namespace kes::ui
