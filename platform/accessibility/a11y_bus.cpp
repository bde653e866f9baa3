// Asking the desktop whether its accessibility is on, the way the desktop's toolkits ask: the
// environment first, then the org.a11y.Status properties of the accessibility bus launcher.
#include <dbus/dbus.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/accessibility/atk_bridge.h"
#include "platform/ui/session_bus.h"

namespace kes::a11y {

namespace {

// Reads the booleans IsEnabled and ScreenReaderEnabled from a GetAll reply.
bool AnyEnabled(DBusMessage* reply) {
    DBusMessageIter it;
    DBusMessageIter dict;
    if (!dbus_message_iter_init(reply, &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_ARRAY) return false;
    bool on = false;
    for (dbus_message_iter_recurse(&it, &dict); dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&dict)) {
        DBusMessageIter entry;
        DBusMessageIter variant;
        const char* name = nullptr;
        dbus_message_iter_recurse(&dict, &entry);
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
        dbus_message_iter_get_basic(&entry, &name);
        dbus_message_iter_next(&entry);
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT) continue;
        dbus_message_iter_recurse(&entry, &variant);
        if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_BOOLEAN) continue;
        dbus_bool_t value = FALSE;
        dbus_message_iter_get_basic(&variant, &value);
        if (value && (std::strcmp(name, "IsEnabled") == 0 || std::strcmp(name, "ScreenReaderEnabled") == 0)) on = true;
    }
    return on;
}

}  // namespace

bool DesktopAccessibilityOn() {
    if (const char* no = std::getenv("NO_AT_BRIDGE"); no && std::strcmp(no, "1") == 0) return false;
    if (const char* gnome = std::getenv("GNOME_ACCESSIBILITY"); gnome && *gnome) return std::strcmp(gnome, "0") != 0;
    const std::string address = ui::SessionBusAddress();
    if (address.empty()) return false;

    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
    bool on = false;
    if (bus && dbus_bus_register(bus, &error)) {
        DBusMessage* call =
            dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "GetAll");
        const char* interface = "org.a11y.Status";
        if (call && dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID)) {
            // A desktop without the launcher answers at once instead of starting it.
            dbus_message_set_auto_start(call, FALSE);
            if (DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, 1000, &error)) {
                on = AnyEnabled(reply);
                dbus_message_unref(reply);
            }
        }
        if (call) dbus_message_unref(call);
    }
    if (bus) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
    dbus_error_free(&error);
    return on;
}

}  // namespace kes::a11y
