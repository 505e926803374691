#pragma once
// The "store" service: commands over the shared JSON stores, and load() for native callers.
#include <memory>

#include "platform/store.hpp"
#include "services/store/save_timer.hpp"
#include "services/store/store_registry.hpp"

namespace platform::services {

// Reads the `options` argument of "load": { autoSave?: ms | bool, defaults?: object, createNew?: bool }.
Result<StoreOptions> parse_store_options(const Invoke& call);

class JsonStoreService final : public StoreService {
public:
    JsonStoreService();
    ~JsonStoreService() override;  // writes pending changes of every store

    std::string_view name() const override { return "store"; }
    bool handle(App& app, Invoke& call) override;
    std::vector<std::string> commands() const override;
    Result<std::shared_ptr<Store>> load(App& app, std::string_view path, const StoreOptions& options = {}) override;
    // Pending delayed saves are written before the process ends.
    void on_exit(App&) override;

    // Writes every store with pending changes now; for the application's exit.
    Result<void> flush_all() { return registry_->flush_all(); }

    struct Commands;  // the command table and its handlers

private:
    // Shared with worker tasks, which may outlive a call.
    std::shared_ptr<StoreRegistry> registry_;
    // Waits out the stores' save delays; the stores reach it weakly, so it ends with the service.
    std::shared_ptr<SaveTimer> timer_;
};

}  // namespace platform::services
