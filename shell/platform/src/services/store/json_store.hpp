#pragma once
// One key-value store held in memory and written to its JSON file, with delayed saving.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/store.hpp"

namespace platform::services {

// Runs a task off the calling thread (the application's worker pool).
using Spawner = std::function<void(std::function<void()>)>;
// Runs a short task once a time has come (the store service's timer thread).
using Alarm = std::function<void(std::chrono::steady_clock::time_point, std::function<void()>)>;

// How a store writes later: the timer waits out the delay, the pool does the write.
struct SaveRunner {
    Spawner spawn;
    Alarm alarm;
};

class JsonStore final : public Store, public std::enable_shared_from_this<JsonStore> {
public:
    // `auto_save`: delay after the last change before the file is written; nullopt keeps changes
    // in memory until save(). `blocked`: why the file must not be written (see StoreFile).
    JsonStore(std::filesystem::path path, Json initial, SaveRunner runner,
              std::optional<std::chrono::milliseconds> auto_save, std::optional<Error> blocked = std::nullopt);
    ~JsonStore() override;  // writes changes that are still pending

    const std::filesystem::path& path() const override { return path_; }
    std::optional<Json> get(std::string_view key) const override;
    void set(std::string key, Json value) override;
    bool remove(std::string_view key) override;
    bool has(std::string_view key) const override;
    std::vector<std::string> keys() const override;
    void clear() override;
    Result<void> save() override;

    bool dirty() const;
    // Writes now when changes are pending (used at exit).
    Result<void> flush();

private:
    void changed(std::unique_lock<std::mutex>& lock);  // `lock` holds mutex_; may release it
    void arm(std::chrono::steady_clock::time_point when);
    void on_alarm();
    void run_delayed_save();

    const std::filesystem::path path_;
    const SaveRunner runner_;
    const std::optional<std::chrono::milliseconds> auto_save_;
    const std::optional<Error> blocked_;

    mutable std::mutex mutex_;  // guards everything below
    Json data_;
    std::uint64_t change_gen_ = 0;
    std::uint64_t saved_gen_ = 0;
    bool saver_pending_ = false;  // an alarm or a delayed write is on its way
    std::chrono::steady_clock::time_point deadline_{};

    std::mutex write_mutex_;  // one writer at a time, so an older snapshot never lands last
};

}  // namespace platform::services
