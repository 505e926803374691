#pragma once
// Reading a store's file at load. A file that cannot be used as a store (unreadable, not a regular
// file, a symlink, too large, not a JSON object, nested too deeply) is never overwritten silently:
// it is renamed aside as "<name>.corrupt-<time>" with a log line, and the store starts empty.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/json.hpp"
#include "platform/result.hpp"

namespace platform::services {

// Store files are small (a login flag, settings); a larger one is kept aside unread, so a start is
// never held up reading it.
inline constexpr std::uint64_t kMaxStoreFileBytes = 16u << 20;

struct StoreFile {
    Json data = Json::object();
    // Set when an unusable file could not be moved aside either: the store must not write over it.
    std::optional<Error> blocked;
};

StoreFile read_store_file(const std::filesystem::path& path, std::uint64_t max_bytes = kMaxStoreFileBytes);

}  // namespace platform::services
