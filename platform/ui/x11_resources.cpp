#include "platform/ui/x11_resources.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>

namespace kes::ui {

double X11XftDpi() {
    // SDL keeps its connection to itself; a second one costs a round trip, once, at start.
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return 0;
    double dpi = 0;
    if (const char* resources = XResourceManagerString(dpy)) {
        XrmInitialize();
        if (XrmDatabase db = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
                dpi = std::strtod(value.addr, nullptr);
            XrmDestroyDatabase(db);
        }
    }
    XCloseDisplay(dpy);
    return dpi > 0 ? dpi : 0;
}

}  // namespace kes::ui
