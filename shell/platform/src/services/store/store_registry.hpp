#pragma once
// The stores the service holds: one per resolved file path, each under one resource id.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/store.hpp"
#include "services/store/json_store.hpp"

namespace platform::services {

// A store path given by a caller, resolved inside `base`. Absolute paths and ".." components are
// refused, so a page cannot make the store write outside the application's data folder.
Result<std::filesystem::path> resolve_store_path(const std::filesystem::path& base, std::string_view path);

class StoreRegistry {
public:
    struct Loaded {
        std::shared_ptr<JsonStore> store;
        std::uint64_t rid = 0;
    };

    // The store already held for `file` (options of later loads are ignored), or a new one.
    // Reloading the same path returns the same store under the same resource id.
    Loaded open(const std::filesystem::path& file, const StoreOptions& options, SaveRunner runner);
    std::shared_ptr<JsonStore> find(std::uint64_t rid) const;
    // Writes every store with pending changes; the first error is returned.
    Result<void> flush_all();

private:
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, Loaded> by_path_;
    std::map<std::uint64_t, std::shared_ptr<JsonStore>> by_rid_;
    std::uint64_t next_rid_ = 1;
};

}  // namespace platform::services
