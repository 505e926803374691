#pragma once
// The core "app" service: the application's name, version and default window icon.
#include <memory>

#include "platform/service.hpp"

namespace platform::services {

// The version of this shell platform, answered by "platform_version".
inline constexpr const char* kPlatformVersion = "1.0.0";

std::unique_ptr<Service> app_service();

}  // namespace platform::services
