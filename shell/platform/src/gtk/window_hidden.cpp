/*
 * Connects a callback to GTK's "hide" signal; the heap copy belongs to the connection and is
 * deleted with it, and a null window is ignored.
 */
#include "gtk/window_hidden.hpp"

#include <gtk/gtk.h>

namespace platform::gtk {

void on_window_hidden(void* native_window, std::function<void()> hidden) {
    if (!native_window) return;
    g_signal_connect_data(
        native_window, "hide",
        G_CALLBACK(+[](GtkWidget*, gpointer data) { (*static_cast<std::function<void()>*>(data))(); }),
        new std::function<void()>(std::move(hidden)),
        [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); }, GConnectFlags(0));
}

}  // namespace platform::gtk
