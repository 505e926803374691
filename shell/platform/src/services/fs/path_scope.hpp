#pragma once
// The file service's scope: glob patterns over paths, under the key `path` of each scope value.
// "$APPDATA" stands for the application's data folder. In a pattern, '*' and '?' stay inside one
// path component and a component "**" spans any number of components.
#include <filesystem>
#include <string_view>

#include "platform/permissions.hpp"
#include "platform/result.hpp"

namespace platform::services {

// A path given by a page: absolute, or starting with "$APPDATA". Paths with ".." components are
// refused, whatever they would resolve to.
Result<std::filesystem::path> resolve_fs_path(std::string_view given, const std::filesystem::path& app_data);

// True when some allow entry of the call's scopes matches `path` and no deny entry does.
bool path_allowed(const std::filesystem::path& path, const CallScopes& scopes, const std::filesystem::path& app_data);

}  // namespace platform::services
