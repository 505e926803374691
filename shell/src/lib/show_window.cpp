/*
 * Each result is discarded, so a failed `show` still leaves focus and un-minimise attempted.
 */
#include "lib/show_window.hpp"

namespace zorvik {

void show_window(platform::App& app, std::string_view label) {
    const auto window = app.window(label);
    if (!window) return;
    (void)window->show();
    (void)window->set_focus();
    (void)window->unminimize();
}

}  // namespace zorvik
