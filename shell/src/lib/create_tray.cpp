/*
 * Describes the tray icon, its menu and its two callbacks, and gives them to the app; without a
 * default window icon it returns an error before creating anything.
 */
#include "lib/create_tray.hpp"

#include "lib/handle_tray_icon_event.hpp"
#include "lib/handle_tray_menu_event.hpp"

namespace zorvik {

platform::Result<void> create_tray(platform::App& app) {
    const auto& icon = app.context().default_window_icon;
    if (!icon) return platform::Error{"asset not found: 默认图标未找到"};

    platform::TrayOptions tray;
    tray.id = "tray";
    tray.icon = *icon;
    // The id must equal the one handle_tray_menu_event compares with, or choosing the entry does
    // nothing.
    tray.menu.push_back({"quit", "退出", true, std::nullopt});
    tray.menu_on_left_click = false;
    tray.on_menu = &handle_tray_menu_event;
    tray.on_event = &handle_tray_icon_event;
    return app.create_tray(std::move(tray));
}

}  // namespace zorvik
