#pragma once
// The opener's scope: glob patterns over whole URLs, under the key `url` of each scope value.
#include <string_view>

#include "platform/permissions.hpp"

namespace platform::services {

// True when some allow entry of the call's scopes matches `url` and no deny entry does.
bool url_allowed(std::string_view url, const CallScopes& scopes);

}  // namespace platform::services
