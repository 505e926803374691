/*
 * Exports a fixed, flat menu as a D-Bus object and answers a host's questions about it. publish
 * registers the object with an Impl as its user data; on_call then decodes each method's arguments
 * and builds the replies from Impl's layout and properties. Clicks arrive through Event or
 * EventGroup and reach the clicked function later, from the main loop. Ids are entry indexes plus
 * one, with zero for the root, so an id must pass known before it is used as an index.
 */
#include "gtk/dbus_menu.hpp"

#include <gio/gio.h>

#include <string>

#include "gtk/status_item_data.hpp"

namespace platform::gtk {

namespace {

constexpr const char* kInterface = "com.canonical.dbusmenu";
// GDBus checks incoming arguments against these signatures before it calls on_call, whose
// g_variant_get formats rely on them. Change both together.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="com.canonical.dbusmenu">
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/><arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/><arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/><arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/><arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/><arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/><arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/><arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/><arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/><arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/><arg type="a(ias)" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated"><arg type="u" name="revision"/><arg type="i" name="parent"/></signal>
    <signal name="ItemActivationRequested"><arg type="i" name="id"/><arg type="u" name="timestamp"/></signal>
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
  </interface>
</node>)xml";

// GetLayout reports this same number each time, so a host has no reason to read the layout again.
constexpr guint32 kRevision = 1;  // the menu never changes
constexpr gint32 kRoot = 0;       // entry i has the id i + 1

bool wanted(const char* const* names, const char* name) {
    if (!names || !*names) return true;  // no names: every property
    return g_strv_contains(names, name);
}

}  // namespace

// GDBus holds a plain pointer to this object, so it must keep its address until it is
// unregistered. Moving the unique_ptr that owns it is fine, since the object itself stays put.
struct DBusMenu::Impl {
    GDBusConnection* bus = nullptr;
    guint registration = 0;
    std::vector<MenuItem> entries;
    std::function<void(std::size_t)> clicked;

    ~Impl() {
        // Unregistering comes first, as it still needs the connection. The registration is zero
        // when the export failed, and then only the reference is dropped.
        if (registration) g_dbus_connection_unregister_object(bus, registration);
        if (bus) g_object_unref(bus);
    }

    // With three entries the valid ids are 0 to 3. Negative ids from a host are refused here too.
    bool known(gint32 id) const { return id >= kRoot && id <= static_cast<gint32>(entries.size()); }

    // The id must be known. The result is a floating reference, which the caller has to pass to
    // something that consumes it or sink itself.
    GVariant* properties(gint32 id, const char* const* names) const {
        GVariantBuilder b;
        g_variant_builder_init(&b, G_VARIANT_TYPE_VARDICT);
        auto add = [&](const char* name, GVariant* value) {
            // add takes over the value in both branches. An unwanted one is still floating, so it
            // is sunk and released, or it would leak.
            if (wanted(names, name)) g_variant_builder_add(&b, "{sv}", name, value);
            else g_variant_unref(g_variant_ref_sink(value));
        };
        if (id == kRoot) {
            add("children-display", g_variant_new_string("submenu"));
        } else {
            const MenuItem& e = entries[static_cast<std::size_t>(id - 1)];
            add("type", g_variant_new_string("standard"));
            // The string is copied into the variant, so the temporary label may die at the end of
            // the statement.
            add("label", g_variant_new_string(menu_label(e.text).c_str()));
            add("enabled", g_variant_new_boolean(e.enabled));
            add("visible", g_variant_new_boolean(TRUE));
        }
        return g_variant_builder_end(&b);
    }

    GVariant* layout(gint32 id, gint32 depth, const char* const* names) const {
        GVariantBuilder children;
        g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
        // Depth 0 asks for the item alone. A negative depth means no limit and never reaches zero
        // by counting down: -1 becomes -2 for the entries. Entries have no children, so the
        // recursion ends after one level.
        if (id == kRoot && depth != 0)
            for (std::size_t i = 0; i < entries.size(); ++i)
                g_variant_builder_add(&children, "v", layout(static_cast<gint32>(i + 1), depth - 1, names));
        // The "@" form takes over the floating properties, and "av" consumes the children builder,
        // so neither is released here.
        return g_variant_new("(i@a{sv}av)", id, properties(id, names), &children);
    }

    // True when the id names an entry (or the root); a click on an entry is reported.
    bool event(gint32 id, const char* kind) const {
        if (!known(id)) return false;
        if (id != kRoot && g_strcmp0(kind, "clicked") == 0 && clicked) {
            // Reported from the loop: the handler may end the program, after this answer is sent.
            const std::size_t index = static_cast<std::size_t>(id - 1);
            // The function and the index are copied, so the report does not need this Impl and
            // still works if the menu is destroyed before the loop gets to it.
            auto report = new std::function<void()>([f = clicked, index] { f(index); });
            g_idle_add_full(
                G_PRIORITY_DEFAULT,
                [](gpointer p) -> gboolean {
                    (*static_cast<std::function<void()>*>(p))();
                    // The source runs once; removing it calls the second lambda, which deletes the
                    // report.
                    return G_SOURCE_REMOVE;
                },
                report, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
        }
        return true;
    }
};

namespace {

// Returning an error completes the call, so the caller must not answer it again.
void unknown_id(GDBusMethodInvocation* call, gint32 id) {
    g_dbus_method_invocation_return_error(call, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "no menu entry with id %d", id);
}

// Each branch must answer the call exactly once, on its error paths too, or the host would wait
// until its timeout.
void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* args,
             GDBusMethodInvocation* call, gpointer data) {
    const auto* menu = static_cast<const DBusMenu::Impl*>(data);
    if (g_strcmp0(method, "GetLayout") == 0) {
        gint32 parent = 0, depth = 0;
        const char** names = nullptr;
        // "^a&s" allocates only the array; the strings still belong to args. Hence g_free below
        // and not g_strfreev.
        g_variant_get(args, "(ii^a&s)", &parent, &depth, &names);
        if (!menu->known(parent)) unknown_id(call, parent);
        else g_dbus_method_invocation_return_value(call, g_variant_new("(u@(ia{sv}av))", kRevision, menu->layout(parent, depth, names)));
        g_free(names);
    } else if (g_strcmp0(method, "GetGroupProperties") == 0) {
        GVariant* ids = nullptr;
        const char** names = nullptr;
        g_variant_get(args, "(@ai^a&s)", &ids, &names);
        GVariantBuilder out;
        g_variant_builder_init(&out, G_VARIANT_TYPE("a(ia{sv})"));
        gsize n = 0;
        // The list points into ids, so ids is released only after the loop.
        const auto* list = static_cast<const gint32*>(g_variant_get_fixed_array(ids, &n, sizeof(gint32)));
        // Unknown ids are left out of the answer and do not fail the call: with two entries, a
        // request for 1, 2 and 9 returns 1 and 2.
        for (gsize i = 0; i < n; ++i)
            if (menu->known(list[i])) g_variant_builder_add(&out, "(i@a{sv})", list[i], menu->properties(list[i], names));
        g_dbus_method_invocation_return_value(call, g_variant_new("(a(ia{sv}))", &out));
        g_variant_unref(ids);
        g_free(names);
    } else if (g_strcmp0(method, "GetProperty") == 0) {
        gint32 id = 0;
        const char* name = nullptr;
        g_variant_get(args, "(i&s)", &id, &name);
        GVariant* value = nullptr;
        if (menu->known(id)) {
            // Null names select all properties. The dictionary is sunk to own it, and the value
            // looked up has its own reference, so the dictionary can go before the reply is made.
            GVariant* all = g_variant_ref_sink(menu->properties(id, nullptr));
            value = g_variant_lookup_value(all, name, nullptr);
            g_variant_unref(all);
        }
        if (!menu->known(id)) unknown_id(call, id);
        else if (!value)
            g_dbus_method_invocation_return_error(call, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "no property %s", name);
        else g_dbus_method_invocation_return_value(call, g_variant_new("(v)", value));
        // The value is not floating, so the reply took a reference of its own and this one has to
        // be dropped.
        if (value) g_variant_unref(value);
    } else if (g_strcmp0(method, "Event") == 0) {
        gint32 id = 0;
        const char* kind = nullptr;
        g_variant_get(args, "(i&svu)", &id, &kind, nullptr, nullptr);
        if (!menu->known(id)) {
            unknown_id(call, id);
            return;
        }
        // The answer goes out before the click is queued, and kind stays valid because it points
        // into args, which the call keeps alive until this function returns.
        g_dbus_method_invocation_return_value(call, nullptr);
        menu->event(id, kind);
    } else if (g_strcmp0(method, "EventGroup") == 0) {
        GVariantIter* events = nullptr;
        g_variant_get(args, "(a(isvu))", &events);
        GVariantBuilder errors;
        g_variant_builder_init(&errors, G_VARIANT_TYPE("ai"));
        gint32 id = 0;
        const char* kind = nullptr;
        // The null pointers skip the data and the timestamp. kind is borrowed from the message, so
        // it needs no freeing.
        while (g_variant_iter_next(events, "(i&svu)", &id, &kind, nullptr, nullptr))
            if (!menu->event(id, kind)) g_variant_builder_add(&errors, "i", id);
        g_variant_iter_free(events);
        // Unlike Event, an unknown id does not fail the whole call: the other events are still
        // handled, and the bad ids are listed in the reply.
        g_dbus_method_invocation_return_value(call, g_variant_new("(ai)", &errors));
    } else if (g_strcmp0(method, "AboutToShow") == 0) {
        // The entries are fixed, so no update is ever needed before the menu is shown.
        g_dbus_method_invocation_return_value(call, g_variant_new("(b)", FALSE));
    } else if (g_strcmp0(method, "AboutToShowGroup") == 0) {
        g_dbus_method_invocation_return_value(call, g_variant_new("(@ai@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0),
                                                                  g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0)));
    } else {
        g_dbus_method_invocation_return_error(call, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD, "no method %s", method);
    }
}

// Returns a new value for GDBus to take over, or null with the error set; one of the two must
// happen.
GVariant* on_get(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError** error, gpointer) {
    if (g_strcmp0(name, "Version") == 0) return g_variant_new_uint32(3);
    if (g_strcmp0(name, "TextDirection") == 0) return g_variant_new_string("ltr");
    if (g_strcmp0(name, "Status") == 0) return g_variant_new_string("normal");
    if (g_strcmp0(name, "IconThemePath") == 0) return g_variant_new_strv(nullptr, 0);
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "no property %s", name);
    return nullptr;
}

}  // namespace

DBusMenu::DBusMenu(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
DBusMenu::~DBusMenu() = default;

std::unique_ptr<DBusMenu> DBusMenu::publish(GDBusConnection* bus, const char* path, std::vector<MenuItem> entries,
                                            std::function<void(std::size_t)> clicked) {
    // Parsed once, on the first call, and kept for the life of the program, so all menus share it.
    static GDBusNodeInfo* const node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    // The null entry is the property setter, which is not needed as the interface declares its
    // properties read-only.
    static const GDBusInterfaceVTable vtable{on_call, on_get, nullptr, {}};
    auto impl = std::make_unique<Impl>();
    impl->bus = G_DBUS_CONNECTION(g_object_ref(bus));
    impl->entries = std::move(entries);
    impl->clicked = std::move(clicked);
    // This comes after the fields are filled, since on_call reads them. No destroy function is
    // passed, because Impl owns itself through the unique_ptr and unregisters in its destructor.
    impl->registration = g_dbus_connection_register_object(
        bus, path, g_dbus_node_info_lookup_interface(node, kInterface), &vtable, impl.get(), nullptr, nullptr);
    if (!impl->registration) return nullptr;
    // make_unique cannot reach the private constructor, so new is used directly.
    return std::unique_ptr<DBusMenu>(new DBusMenu(std::move(impl)));
}

}  // namespace platform::gtk
