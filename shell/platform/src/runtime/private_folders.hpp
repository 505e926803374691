#pragma once
// The application's data and cache folders hold the sign-in tokens (the web view's local storage)
// and the stores: they are the user's alone, folders 0700 and files 0600.
#include <filesystem>

#include "platform/result.hpp"

namespace platform::runtime {

// Creates `root` and its missing parents as 0700, then takes every right of group and others
// from what is inside (folders become 0700, files lose their group and other bits), also what an
// older version left readable. Links are not followed. Stops at nothing: the first error is told.
Result<void> make_private(const std::filesystem::path& root);

}  // namespace platform::runtime
