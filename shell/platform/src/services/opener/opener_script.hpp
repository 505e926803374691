#pragma once
#include <string>

#include "platform/identity.hpp"

namespace platform::services {

// Hands clicks on links to other origins that open a new window (or are clicked with Ctrl or
// Shift) to "plugin:opener|open_url" instead of navigating the window.
std::string opener_page_script(const Identity& names);

}  // namespace platform::services
