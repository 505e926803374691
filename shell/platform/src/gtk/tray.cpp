#include "gtk/tray.hpp"

#include <gtk/gtk.h>

#include <algorithm>

#include "gtk/observer.hpp"
#include "gtk/pixbuf.hpp"
#include "gtk/status_notifier_item.hpp"

// GtkStatusIcon is deprecated but shipped, and nothing else in GTK 3 reports tray clicks.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace platform::gtk {

namespace {
constexpr const char* kMenuIdKey = "menu-item-id";  // each menu item's identifier
}  // namespace

struct Tray::Impl {
    App* app = nullptr;
    TrayOptions options;
    GtkStatusIcon* icon = nullptr;  // made once the XEmbed icon is wanted
    GtkWidget* menu = nullptr;
    GdkPixbuf* image = nullptr;  // full-size source image
    std::unique_ptr<StatusNotifierItem> item;

    ~Impl() {
        item.reset();
        if (icon) {
            g_signal_handlers_disconnect_by_data(icon, this);
            gtk_status_icon_set_visible(icon, FALSE);
            g_object_unref(icon);
        }
        if (menu) gtk_widget_destroy(menu);
        if (image) g_object_unref(image);
    }

    TrayEvent event(TrayEvent::Kind kind, const GdkEventButton* e) const {
        TrayEvent ev;
        ev.kind = kind;
        ev.id = options.id;
        ev.button = e->button == 3 ? TrayEvent::Button::Right : e->button == 2 ? TrayEvent::Button::Middle
                                                                               : TrayEvent::Button::Left;
        ev.state = e->type == GDK_BUTTON_RELEASE ? TrayEvent::State::Up : TrayEvent::State::Down;
        // GDK reports logical pixels; the event carries the screen's physical pixels.
        const int scale = e->window ? gdk_window_get_scale_factor(e->window) : 1;
        ev.x = e->x_root * scale;
        ev.y = e->y_root * scale;
        GdkRectangle area{};
        if (gtk_status_icon_get_geometry(icon, nullptr, &area, nullptr)) {
            ev.rect.x = area.x;
            ev.rect.y = area.y;
            ev.rect.width = area.width;
            ev.rect.height = area.height;
        }
        return ev;
    }

    void report(const TrayEvent& ev) const {
        if (options.on_event) options.on_event(*app, ev);
    }

    // A StatusNotifier host reports a whole click at once, with the pointer's position on the screen
    // (physical pixels) and nothing of the icon's area: reported as its press and its release.
    void report_click(TrayEvent::Button button, int x, int y) const {
        TrayEvent ev;
        ev.kind = TrayEvent::Kind::Click;
        ev.id = options.id;
        ev.button = button;
        ev.x = x;
        ev.y = y;
        ev.state = TrayEvent::State::Down;
        report(ev);
        if (button == TrayEvent::Button::Right) popup_at(x, y);
        ev.state = TrayEvent::State::Up;
        report(ev);
    }

    void popup(const GdkEventButton* e) const {
        if (menu) gtk_menu_popup_at_pointer(GTK_MENU(menu), reinterpret_cast<const GdkEvent*>(e));
    }

    // For a host that asks the item to show its own menu.
    void popup_at(int x, int y) const {
        if (!menu) return;
        GdkWindow* root = gdk_get_default_root_window();
        const int scale = std::max(1, gdk_window_get_scale_factor(root));
        const GdkRectangle at{x / scale, y / scale, 1, 1};
        // The request comes over D-Bus, not from an input event: the menu's grab needs one to go
        // by, so it gets a right press of the pointer there.
        GdkEvent* trigger = gdk_event_new(GDK_BUTTON_PRESS);
        trigger->button.window = GDK_WINDOW(g_object_ref(root));
        trigger->button.time = GDK_CURRENT_TIME;
        trigger->button.button = 3;
        trigger->button.x = trigger->button.x_root = at.x;
        trigger->button.y = trigger->button.y_root = at.y;
        gdk_event_set_device(trigger, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(root))));
        gtk_menu_popup_at_rect(GTK_MENU(menu), root, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
        gdk_event_free(trigger);
    }

    void show_xembed_icon(bool visible);
    void hosting_changed() {
        // Undecided (the bus has not answered yet): neither, so that no XEmbed icon flashes up on
        // a desktop that hosts StatusNotifier items.
        show_xembed_icon(item->settled() && !item->hosted());
        if (Observer* o = observer()) o->tray_changed(icon);
    }
};

namespace {

gboolean on_press(GtkStatusIcon*, GdkEventButton* e, gpointer data) {
    auto* impl = static_cast<Tray::Impl*>(data);
    if (e->type == GDK_2BUTTON_PRESS) {
        impl->report(impl->event(TrayEvent::Kind::DoubleClick, e));
        return TRUE;
    }
    if (e->type != GDK_BUTTON_PRESS) return TRUE;  // triple presses: the single presses were reported
    impl->report(impl->event(TrayEvent::Kind::Click, e));
    if (e->button == 3 || (e->button == 1 && impl->options.menu_on_left_click)) impl->popup(e);
    // Handled here: GtkStatusIcon's own handling would emit popup-menu/activate on top.
    return TRUE;
}

gboolean on_release(GtkStatusIcon*, GdkEventButton* e, gpointer data) {
    auto* impl = static_cast<Tray::Impl*>(data);
    impl->report(impl->event(TrayEvent::Kind::Click, e));
    return TRUE;
}

gboolean on_size_changed(GtkStatusIcon* icon, gint size, gpointer data) {
    auto* impl = static_cast<Tray::Impl*>(data);
    if (impl->image && size > 0) {
        GdkPixbuf* scaled = gdk_pixbuf_scale_simple(impl->image, size, size, GDK_INTERP_BILINEAR);
        gtk_status_icon_set_from_pixbuf(icon, scaled);
        g_object_unref(scaled);
    }
    if (Observer* o = observer()) o->tray_changed(icon);
    return TRUE;
}

void on_embedded(GObject* icon, GParamSpec*, gpointer) {
    if (Observer* o = observer()) o->tray_changed(icon);
}

void on_item(GtkMenuItem* item, gpointer data) {
    auto* impl = static_cast<Tray::Impl*>(data);
    const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), kMenuIdKey));
    if (id && impl->options.on_menu) impl->options.on_menu(*impl->app, id);
}

}  // namespace

void Tray::Impl::show_xembed_icon(bool visible) {
    if (!icon) {
        if (!visible) return;
        // An image that cannot be converted is left out; the icon is still made.
        icon = image ? gtk_status_icon_new_from_pixbuf(image) : gtk_status_icon_new();
        g_signal_connect(icon, "button-press-event", G_CALLBACK(on_press), this);
        g_signal_connect(icon, "button-release-event", G_CALLBACK(on_release), this);
        g_signal_connect(icon, "size-changed", G_CALLBACK(on_size_changed), this);
        g_signal_connect(icon, "notify::embedded", G_CALLBACK(on_embedded), this);
    }
    if (static_cast<bool>(gtk_status_icon_get_visible(icon)) != visible) gtk_status_icon_set_visible(icon, visible);
}

Tray::Tray(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Tray::~Tray() = default;

Result<std::unique_ptr<Tray>> Tray::create(App& app, TrayOptions options) {
    auto impl = std::make_unique<Impl>();
    impl->app = &app;
    impl->options = std::move(options);

    if (!impl->options.menu.empty()) {
        impl->menu = gtk_menu_new();
        g_object_ref_sink(impl->menu);
        for (const auto& entry : impl->options.menu) {
            GtkWidget* item = gtk_menu_item_new_with_label(entry.text.c_str());
            if (!item) return Error{"cannot create the menu entry " + entry.id};
            gtk_widget_set_sensitive(item, entry.enabled);
            g_object_set_data_full(G_OBJECT(item), kMenuIdKey, g_strdup(entry.id.c_str()), g_free);
            g_signal_connect(item, "activate", G_CALLBACK(on_item), impl.get());
            gtk_menu_shell_append(GTK_MENU_SHELL(impl->menu), item);
            gtk_widget_show(item);
        }
    }
    impl->image = pixbuf_from_image(impl->options.icon);

    Impl* self = impl.get();
    StatusItemSetup item;
    item.id = app.context().config.identifier;
    if (self->image) item.icon = self->options.icon;
    item.menu = self->options.menu;
    item.activate = [self](int x, int y) { self->report_click(TrayEvent::Button::Left, x, y); };
    item.secondary_activate = [self](int x, int y) { self->report_click(TrayEvent::Button::Middle, x, y); };
    item.context_menu = [self](int x, int y) { self->report_click(TrayEvent::Button::Right, x, y); };
    item.menu_clicked = [self](std::size_t index) {
        if (index < self->options.menu.size() && self->options.on_menu)
            self->options.on_menu(*self->app, self->options.menu[index].id);
    };
    item.changed = [self] { self->hosting_changed(); };
    impl->item = StatusNotifierItem::start(std::move(item));
    return std::unique_ptr<Tray>(new Tray(std::move(impl)));
}

const std::string& Tray::id() const { return impl_->options.id; }

bool Tray::shown() const {
    if (impl_->item->hosted()) return true;
    GtkStatusIcon* icon = impl_->icon;
    return icon && gtk_status_icon_get_visible(icon) && gtk_status_icon_is_embedded(icon);
}

Json Tray::geometry() const {
    GdkRectangle area{};
    GtkStatusIcon* icon = impl_->icon;
    const bool visible = icon && gtk_status_icon_get_visible(icon);
    const bool known = visible && gtk_status_icon_get_geometry(icon, nullptr, &area, nullptr);
    return Json{{"x", area.x}, {"y", area.y}, {"width", area.width}, {"height", area.height},
                {"embedded", known && gtk_status_icon_is_embedded(icon)}, {"hosted", impl_->item->hosted()}};
}

}  // namespace platform::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
