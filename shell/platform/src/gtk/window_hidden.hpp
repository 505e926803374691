#pragma once
// Word of a native window leaving the screen. No GTK types here. Main thread only.
#include <functional>

namespace platform::gtk {

// Calls `hidden` whenever the window (a GtkWindow*) is hidden, also when it is closed while shown.
void on_window_hidden(void* native_window, std::function<void()> hidden);

}  // namespace platform::gtk
