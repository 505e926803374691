#pragma once
#include <string>

#include "platform/identity.hpp"

namespace platform::services {

// Replaces window.Notification with one whose notifications and permission queries are commands
// of the "notification" service.
std::string notification_page_script(const Identity& names);

}  // namespace platform::services
