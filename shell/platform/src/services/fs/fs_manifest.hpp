#pragma once
#include <string>
#include <vector>

#include "platform/permissions.hpp"

namespace platform::services {

// The file service's manifest around the commands it answers.
PluginManifest fs_manifest_for(std::vector<std::string> served);

}  // namespace platform::services
