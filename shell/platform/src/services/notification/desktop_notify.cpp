/*
 * Sends one Notify call to the desktop's notification server and waits for the answer. It first
 * connects to the session bus, then builds the arguments and makes the call, and a failure at
 * either step becomes an Error carrying GLib's message. The strings must be valid UTF-8, as
 * GVariant requires.
 */
#include "services/notification/desktop_notify.hpp"

#include <gio/gio.h>

#include <memory>

namespace platform::services {

Result<void> show_desktop_notification(const DesktopNotification& note) {
    GError* raw = nullptr;
    std::unique_ptr<GDBusConnection, decltype(&g_object_unref)> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw),
                                                                     &g_object_unref);
    if (!bus) {
        const std::string why = raw ? raw->message : "no session bus";
        if (raw) g_error_free(raw);
        return Error{"cannot show the notification: " + why};
    }
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // The 0u asks for a new notification rather than replacing one, and -1 leaves the display time
    // to the server. g_variant_new ends both empty builders, and the call takes over the floating
    // tuple, so neither needs freeing here.
    GVariant* reply = g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        "Notify",
        g_variant_new("(susssasa{sv}i)", note.app_name.c_str(), 0u, note.icon.c_str(), note.title.c_str(),
                      note.body.c_str(), &actions, &hints, -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &raw);
    if (!reply) {
        const std::string why = raw ? raw->message : "no answer";
        if (raw) g_error_free(raw);
        return Error{"cannot show the notification: " + why};
    }
    // The reply holds the notification's id, which is not kept.
    g_variant_unref(reply);
    return ok();
}

}  // namespace platform::services
