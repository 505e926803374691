// A StatusNotifier watcher and host on the session bus, for the tray tests: it takes the
// watcher's name, reports each item that registers, and on request reads an item's properties and
// menu and calls its methods the way a panel does.
//   status_host_probe [--no-host]     (--no-host: say that no host is registered until "host")
// Standard output: one JSON object per line, its "type" says what ("ready", "item", "item-gone",
// "reply"). Standard input: one command per line:
//   props                     the item's properties
//   layout                    its menu's layout (GetLayout of the whole tree)
//   call METHOD X Y           Activate, SecondaryActivate or ContextMenu at (X, Y)
//   event ID                  a click on the menu entry ID
//   host                      a host registers now
#include <gio/gio.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

using Json = nlohmann::json;

namespace {

// GDBus checks incoming calls against this description before on_call runs, so the handler can
// rely on a single string argument for both methods. The three properties are answered by on_get.
constexpr const char* kWatcherXml = R"xml(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" name="service" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" name="service" direction="in"/></method>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
  </interface>
</node>)xml";

// State shared by the bus handlers and the input commands, all of which run on the main loop's
// thread, so there is no lock. One item is remembered at a time: a new registration replaces it,
// and an empty item_name means that none has registered yet.
struct Host {
    GDBusConnection* bus = nullptr;
    bool host = true;
    std::string item_name, item_path, item_entry;  // entry: as registered, for the property
    // Zero means that no name is being watched.
    guint item_watch = 0;
};

Host host;

void print(const Json& j) {
    // endl flushes each line. On a pipe the output would otherwise sit in the buffer while the
    // reader waits for it.
    std::cout << j.dump() << std::endl;
}

// Turns a bus value into JSON by recursion, without taking over the caller's reference. The order
// of the tests matters: byte strings and dictionaries are containers too, so they must be caught
// before the general container case.
Json to_json(GVariant* v) {
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN)) return static_cast<bool>(g_variant_get_boolean(v));
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32)) return g_variant_get_int32(v);
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) return g_variant_get_uint32(v);
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_STRING) || g_variant_is_of_type(v, G_VARIANT_TYPE_OBJECT_PATH))
        return g_variant_get_string(v, nullptr);
    // The wrapper is dropped, so a property shows up as its plain value and not as a nested box.
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(v);
        Json j = to_json(inner);
        g_variant_unref(inner);
        return j;
    }
    // Each byte becomes two digits, high half first: 31 gives digits[1] and digits[15], so "1f".
    // The array belongs to v and is not freed here.
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_BYTESTRING)) {  // ay: hex
        gsize n = 0;
        const auto* bytes = static_cast<const guint8*>(g_variant_get_fixed_array(v, &n, 1));
        std::string hex;
        static constexpr char digits[] = "0123456789abcdef";
        for (gsize i = 0; i < n; ++i) {
            hex += digits[bytes[i] >> 4];
            hex += digits[bytes[i] & 15];
        }
        return hex;
    }
    // Keys are read as strings, which fits the a{sv} maps that properties and menu entries use.
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_DICTIONARY)) {
        Json j = Json::object();
        GVariantIter it;
        g_variant_iter_init(&it, v);
        GVariant* entry = nullptr;
        // The iterator and both child getters hand out new references, so all three are released
        // in each round.
        while ((entry = g_variant_iter_next_value(&it))) {
            GVariant* key = g_variant_get_child_value(entry, 0);
            GVariant* value = g_variant_get_child_value(entry, 1);
            j[g_variant_get_string(key, nullptr)] = to_json(value);
            g_variant_unref(key);
            g_variant_unref(value);
            g_variant_unref(entry);
        }
        return j;
    }
    // Tuples and other arrays both become JSON arrays. A layout of revision 7 with an empty root,
    // (7, (0, {}, [])), comes out as [7,[0,{},[]]].
    if (g_variant_is_container(v)) {
        Json j = Json::array();
        GVariantIter it;
        g_variant_iter_init(&it, v);
        GVariant* child = nullptr;
        while ((child = g_variant_iter_next_value(&it))) {
            j.push_back(to_json(child));
            g_variant_unref(child);
        }
        return j;
    }
    // Remaining types are given as text with their type, for example "int64 5".
    gchar* text = g_variant_print(v, TRUE);
    Json j = std::string(text);
    g_free(text);
    return j;
}

// Value and error are only read here; the caller releases them.
void reply(const std::string& cmd, GVariant* value, GError* error) {
    Json j{{"type", "reply"}, {"cmd", cmd}, {"ok", error == nullptr}};
    if (error) j["error"] = error->message;
    if (value) j["value"] = to_json(value);
    print(j);
}

// Starts the call and returns at once; the reply line is printed later from the main loop. Replies
// can therefore come in another order than their commands, and cmd is echoed to tell them apart.
// The args are used up on both paths.
void call_item(const std::string& cmd, const char* path, const char* interface, const char* method, GVariant* args) {
    if (host.item_name.empty()) {
        print({{"type", "reply"}, {"cmd", cmd}, {"ok", false}, {"error", "no item"}});
        // New variants start with a floating reference that the bus call would have taken. No call
        // is made here, so it is claimed and then dropped to free the value.
        if (args) g_variant_unref(g_variant_ref_sink(args));
        return;
    }
    // The strings are copied into the message before this returns, so callers may pass pointers
    // into their locals. An item that does not answer within 10000 ms yields an error reply.
    g_dbus_connection_call(host.bus, host.item_name.c_str(), path, interface, method, args, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, 10000, nullptr,
                           [](GObject* source, GAsyncResult* result, gpointer data) {
                               // The callback owns the heap copy of cmd made for this call; the
                               // unique_ptr frees it when the callback ends.
                               std::unique_ptr<std::string> cmd(static_cast<std::string*>(data));
                               GError* error = nullptr;
                               GVariant* value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
                               reply(*cmd, value, error);
                               if (value) g_variant_unref(value);
                               if (error) g_error_free(error);
                           },
                           new std::string(cmd));
}

// Asks the item where its menu lives and waits for the answer, holding up the main loop for as
// long as 10 seconds. Callers check first that an item has registered.
std::string menu_path() {
    GError* error = nullptr;
    GVariant* v = g_dbus_connection_call_sync(host.bus, host.item_name.c_str(), host.item_path.c_str(),
                                              "org.freedesktop.DBus.Properties", "Get",
                                              g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Menu"),
                                              G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
    if (!v) {
        g_error_free(error);
        // The fallback lets the caller go on, so the command still ends in a reply line of its
        // own.
        return "/";
    }
    GVariant* inner = nullptr;
    // Get wraps the property in a variant inside a tuple; this unpacks both and gives a new
    // reference. The path is copied before that reference is dropped.
    g_variant_get(v, "(v)", &inner);
    std::string path = g_variant_get_string(inner, nullptr);
    g_variant_unref(inner);
    g_variant_unref(v);
    return path;
}

void command(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd == "props") {
        call_item(cmd, host.item_path.c_str(), "org.freedesktop.DBus.Properties", "GetAll",
                  g_variant_new("(s)", "org.kde.StatusNotifierItem"));
    } else if (cmd == "layout") {
        // With no item the lookup is skipped, and call_item answers "no item" without using the
        // path.
        const std::string path = host.item_name.empty() ? "/" : menu_path();
        // Parent 0 is the root, depth -1 means no limit, and the empty name list asks for all
        // properties.
        call_item(cmd, path.c_str(), "com.canonical.dbusmenu", "GetLayout",
                  g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
    } else if (cmd == "call") {
        std::string method;
        int x = 0, y = 0;
        in >> method >> x >> y;
        // The method is added to the echoed command, as in "call Activate". Coordinates left out
        // of the input line stay 0.
        call_item(cmd + " " + method, host.item_path.c_str(), "org.kde.StatusNotifierItem", method.c_str(),
                  g_variant_new("(ii)", x, y));
    } else if (cmd == "event") {
        int id = 0;
        in >> id;
        const std::string path = host.item_name.empty() ? "/" : menu_path();
        call_item(cmd, path.c_str(), "com.canonical.dbusmenu", "Event",
                  g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u));
    } else if (cmd == "host") {
        // The flag is set before the signal goes out, so an item that reads the property on
        // hearing it finds true.
        host.host = true;
        g_dbus_connection_emit_signal(host.bus, nullptr, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                      "StatusNotifierHostRegistered", nullptr, nullptr);
        print({{"type", "reply"}, {"cmd", cmd}, {"ok", true}});
    } else {
        print({{"type", "reply"}, {"cmd", cmd}, {"ok", false}, {"error", "unknown command"}});
    }
}

gboolean on_input(GIOChannel* channel, GIOCondition, gpointer) {
    gchar* line = nullptr;
    gsize length = 0;
    const GIOStatus status = g_io_channel_read_line(channel, &line, &length, nullptr, nullptr);
    // Closing the probe's input is the way to end it; the main loop has no other stop.
    if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR) std::exit(0);
    // A read can return without a full line, leaving the pointer null. Otherwise the line includes
    // its ending, which is stripped: "props\r\n" becomes "props".
    if (line) {
        std::string text(line);
        g_free(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (!text.empty()) command(text);
    }
    // Keeps the watch in place for the next command.
    return G_SOURCE_CONTINUE;
}

void on_call(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar* method, GVariant* args,
             GDBusMethodInvocation* call, gpointer) {
    const char* service = nullptr;
    // The "&s" format borrows the string from args, so it is not freed here.
    g_variant_get(args, "(&s)", &service);
    if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
        // A path names an object of the caller; anything else is a bus name with the usual path.
        const bool is_path = service[0] == '/';
        // From sender ":1.42", the service "/a/Item" gives that name and path. The service
        // "org.a.Item" gives the usual path and the entry "org.a.Item/StatusNotifierItem".
        host.item_name = is_path ? sender : service;
        host.item_path = is_path ? service : "/StatusNotifierItem";
        host.item_entry = host.item_name + host.item_path;
        // Without this the departure of a replaced item would still be reported as item-gone.
        if (host.item_watch) g_bus_unwatch_name(host.item_watch);
        host.item_watch = g_bus_watch_name_on_connection(
            bus, host.item_name.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
            [](GDBusConnection*, const gchar* name, gpointer) { print({{"type", "item-gone"}, {"service", name}}); },
            nullptr, nullptr);
        g_dbus_method_invocation_return_value(call, nullptr);
        g_dbus_connection_emit_signal(bus, nullptr, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                      "StatusNotifierItemRegistered", g_variant_new("(s)", host.item_entry.c_str()),
                                      nullptr);
        print({{"type", "item"}, {"service", host.item_name}, {"path", host.item_path}, {"sender", sender},
               {"registered_as", service}});
        return;
    }
    g_dbus_method_invocation_return_value(call, nullptr);  // RegisterStatusNotifierHost
}

GVariant* on_get(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**, gpointer) {
    if (g_strcmp0(name, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(host.host);
    if (g_strcmp0(name, "ProtocolVersion") == 0) return g_variant_new_int32(0);
    // Reached for RegisteredStatusNotifierItems, the one property left. The length of 0 gives an
    // empty list before any registration, not a list holding an empty string.
    const char* items[] = {host.item_entry.c_str(), nullptr};
    return g_variant_new_strv(items, host.item_entry.empty() ? 0 : 1);
}

}  // namespace

// The order is connect, register the object, then ask for the name. A client that sees the name
// appear can thus call the object at once.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--no-host") host.host = false;
    GError* error = nullptr;
    host.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!host.bus) {
        print({{"type", "error"}, {"error", error->message}});
        return 1;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kWatcherXml, nullptr);
    static const GDBusInterfaceVTable vtable{on_call, on_get, nullptr, {}};
    g_dbus_connection_register_object(host.bus, "/StatusNotifierWatcher", node->interfaces[0], &vtable, nullptr,
                                      nullptr, nullptr);
    // Without queueing, a name held by another watcher is reported as lost straight away and the
    // probe exits with 1, instead of waiting for its turn. "ready" is printed only once the name
    // is held.
    g_bus_own_name_on_connection(
        host.bus, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
        [](GDBusConnection*, const gchar*, gpointer) { print({{"type", "ready"}}); },
        [](GDBusConnection*, const gchar*, gpointer) {
            print({{"type", "error"}, {"error", "the watcher's name is taken"}});
            std::exit(1);
        },
        nullptr, nullptr);
    GIOChannel* input = g_io_channel_unix_new(0);
    // Hang-up and error are watched as well, so that closed input reaches on_input and ends the
    // program.
    g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), on_input, nullptr);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    return 0;
}
