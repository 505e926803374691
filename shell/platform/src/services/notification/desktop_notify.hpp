#pragma once
// Shows a desktop notification through the session bus's notification server. Blocking: call
// from a worker thread.
#include <string>

#include "platform/result.hpp"

namespace platform::services {

struct DesktopNotification {
    std::string app_name;
    std::string title;
    std::string body;
    std::string icon;  // a themed icon name or a file path; may be empty
};

Result<void> show_desktop_notification(const DesktopNotification& note);

}  // namespace platform::services
