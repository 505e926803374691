#pragma once
// The compiled-in permission set: which shell commands the console's pages may call.
#include <memory>

#include "platform/permissions.hpp"

namespace zorvik {

platform::ResolvedSet build_resolved_set();
std::shared_ptr<const platform::PermissionChecker> build_permission_checker();

}  // namespace zorvik
