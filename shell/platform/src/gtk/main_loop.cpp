#include "gtk/main_loop.hpp"

#include <gtk/gtk.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

#include "gtk/render_node.hpp"

namespace platform::gtk {

namespace {
std::thread::id g_main_thread;

// An exception must not cross the loop's C dispatch (that ends the program). The failed task is
// dropped with what it held, so a page call it carried is still answered (with an error).
gboolean run_task(gpointer data) {
    try {
        (*static_cast<std::function<void()>*>(data))();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: a main-loop task failed: %s\n", g_get_prgname() ? g_get_prgname() : "shell", e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: a main-loop task failed\n", g_get_prgname() ? g_get_prgname() : "shell");
    }
    return G_SOURCE_REMOVE;
}
void free_task(gpointer data) { delete static_cast<std::function<void()>*>(data); }
}  // namespace

bool init() {
    g_main_thread = std::this_thread::get_id();
    // Web views draw without GL when there is no GPU; the toolkit then has no use for it either,
    // and not probing it at start saves loading a software GL driver. The toolkit reads the
    // variable while it starts; programs started later do not inherit it.
    const bool quiet_gl = !gpu_available() && !g_getenv("GDK_GL");
    if (quiet_gl) g_setenv("GDK_GL", "disable", TRUE);
    const bool opened = gtk_init_check(nullptr, nullptr);
    if (quiet_gl) g_unsetenv("GDK_GL");
    return opened;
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
