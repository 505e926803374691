#pragma once
// The GTK main loop as the rest of the platform sees it. No GTK types here.
#include <filesystem>
#include <functional>

namespace platform::gtk {

// Opens the display; false when there is none.
bool init();
// Runs the loop until quit(); main thread.
void run();
void quit();
// Runs `task` on the main loop, after what is already queued. Thread-safe; tasks posted from one
// thread run in the order they were posted.
void post(std::function<void()> task);
bool on_main_thread();

// The user's data and cache folders (XDG_DATA_HOME, XDG_CACHE_HOME or their defaults).
std::filesystem::path user_data_dir();
std::filesystem::path user_cache_dir();

}  // namespace platform::gtk
