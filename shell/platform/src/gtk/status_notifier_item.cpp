/*
 * Exports a tray item and its menu on the session bus and finds out whether anything displays it.
 * start() returns at once; the rest runs as main loop callbacks: connection, object, bus name,
 * watch on the watcher, registration, then the question whether a host exists. All paths end in
 * settle(), which reports through setup.changed, and hosted() then gives the current verdict.
 * Callbacks carry a raw Impl pointer, so the destructor's cancelling and unsubscribing is what
 * keeps them from reaching a dead item.
 */
#include "gtk/status_notifier_item.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include "gtk/dbus_menu.hpp"
#include "gtk/status_item_data.hpp"

namespace platform::gtk {

namespace {

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";
// Longer than the settle time: with a watcher that never answers, the timer settles after 3
// seconds, and the failed call settles once more after 5.
constexpr int kCallTimeoutMs = 5000;
constexpr guint kSettleSeconds = 3;  // a bus that says nothing by then: show the XEmbed icon

// GDBus checks incoming calls against this text before on_call and on_get run. A property added
// here needs a branch in on_get that returns the same type.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <method name="ContextMenu"><arg type="i" name="x" direction="in"/><arg type="i" name="y" direction="in"/></method>
    <method name="Activate"><arg type="i" name="x" direction="in"/><arg type="i" name="y" direction="in"/></method>
    <method name="SecondaryActivate"><arg type="i" name="x" direction="in"/><arg type="i" name="y" direction="in"/></method>
    <method name="Scroll"><arg type="i" name="delta" direction="in"/><arg type="s" name="orientation" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg type="s" name="status"/></signal>
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
  </interface>
</node>)xml";

// Builds a new floating value for every use, because the tuple or reply it goes into takes it
// over.
GVariant* no_pixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

// Cancellation comes only from ~Impl, so a callback that sees this error must not touch its Impl
// pointer.
bool cancelled(const GError* error) { return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

}  // namespace

struct StatusNotifierItem::Impl {
    StatusItemSetup setup;
    std::vector<std::uint8_t> pixmap;  // ARGB32, network byte order
    std::uint32_t pixmap_width = 0, pixmap_height = 0;
    // Shared by the bus lookup and all watcher calls, so one cancel in the destructor covers
    // whatever is still under way.
    GCancellable* cancel = g_cancellable_new();
    // Null until connected() runs; from then on this holds a reference that the destructor drops.
    GDBusConnection* bus = nullptr;
    // For this and the ids below, 0 means there is nothing to undo.
    guint item_registration = 0;
    guint owner = 0;
    guint watch = 0;
    guint host_added = 0, host_removed = 0;
    guint settle_timer = 0;
    std::unique_ptr<DBusMenu> menu;
    std::string name;  // the bus name the item registers under
    unsigned watcher_round = 0;  // bumped whenever the watcher comes or goes: older answers are stale
    // Set once and never cleared, so the signals and the name watch are set up a single time
    // whichever name callback comes first.
    bool watching = false;
    bool watcher_present = false;
    bool registered = false;
    bool host = false;
    // Never goes back to false; later changes of the watcher or its hosts show in hosted() alone.
    bool settled = false;

    ~Impl() {
        // Must come first: pending calls still complete later, and the cancelled error is how
        // their callbacks learn that this object is gone.
        g_cancellable_cancel(cancel);
        if (settle_timer) g_source_remove(settle_timer);
        if (watch) g_bus_unwatch_name(watch);
        if (owner) g_bus_unown_name(owner);
        if (bus) {
            if (host_added) g_dbus_connection_signal_unsubscribe(bus, host_added);
            if (host_removed) g_dbus_connection_signal_unsubscribe(bus, host_removed);
            if (item_registration) g_dbus_connection_unregister_object(bus, item_registration);
            // The menu was published on this connection, so it goes before the reference to the
            // connection is dropped.
            menu.reset();
            g_object_unref(bus);
        }
        g_object_unref(cancel);
    }

    // A watcher without a host accepts the item but shows nothing, so registration alone is not
    // enough.
    bool hosted() const { return watcher_present && registered && host; }

    // Runs again for every later change, not just the first verdict. The state is updated before
    // setup.changed is called, so the callback can read settled() and hosted() directly.
    void settle() {
        settled = true;
        if (settle_timer) {
            g_source_remove(settle_timer);
            settle_timer = 0;
        }
        if (setup.changed) setup.changed();
    }

    GVariant* icon_pixmaps() const {
        // Without an icon, or when its bytes did not match its size, the property is an empty
        // array and the width and height are not used.
        if (pixmap.empty()) return no_pixmaps();
        GVariantBuilder b;
        g_variant_builder_init(&b, G_VARIANT_TYPE("a(iiay)"));
        // The @ takes a ready-made value: the bytes are copied in one block instead of being added
        // one by one.
        g_variant_builder_add(&b, "(ii@ay)", static_cast<gint32>(pixmap_width), static_cast<gint32>(pixmap_height),
                              g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, pixmap.data(), pixmap.size(), 1));
        return g_variant_builder_end(&b);
    }

    // One asynchronous call to the watcher; `done` runs with the reply (null on failure) unless
    // the item went away or the watcher changed meanwhile.
    void call_watcher(const char* interface, const char* method, GVariant* args, void (*done)(Impl&, GVariant*)) {
        // Travels with the call on the heap and is freed by the callback, which runs on success,
        // failure and cancellation alike.
        struct Pending {
            Impl* impl;
            unsigned round;
            void (*done)(Impl&, GVariant*);
        };
        // Without auto-start a missing watcher makes the call fail instead of launching one.
        g_dbus_connection_call(
            bus, kWatcherName, kWatcherPath, interface, method, args, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
            kCallTimeoutMs, cancel,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
                GError* error = nullptr;
                GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
                const bool gone = error && cancelled(error);
                if (error) g_error_free(error);
                // The order of the tests matters: after a cancel, impl dangles and must not be
                // read for its round. Example: a call sent in round 1 is still open when the
                // watcher vanishes, which makes it round 2; the late answer is dropped and cannot
                // mark the item as registered.
                if (!gone && pending->round == pending->impl->watcher_round) pending->done(*pending->impl, reply);
                if (reply) g_variant_unref(reply);
            },
            new Pending{this, watcher_round, done});
    }

    // Asks the watcher whether any host is there. A failed call or a value of another type counts
    // as no host, and the item settles in every case.
    void query_host() {
        call_watcher("org.freedesktop.DBus.Properties", "Get",
                     g_variant_new("(ss)", kWatcherInterface, "IsStatusNotifierHostRegistered"),
                     [](Impl& self, GVariant* reply) {
                         GVariant* value = nullptr;
                         // The reply wraps the property in a variant; unpacking gives a reference
                         // of its own, released below.
                         if (reply) g_variant_get(reply, "(v)", &value);
                         self.host = value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) &&
                                     g_variant_get_boolean(value);
                         if (value) g_variant_unref(value);
                         self.settle();
                     });
    }

    void register_with_watcher() {
        call_watcher(kWatcherInterface, "RegisterStatusNotifierItem", g_variant_new("(s)", name.c_str()),
                     [](Impl& self, GVariant* reply) {
                         // The method returns nothing of use, so any reply at all means success.
                         // On failure there is no point in asking for a host, and the item settles
                         // as not hosted.
                         self.registered = reply != nullptr;
                         if (self.registered) self.query_host();
                         else self.settle();
                     });
    }

    // Also runs when a watcher comes back after a restart: it knows nothing of the item, so
    // registration starts over.
    void watcher_appeared() {
        ++watcher_round;
        watcher_present = true;
        registered = host = false;
        register_with_watcher();
    }

    // Also the first report when no watcher is running, which settles the item without waiting for
    // the timer.
    void watcher_vanished() {
        ++watcher_round;
        watcher_present = registered = host = false;
        settle();
    }

    void watch_watcher() {
        if (watching) return;
        watching = true;
        // Any sender: only a watcher speaks this interface at this path.
        host_added = g_dbus_connection_signal_subscribe(
            bus, nullptr, kWatcherInterface, "StatusNotifierHostRegistered", kWatcherPath, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer data) {
                auto* self = static_cast<Impl*>(data);
                // Before registration the signal can be ignored, since query_host() asks for the
                // same fact once registration succeeds.
                if (!self->registered) return;
                self->host = true;
                self->settle();
            },
            this, nullptr);
        host_removed = g_dbus_connection_signal_subscribe(
            bus, nullptr, kWatcherInterface, "StatusNotifierHostUnregistered", kWatcherPath, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer data) {
                auto* self = static_cast<Impl*>(data);
                if (self->registered) self->query_host();  // another host may remain
            },
            this, nullptr);
        // Comes after the subscriptions, so they are in place before registration begins. The
        // watch reports the present state first, then every change.
        watch = g_bus_watch_name_on_connection(
            bus, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, gpointer data) { static_cast<Impl*>(data)->watcher_appeared(); },
            [](GDBusConnection*, const gchar*, gpointer data) { static_cast<Impl*>(data)->watcher_vanished(); }, this,
            nullptr);
    }

    void connected(GDBusConnection* connection) {
        // Takes over the reference that g_bus_get_finish returned.
        bus = connection;
        // Parsed once and kept for the life of the process; further items use the same
        // description.
        static GDBusNodeInfo* const node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable{on_call, on_get, nullptr, {}};
        // The object and the menu are exported before the name is requested and the watcher told,
        // so a host that reads the item right away finds both.
        item_registration = g_dbus_connection_register_object(
            bus, kItemPath, g_dbus_node_info_lookup_interface(node, kItemInterface), &vtable, this, nullptr, nullptr);
        if (!item_registration) {
            settle();  // nothing to register: never hosted
            return;
        }
        menu = DBusMenu::publish(bus, kMenuPath, setup.menu, [this](std::size_t index) {
            if (setup.menu_clicked) setup.menu_clicked(index);
        });
        // The name hosts expect of an item; registered once it is ours (or under the connection's
        // own name when it cannot be).
        const std::string wanted = "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-1";
        // For process 1234 the name is org.kde.StatusNotifierItem-1234-1. Without queueing, a name
        // that is taken is reported as lost at once, and the second callback goes on with the
        // unique name.
        owner = g_bus_own_name_on_connection(
            bus, wanted.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
            [](GDBusConnection*, const gchar* acquired, gpointer data) {
                auto* self = static_cast<Impl*>(data);
                self->name = acquired;
                self->watch_watcher();
            },
            [](GDBusConnection* connection, const gchar*, gpointer data) {
                auto* self = static_cast<Impl*>(data);
                // Losing the name after the watch has begun changes nothing here. A null
                // connection means the bus itself is gone, so there is nothing to register on.
                if (self->watching || !connection) return;
                self->name = g_dbus_connection_get_unique_name(connection);
                self->watch_watcher();
            },
            this, nullptr);
    }

    static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                        GVariant* args, GDBusMethodInvocation* call, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // Accepted and ignored. It is handled ahead of the others because its arguments are a
        // number and a string, not the two numbers unpacked below.
        if (g_strcmp0(method, "Scroll") == 0) {
            g_dbus_method_invocation_return_value(call, nullptr);
            return;
        }
        const std::function<void(int, int)>* target = g_strcmp0(method, "Activate") == 0 ? &self->setup.activate
                                                      : g_strcmp0(method, "SecondaryActivate") == 0
                                                          ? &self->setup.secondary_activate
                                                      : g_strcmp0(method, "ContextMenu") == 0 ? &self->setup.context_menu
                                                                                              : nullptr;
        if (!target) {
            g_dbus_method_invocation_return_error(call, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD, "no method %s", method);
            return;
        }
        gint32 x = 0, y = 0;
        g_variant_get(args, "(ii)", &x, &y);
        // Answered before the handler runs, so the caller does not wait while a window or menu
        // opens. An unset handler still gives a successful answer.
        g_dbus_method_invocation_return_value(call, nullptr);
        if (*target) (*target)(x, y);
    }

    static GVariant* on_get(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                            GError** error, gpointer data) {
        const auto* self = static_cast<const Impl*>(data);
        const auto is = [name](const char* n) { return g_strcmp0(name, n) == 0; };
        if (is("Category")) return g_variant_new_string("ApplicationStatus");
        if (is("Id")) return g_variant_new_string(self->setup.id.c_str());
        if (is("Status")) return g_variant_new_string("Active");
        if (is("WindowId")) return g_variant_new_int32(0);
        // No title and no tooltip: the icon carries none.
        if (is("Title") || is("IconThemePath") || is("IconName") || is("OverlayIconName") ||
            is("AttentionIconName") || is("AttentionMovieName"))
            return g_variant_new_string("");
        if (is("IconPixmap")) return self->icon_pixmaps();
        if (is("OverlayIconPixmap") || is("AttentionIconPixmap")) return no_pixmaps();
        if (is("ToolTip")) return g_variant_new("(s@a(iiay)ss)", "", no_pixmaps(), "", "");
        if (is("ItemIsMenu")) return g_variant_new_boolean(FALSE);  // a left click activates
        if (is("Menu")) return g_variant_new_object_path(kMenuPath);
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "no property %s", name);
        return nullptr;
    }
};

StatusNotifierItem::StatusNotifierItem(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
StatusNotifierItem::~StatusNotifierItem() = default;

bool StatusNotifierItem::settled() const { return impl_->settled; }
bool StatusNotifierItem::hosted() const { return impl_->hosted(); }

// Returns before anything is known: both callbacks below need the main loop, so settled() is still
// false for the caller.
std::unique_ptr<StatusNotifierItem> StatusNotifierItem::start(StatusItemSetup setup) {
    auto impl = std::make_unique<Impl>();
    impl->setup = std::move(setup);
    if (impl->setup.icon) {
        impl->pixmap = argb32_pixmap(*impl->setup.icon);
        impl->pixmap_width = impl->setup.icon->width;
        impl->pixmap_height = impl->setup.icon->height;
    }
    impl->settle_timer = g_timeout_add_seconds(
        kSettleSeconds,
        [](gpointer data) -> gboolean {
            auto* self = static_cast<Impl*>(data);
            // Cleared before settling, because settle() would otherwise remove the source that is
            // running now; the return value ends it.
            self->settle_timer = 0;
            self->settle();
            return G_SOURCE_REMOVE;
        },
        impl.get());
    // The raw pointer stays valid when impl is moved below, since only the owner changes, not the
    // object.
    g_bus_get(
        G_BUS_TYPE_SESSION, impl->cancel,
        [](GObject*, GAsyncResult* result, gpointer data) {
            GError* error = nullptr;
            GDBusConnection* bus = g_bus_get_finish(result, &error);
            if (error) {
                const bool gone = cancelled(error);
                g_error_free(error);
                // When the item was destroyed meanwhile, data is no longer valid and nothing is
                // done.
                if (!gone) static_cast<Impl*>(data)->settle();  // no session bus: never hosted
                return;
            }
            static_cast<Impl*>(data)->connected(bus);
        },
        impl.get());
    return std::unique_ptr<StatusNotifierItem>(new StatusNotifierItem(std::move(impl)));
}

}  // namespace platform::gtk
