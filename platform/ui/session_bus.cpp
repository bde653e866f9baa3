/*
 * Finds the session bus address from the environment or the per-user socket, never starting a bus.
 */
#include "platform/ui/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>

namespace kes::ui {

std::string SessionBusAddress() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return {};
    const std::string path = std::string(runtime) + "/bus";
    struct stat st {};
    // A missing path, or something there that is not a socket, means no bus.
    if (::stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
    return "unix:path=" + path;
}

}  // namespace kes::ui
