/*
 * Picks the first window from the stored login flag and creates it. A missing store service or a
 * store that fails to load ends in an error before any window is made.
 */
#include "lib/open_start_window.hpp"

#include "lib/read_login_flag.hpp"
#include "platform/store.hpp"

namespace zorvik {

platform::WindowOptions start_window_options(bool signed_in) {
    platform::WindowOptions options;
    const ConsoleWindow& window = signed_in ? kMainWindow : kLoginWindow;
    options.label = window.label;
    options.url = window.route;
    options.width = window.width;
    options.height = window.height;
    options.resizable = window.resizable;
    options.decorations = false;  // the console draws its own title bar
    options.center = true;
    return options;
}

platform::Result<void> open_start_window(platform::App& app) {
    auto* stores = app.service_as<platform::StoreService>("store");
    if (!stores) return platform::Error{"the store service is not registered"};
    const auto store = stores->load(app, kStoreFile);
    if (!store) return store.error();
    // Only the presence of a result from read_login_flag counts here; its content is not looked
    // at. An empty one leads to the login window.
    const bool signed_in = read_login_flag(*store.value()).has_value();
    return app.create_window(start_window_options(signed_in));
}

}  // namespace zorvik
