#pragma once
// The updater's work, run on the worker pool: the pending updates and the steps that use them.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app.hpp"
#include "platform/invoke.hpp"
#include "platform/json.hpp"
#include "platform/result.hpp"
#include "services/updater/https_get.hpp"
#include "services/updater/manifest.hpp"
#include "services/updater/updater_config.hpp"
#include "services/updater/updater_service.hpp"

namespace platform::updater {

struct PendingUpdate {
    UpdateManifest manifest;
    SemVer running;  // the version that listed it, which the package must be newer than
    std::vector<std::pair<std::string, std::string>> headers;  // the check's, sent again for the package

    enum class Phase { Listed, Downloading, Downloaded, Installing };
    std::mutex mutex;  // guards phase and package
    Phase phase = Phase::Listed;
    std::vector<std::uint8_t> package;  // verified bytes, once Downloaded
};

struct UpdaterService::State {
    explicit State(UpdaterSettings s) : settings(std::move(s)) {}

    const UpdaterSettings settings;
    std::mutex mutex;  // guards the table
    std::map<std::uint64_t, std::shared_ptr<PendingUpdate>> updates;
    std::uint64_t next_rid = 1;

    std::uint64_t add(std::shared_ptr<PendingUpdate> update);
    std::shared_ptr<PendingUpdate> find(std::uint64_t rid);
    void remove(std::uint64_t rid);
};

struct CheckRequest {
    UpdaterConfig config;
    std::string current_version;
    std::string target;
    std::optional<std::chrono::milliseconds> timeout;
    std::vector<std::pair<std::string, std::string>> headers;
};

// null, or the update record {rid, currentVersion, version, date, body, rawJson}.
Result<Json> run_check(UpdaterService::State& state, const CheckRequest& request);

// Fetches and verifies the package of `rid`, reporting progress on `events` (may be null).
Result<void> run_download(UpdaterService::State& state, const UpdaterConfig& config, std::uint64_t rid,
                          const std::shared_ptr<Channel>& events);

// Puts the verified package of `rid` in place.
Result<void> run_install(UpdaterService::State& state, App& app, const UpdaterConfig& config, std::uint64_t rid);

}  // namespace platform::updater
