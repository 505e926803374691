#pragma once
#include <string>

#include "platform/app.hpp"

namespace zorvik {

// "quit" ends the program with exit code 0; any other entry is ignored.
void handle_tray_menu_event(platform::App& app, const std::string& entry_id);

}  // namespace zorvik
