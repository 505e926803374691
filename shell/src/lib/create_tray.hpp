#pragma once
#include "platform/app.hpp"
#include "platform/result.hpp"

namespace zorvik {

// The notification-area icon "tray" with its one-entry menu ("quit"); the menu opens only on the
// right button.
platform::Result<void> create_tray(platform::App& app);

}  // namespace zorvik
