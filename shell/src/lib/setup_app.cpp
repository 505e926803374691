/*
 * Returns as soon as the window fails, so no tray is requested without a start window.
 */
#include "lib/setup_app.hpp"

#include "lib/create_tray.hpp"
#include "lib/open_start_window.hpp"

namespace zorvik {

platform::Result<void> setup_app(platform::App& app) {
    if (auto opened = open_start_window(app); !opened) return opened;
    if (auto tray = create_tray(app); !tray) return tray;
    return platform::ok();
}

}  // namespace zorvik
