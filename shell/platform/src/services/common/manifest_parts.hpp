#pragma once
// Pieces of the manifests beyond the command permissions: scope permissions and permission sets.
#include <string>
#include <vector>

#include "platform/permissions.hpp"

namespace platform::services {

void add(PluginManifest& m, PermissionEntry e);
void add(PluginManifest& m, PermissionGroup g);
PermissionEntry scope_permission(std::string id, std::string description, std::vector<ScopeValue> allow);

}  // namespace platform::services
