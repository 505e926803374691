#include "gtk/main_loop.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <thread>

namespace platform::gtk {

namespace {
std::thread::id g_main_thread;

gboolean run_task(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}
void free_task(gpointer data) { delete static_cast<std::function<void()>*>(data); }
}  // namespace

bool init() {
    g_main_thread = std::this_thread::get_id();
    return gtk_init_check(nullptr, nullptr);
}

void run() { gtk_main(); }

void quit() {
    if (gtk_main_level() > 0) gtk_main_quit();
}

void post(std::function<void()> task) {
    // An idle source at default priority: sources of equal priority run in the order attached.
    g_idle_add_full(G_PRIORITY_DEFAULT, run_task, new std::function<void()>(std::move(task)), free_task);
}

bool on_main_thread() { return std::this_thread::get_id() == g_main_thread; }

std::filesystem::path user_data_dir() { return g_get_user_data_dir(); }
std::filesystem::path user_cache_dir() { return g_get_user_cache_dir(); }

}  // namespace platform::gtk
