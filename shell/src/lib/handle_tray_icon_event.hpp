#pragma once
#include "platform/app.hpp"

namespace zorvik {

// A left click (press or release alike) announces "tray_left" with the position to every page
// and brings "main", then "login", forward. Every other event is ignored.
void handle_tray_icon_event(platform::App& app, const platform::TrayEvent& event);

}  // namespace zorvik
