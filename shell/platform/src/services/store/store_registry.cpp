/*
 * Turns a caller's path into one normalized file path and keeps a single store for each, so
 * callers that load the same file share its data. The path is checked first; open() then finds or
 * builds the store and gives a new one the next id, by which find() looks it up later. Both maps
 * and the id counter sit behind one mutex, and entries are not removed, so an id stays valid as
 * long as the registry.
 */
#include "services/store/store_registry.hpp"

#include "platform/app.hpp"

#include "services/store/atomic_file.hpp"
#include "services/store/store_file.hpp"

namespace platform::services {

Result<std::filesystem::path> resolve_store_path(const std::filesystem::path& base, std::string_view path) {
    const std::filesystem::path relative(path);
    // The system cuts a name at its first NUL: two names would share one file and overwrite each other.
    if (path.find('\0') != std::string_view::npos)
        return Error{"invalid store path `" + std::string(path) + "`: it holds a NUL character"};
    if (path.empty() || relative.filename().empty() || relative.filename() == ".")
        return Error{"invalid store path `" + std::string(path) + "`: no file name"};
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return Error{"invalid store path `" + std::string(path) + "`: it must be relative to the application's data folder"};
    for (const auto& part : relative) {
        if (part == "..") return Error{"invalid store path `" + std::string(path) + "`: \"..\" is not allowed"};
    }
    // The web engine keeps its own data (local storage, caches) in a folder beside the stores.
    if (const auto first = *relative.lexically_normal().begin(); first == kWebEngineDataFolder)
        return Error{"invalid store path `" + std::string(path) + "`: the web view's data folder is not a store"};
    if (base.empty()) return Error{"cannot resolve store path: the application's data folder is unknown"};
    // Normalized because the registry compares paths as keys: a/./b.json and a/b.json must meet in
    // one store.
    return (base / relative).lexically_normal();
}

StoreRegistry::Loaded StoreRegistry::open(const std::filesystem::path& file, const StoreOptions& options, SaveRunner runner) {
    // Held through the file read, so two simultaneous loads of a new path cannot build two stores
    // that overwrite each other.
    const std::lock_guard lock(mutex_);
    if (const auto it = by_path_.find(file); it != by_path_.end()) return it->second;

    remove_stale_temporaries(file);
    StoreFile read = options.create_new ? StoreFile{} : read_store_file(file);
    Json& data = read.data;
    if (options.defaults.is_object()) {
        for (const auto& item : options.defaults.items()) {
            // Values from the file win: {a:1} with defaults {a:2, b:3} gives {a:1, b:3}. Filling
            // them in does not count as a change, so by itself it causes no write.
            if (!data.contains(item.key())) data[item.key()] = item.value();
        }
    }
    auto store = std::make_shared<JsonStore>(file, std::move(data), std::move(runner), options.auto_save,
                                             std::move(read.blocked));
    const Loaded loaded{store, next_rid_++};
    by_path_.emplace(file, loaded);
    by_rid_.emplace(loaded.rid, store);
    // flush() would write nothing here, as a new store has no changes counted yet.
    if (options.create_new) store->save();  // createNew replaces what was there
    return loaded;
}

std::shared_ptr<JsonStore> StoreRegistry::find(std::uint64_t rid) const {
    const std::lock_guard lock(mutex_);
    const auto it = by_rid_.find(rid);
    return it == by_rid_.end() ? nullptr : it->second;
}

Result<void> StoreRegistry::flush_all() {
    std::vector<std::shared_ptr<JsonStore>> stores;
    {
        const std::lock_guard lock(mutex_);
        // Copies the pointers so that the slow writes run without the registry's lock.
        for (const auto& [rid, store] : by_rid_) stores.push_back(store);
    }
    Result<void> first = ok();
    for (const auto& store : stores) {
        auto r = store->flush();
        if (!r && first) first = r;
    }
    return first;
}

}  // namespace platform::services
