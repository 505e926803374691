/*
 * Files permissions and permission groups in a manifest under their own identifiers, and builds
 * permissions that carry an allowed scope but no commands.
 */
#include "services/common/manifest_parts.hpp"

namespace platform::services {

void add(PluginManifest& m, PermissionEntry e) {
    // The key is copied first because e itself is moved into the map.
    auto id = e.identifier;
    m.permissions.emplace(std::move(id), std::move(e));
}

void add(PluginManifest& m, PermissionGroup g) {
    auto id = g.identifier;
    m.permission_sets.emplace(std::move(id), std::move(g));
}

PermissionEntry scope_permission(std::string id, std::string description, std::vector<ScopeValue> allow) {
    PermissionEntry e;
    e.identifier = std::move(id);
    e.description = std::move(description);
    e.scope_allow = std::move(allow);
    return e;
}

}  // namespace platform::services
