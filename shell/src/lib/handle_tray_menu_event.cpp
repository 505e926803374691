/*
 * Matches the menu entry by its id, not its visible text.
 */
#include "lib/handle_tray_menu_event.hpp"

namespace zorvik {

void handle_tray_menu_event(platform::App& app, const std::string& entry_id) {
    if (entry_id == "quit") app.exit(0);
}

}  // namespace zorvik
