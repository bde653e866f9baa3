// Where this user's session bus is, when one runs.
#pragma once

#include <string>

namespace kes::ui {

// The session bus's address: DBUS_SESSION_BUS_ADDRESS, else the user bus at
// $XDG_RUNTIME_DIR/bus when that socket exists; empty when neither, so the caller never has
// libdbus launch a bus itself.
std::string SessionBusAddress();

}  // namespace kes::ui
