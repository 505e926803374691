/*
 * Opens URIs through GIO's default handlers and shows files through the file manager's D-Bus
 * interface. Revealing an item tries D-Bus first and falls back to opening the parent folder by
 * the same route as any URI. GLib results are held by unique_ptr with small deleters, so early
 * returns release them.
 */
#include "services/opener/desktop_open.hpp"

#include <gio/gio.h>

#include <memory>

namespace platform::services {
namespace {

struct GErrorFree {
    void operator()(GError* e) const { g_error_free(e); }
};
struct GObjectUnref {
    void operator()(gpointer o) const { g_object_unref(o); }
};
struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};

std::string file_uri(const std::filesystem::path& path) {
    std::unique_ptr<GFile, GObjectUnref> file(g_file_new_for_path(path.c_str()));
    std::unique_ptr<char, GFree> uri(g_file_get_uri(file.get()));
    return uri ? uri.get() : std::string();
}

}  // namespace

Result<void> open_with_default_handler(const std::string& uri) {
    GError* raw = nullptr;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw)) return ok();
    std::unique_ptr<GError, GErrorFree> error(raw);
    return Error{"cannot open " + uri + ": " + (error ? error->message : "no handler")};
}

Result<void> reveal_in_file_manager(const std::filesystem::path& item) {
    GError* raw = nullptr;
    std::unique_ptr<GDBusConnection, GObjectUnref> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
    // Takes over a connection error so that it is freed; it is not reported, because the fallback
    // below still has a chance.
    std::unique_ptr<GError, GErrorFree> bus_error(raw);
    if (bus) {
        const std::string uri = file_uri(item);
        const gchar* uris[] = {uri.c_str(), nullptr};
        raw = nullptr;
        // "^as" reads the null-terminated array as a string list, and the empty string after it is
        // the startup id. The call waits at most 5000 ms.
        GVariant* reply = g_dbus_connection_call_sync(
            bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
            "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &raw);
        // A failed call is dropped too, so a caller sees only the error of the fallback.
        std::unique_ptr<GError, GErrorFree> call_error(raw);
        if (reply) {
            g_variant_unref(reply);
            return ok();
        }
    }
    // No file manager service: at least open the folder that holds the item.
    return open_with_default_handler(file_uri(item.parent_path()));
}

}  // namespace platform::services
