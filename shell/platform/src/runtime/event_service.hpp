#pragma once
// The core "event" service: pages listen to, stop listening to and emit shell events.
#include <memory>

#include "platform/permissions.hpp"
#include "platform/service.hpp"

namespace platform::runtime {

class AppImpl;

std::unique_ptr<Service> event_service(AppImpl& app);
PluginManifest event_manifest();

}  // namespace platform::runtime
