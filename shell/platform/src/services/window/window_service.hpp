#pragma once
// The core "window" service: the page's commands over the shell's windows, addressed by label.
#include <memory>

#include "platform/service.hpp"

namespace platform::services {

std::unique_ptr<Service> window_service();

}  // namespace platform::services
