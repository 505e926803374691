#pragma once
// Replaces a file so that a crash at any moment leaves either the old or the new content.
#include <filesystem>
#include <string_view>

#include "platform/result.hpp"

namespace platform::services {

// Writes `content` to a temporary file beside `target`, flushes it to disk, renames it over
// `target` and flushes the folder. Creates the folder when it is missing.
Result<void> write_file_atomically(const std::filesystem::path& target, std::string_view content);

// Removes temporary files beside `target` that writers which no longer run left behind (a
// process killed in the middle of a save).
void remove_stale_temporaries(const std::filesystem::path& target);

}  // namespace platform::services
