/*
 * Hands a window move to the window manager, as for a title-bar drag, through the EWMH
 * _NET_WM_MOVERESIZE request. WmSupports first checks that the manager lists that request among
 * those it supports. X11BeginMove answers false when the manager cannot be asked, leaving the move
 * to the caller.
 */
#include "platform/ui/x11_move.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kes::ui {

namespace {

// Whether the window manager lists `atom` among what it supports.
bool WmSupports(Display* dpy, Atom atom) {
    // True asks for the atom only if it already exists; 0 means no manager has published the list.
    const Atom supported = XInternAtom(dpy, "_NET_SUPPORTED", True);
    if (supported == 0) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads up to 4096 atoms of the root window's list in one request.
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                           &after, &data) != Success ||
        !data)
        return false;
    bool found = false;
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == atom;
    XFree(data);
    return found;
}

}  // namespace

bool X11BeginMove(SDL_Window* window, int root_x, int root_y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // False when there is no window or it is not on X11.
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* dpy = info.info.x11.display;
    const Atom move_resize = XInternAtom(dpy, "_NET_WM_MOVERESIZE", False);
    if (!WmSupports(dpy, move_resize)) return false;
    // The window manager needs the pointer our press grabbed.
    SDL_CaptureMouse(SDL_FALSE);
    // Both SDL's capture and the X pointer grab are released before the request goes out.
    XUngrabPointer(dpy, CurrentTime);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = info.info.x11.window;
    ev.xclient.message_type = move_resize;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = root_x;
    ev.xclient.data.l[1] = root_y;
    ev.xclient.data.l[2] = 8;  // _NET_WM_MOVERESIZE_MOVE
    ev.xclient.data.l[3] = Button1;
    ev.xclient.data.l[4] = 1;  // from an ordinary application
    // Sent to the root window with these masks, as EWMH asks for messages meant for the manager;
    // the flush sends it now rather than at the next SDL call.
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(dpy);
    return true;
}

}  // namespace kes::ui
