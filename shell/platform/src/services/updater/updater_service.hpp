#pragma once
// The "updater" service: check / download / install / download_and_install.
//
// Every command answers from the worker pool; the main thread only reads the arguments. A check
// that finds a newer version keeps it as a pending update under a resource id (rid); download
// fetches and verifies its package and keeps the verified bytes under the same rid; install puts
// them in place. Nothing unverified is ever kept or installed.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/service.hpp"

namespace platform::updater {

struct UpdaterSettings {
    // PEM file trusted instead of the system's certificate store, and the file that install
    // replaces instead of the running executable. Only tests set these: the shipped program makes
    // the service through services::updater(), which leaves both empty.
    std::optional<std::filesystem::path> trust_store;
    std::optional<std::filesystem::path> install_target;

    std::chrono::milliseconds connect_timeout{15'000};
    std::chrono::milliseconds check_timeout{30'000};     // a check's "timeout" argument overrides it
    std::chrono::milliseconds max_check_timeout{300'000};
    std::chrono::milliseconds download_timeout{3'600'000};
    std::chrono::seconds stall_timeout{30};
    std::uint64_t max_manifest_bytes = 1u << 20;
    std::uint64_t max_package_bytes = 512u << 20;
    std::size_t max_pending_updates = 8;
};

class UpdaterService final : public Service {
public:
    explicit UpdaterService(UpdaterSettings settings = {});
    ~UpdaterService() override;

    std::string_view name() const override { return "updater"; }
    bool handle(App& app, Invoke& call) override;
    std::vector<std::string> commands() const override;

    struct State;
    struct Commands;  // the command table and its handlers

private:
    std::shared_ptr<State> state_;  // shared with the work in flight, which may outlive the service
};

}  // namespace platform::updater
