/*
 * Talks to an EWMH window manager over the display SDL opened for a window: marking a dialog
 * modal, reading the server's current time, waiting until a closed window no longer stands as
 * active, and asking for activation stamped with a time. Each public call gets the display and X
 * window through X11Of first and does nothing, or returns 0, off X11. X11ServerTime yields a
 * server time of the kind X11Activate sends. WindowExists shares the g_bad_window flag with its
 * error handler.
 */
#include "platform/ui/x11_wm.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace kes::ui {

namespace {

bool X11Of(SDL_Window* window, Display*& dpy, Window& w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    dpy = info.info.x11.display;
    w = info.info.x11.window;
    return true;
}

struct PropertyOf {
    Window window;
    Atom atom;
};

// Predicate for XCheckIfEvent: only a PropertyNotify for that window and atom matches; arg points
// at a PropertyOf.
Bool IsPropertyNote(Display*, XEvent* ev, XPointer arg) {
    const auto* want = reinterpret_cast<const PropertyOf*>(arg);
    return ev->type == PropertyNotify && ev->xproperty.window == want->window && ev->xproperty.atom == want->atom;
}

// Set by NoteBadWindow for any X error while it is installed.
bool g_bad_window = false;

// Returning 0 records the error instead of letting Xlib's default handler, which ends the program,
// run.
int NoteBadWindow(Display*, XErrorEvent*) {
    g_bad_window = true;
    return 0;
}

// The window the window manager names as active; 0 for none, or a manager that names none.
Window ActiveWindow(Display* dpy) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window out = 0;
    // Asks for one 32-bit item; Xlib hands format-32 data back as longs, the width of Window.
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        out = *reinterpret_cast<const Window*>(data);
    if (data) XFree(data);
    return out;
}

bool WindowExists(Display* dpy, Window w) {
    // The first sync drains earlier requests so their errors are not blamed on w; the second waits
    // for this query's reply or error before the old handler comes back.
    XSync(dpy, False);
    g_bad_window = false;
    const XErrorHandler before = XSetErrorHandler(NoteBadWindow);
    XWindowAttributes attr{};
    const bool answered = XGetWindowAttributes(dpy, w, &attr) != 0;
    XSync(dpy, False);
    XSetErrorHandler(before);
    return answered && !g_bad_window;
}

}  // namespace

void X11AwaitFocusMovedOn(SDL_Window* window, int timeout_ms) {
    Display* dpy = nullptr;
    Window w = 0;
    if (!X11Of(window, dpy, w)) return;
    const Uint64 start = SDL_GetTicks64();
    // Loops only while a non-zero active window is gone, checking every 10 ms; an existing active
    // window, or none, ends the wait at once.
    for (Window active = ActiveWindow(dpy); active != 0 && !WindowExists(dpy, active); active = ActiveWindow(dpy)) {
        if (SDL_GetTicks64() - start > static_cast<Uint64>(timeout_ms)) return;
        SDL_Delay(10);
    }
}

void X11MarkModal(SDL_Window* window) {
    Display* dpy = nullptr;
    Window w = 0;
    if (!X11Of(window, dpy, w)) return;
    // The window manager reads the state a window is mapped with from the property itself.
    const Atom modal = XInternAtom(dpy, "_NET_WM_STATE_MODAL", False);
    // PropModeAppend keeps the states already in the property.
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(&modal), 1);
    XFlush(dpy);
}

std::uint32_t X11ServerTime(SDL_Window* window) {
    Display* dpy = nullptr;
    Window w = 0;
    if (!X11Of(window, dpy, w)) return 0;
    // An empty append changes nothing but is stamped with the server's time.
    PropertyOf want{w, XInternAtom(dpy, "_KESTRANE_TIME", False)};
    XWindowAttributes attr{};
    XGetWindowAttributes(dpy, w, &attr);
    // Adds PropertyChangeMask to the mask the window already has, so the events SDL selected keep
    // coming.
    XSelectInput(dpy, w, attr.your_event_mask | PropertyChangeMask);
    XChangeProperty(dpy, w, want.atom, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XFlush(dpy);
    const Uint64 start = SDL_GetTicks64();
    XEvent ev{};
    // XCheckIfEvent takes only the matching event off the queue and leaves the rest for SDL; it
    // polls the connection 10 ms at a time and gives up with 0 after a second.
    while (!XCheckIfEvent(dpy, &ev, IsPropertyNote, reinterpret_cast<XPointer>(&want))) {
        if (SDL_GetTicks64() - start > 1000) return 0;
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, 10);
    }
    return static_cast<std::uint32_t>(ev.xproperty.time);
}

void X11Activate(SDL_Window* window, std::uint32_t time) {
    Display* dpy = nullptr;
    Window w = 0;
    if (!X11Of(window, dpy, w)) return;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 1;  // from an ordinary application
    ev.xclient.data.l[1] = static_cast<long>(time);
    // Names no currently active window of this program's own.
    ev.xclient.data.l[2] = 0;
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(dpy);
}

}  // namespace kes::ui
