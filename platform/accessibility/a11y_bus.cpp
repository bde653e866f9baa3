// Asking the desktop whether its accessibility is on, the way the desktop's toolkits ask: the
// environment first, then the org.a11y.Status properties of the accessibility bus launcher.
#include <dbus/dbus.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/accessibility/atk_bridge.h"
#include "platform/ui/desktop.h"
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

// Asks the launcher for its switches; false when it does not answer.
bool AskLauncher(DBusConnection* bus) {
    DBusError error;
    dbus_error_init(&error);
    bool on = false;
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
    dbus_error_free(&error);
    return on;
}

}  // namespace

std::unique_ptr<AccessibilitySwitch> AccessibilitySwitch::Ask() {
    std::unique_ptr<AccessibilitySwitch> s(new AccessibilitySwitch);
    if (const char* no = std::getenv("NO_AT_BRIDGE"); no && std::strcmp(no, "1") == 0) return s;
    if (const char* gnome = std::getenv("GNOME_ACCESSIBILITY"); gnome && *gnome) {
        s->on_ = std::strcmp(gnome, "0") != 0;
        return s;
    }
    const std::string address = ui::SessionBusAddress();
    if (address.empty()) return s;

    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
    if (bus && dbus_bus_register(bus, &error)) {
        // Heard before asking, so a switch turned between the two is not missed: the launcher's
        // switches changing, and the launcher starting.
        dbus_bus_add_match(bus,
                           "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
                           "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'",
                           nullptr);
        dbus_bus_add_match(bus,
                           "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                           "member='NameOwnerChanged',arg0='org.a11y.Bus'",
                           &error);
        s->on_ = AskLauncher(bus);
        if (!dbus_error_is_set(&error) && !s->on_) {
            s->bus_ = bus;
            bus = nullptr;
        }
    }
    if (bus) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
    dbus_error_free(&error);
    return s;
}

AccessibilitySwitch::~AccessibilitySwitch() {
    if (desktop_ && fd_ >= 0) desktop_->UnwatchReadable(fd_);
    if (auto* bus = static_cast<DBusConnection*>(bus_)) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
}

void AccessibilitySwitch::WatchForOn(ui::Desktop& desktop, std::function<void()> turned_on) {
    auto* bus = static_cast<DBusConnection*>(bus_);
    if (!bus || !dbus_connection_get_unix_fd(bus, &fd_)) return;
    desktop_ = &desktop;
    turned_on_ = std::move(turned_on);
    desktop.WatchReadable(fd_, [this] { Read(); });
    // What came while the program started.
    Read();
}

void AccessibilitySwitch::Read() {
    auto* bus = static_cast<DBusConnection*>(bus_);
    if (!bus || on_) return;
    if (!dbus_connection_read_write(bus, 0)) {
        // The session bus went away: nothing will turn accessibility on any more.
        desktop_->UnwatchReadable(fd_);
        fd_ = -1;
        return;
    }
    bool ask = false;
    while (DBusMessage* m = dbus_connection_pop_message(bus)) {
        // Either the switches changed or the launcher (re)started: its answer says which way.
        if (dbus_message_is_signal(m, "org.freedesktop.DBus.Properties", "PropertiesChanged") ||
            dbus_message_is_signal(m, "org.freedesktop.DBus", "NameOwnerChanged"))
            ask = true;
        dbus_message_unref(m);
    }
    if (!ask || !AskLauncher(bus)) return;
    on_ = true;
    desktop_->UnwatchReadable(fd_);
    fd_ = -1;
    // The bridge keeps a connection of its own.
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    bus_ = nullptr;
    desktop_->PostTask([turned_on = std::move(turned_on_)] { turned_on(); });
}

}  // namespace kes::a11y
