#include "gtk/tray.hpp"

#include <gtk/gtk.h>

#include "gtk/observer.hpp"
#include "gtk/pixbuf.hpp"

// GtkStatusIcon is deprecated but shipped, and nothing else in GTK 3 reports tray clicks.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace platform::gtk {

namespace {
constexpr const char* kMenuIdKey = "menu-item-id";  // each menu item's identifier
}  // namespace

struct Tray::Impl {
    App* app = nullptr;
    TrayOptions options;
    GtkStatusIcon* icon = nullptr;
    GtkWidget* menu = nullptr;
    GdkPixbuf* image = nullptr;  // full-size source image

    ~Impl() {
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

    void popup(const GdkEventButton* e) const {
        if (menu) gtk_menu_popup_at_pointer(GTK_MENU(menu), reinterpret_cast<const GdkEvent*>(e));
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

    // An image that cannot be converted is left out; the icon is still created.
    impl->image = pixbuf_from_image(impl->options.icon);
    impl->icon = impl->image ? gtk_status_icon_new_from_pixbuf(impl->image) : gtk_status_icon_new();
    if (!impl->icon) return Error{"cannot create the tray icon " + impl->options.id};
    g_signal_connect(impl->icon, "button-press-event", G_CALLBACK(on_press), impl.get());
    g_signal_connect(impl->icon, "button-release-event", G_CALLBACK(on_release), impl.get());
    g_signal_connect(impl->icon, "size-changed", G_CALLBACK(on_size_changed), impl.get());
    g_signal_connect(impl->icon, "notify::embedded", G_CALLBACK(on_embedded), impl.get());
    gtk_status_icon_set_visible(impl->icon, TRUE);
    return std::unique_ptr<Tray>(new Tray(std::move(impl)));
}

const std::string& Tray::id() const { return impl_->options.id; }
void* Tray::native() const { return impl_->icon; }

Json Tray::geometry() const {
    GdkRectangle area{};
    const bool known = gtk_status_icon_get_geometry(impl_->icon, nullptr, &area, nullptr);
    return Json{{"x", area.x}, {"y", area.y}, {"width", area.width}, {"height", area.height},
                {"embedded", known && gtk_status_icon_is_embedded(impl_->icon)}};
}

}  // namespace platform::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
