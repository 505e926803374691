#pragma once
// Key-value stores held in JSON files with delayed saving; one store per path, shared by all windows.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.hpp"
#include "platform/result.hpp"
#include "platform/service.hpp"

namespace platform {

class Store {
public:
    virtual ~Store() = default;
    virtual const std::filesystem::path& path() const = 0;
    virtual std::optional<Json> get(std::string_view key) const = 0;  // a copy, under the store's lock
    virtual void set(std::string key, Json value) = 0;
    virtual bool remove(std::string_view key) = 0;
    virtual bool has(std::string_view key) const = 0;
    virtual std::vector<std::string> keys() const = 0;
    virtual void clear() = 0;
    virtual Result<void> save() = 0;  // atomic: temporary file, flush, rename
};

struct StoreOptions {
    std::optional<std::chrono::milliseconds> auto_save = std::chrono::milliseconds(100);  // nullopt: off
    Json defaults = Json::object();
    bool create_new = false;
};

class StoreService : public Service {
public:
    // Resolves `path` against the application's data folder (never into the web view's own data
    // folder); returns the store already held for that path, or creates it and loads the file. A
    // missing file leaves it empty; a file that cannot be used as a store (unreadable, not a
    // regular file, a link, too large, not a JSON object, too deeply nested) is renamed aside as
    // "<name>.corrupt-<time>" with a line on standard error, and the store starts empty.
    virtual Result<std::shared_ptr<Store>> load(App& app, std::string_view path, const StoreOptions& options = {}) = 0;
};

}  // namespace platform
