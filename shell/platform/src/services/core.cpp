// The core services every shell has: app, window and webview, and the stubs of the services whose
// commands this platform does not serve (they answer "Command <name> not found").
#include <string>

#include "platform/services.hpp"
#include "services/app/app_service.hpp"
#include "services/webview/webview_service.hpp"
#include "services/window/window_service.hpp"

namespace platform::services {
namespace {

class StubService final : public Service {
public:
    explicit StubService(std::string name) : name_(std::move(name)) {}
    std::string_view name() const override { return name_; }
    bool handle(App&, Invoke&) override { return false; }

private:
    std::string name_;
};

}  // namespace

std::vector<std::unique_ptr<Service>> core() {
    std::vector<std::unique_ptr<Service>> all;
    all.push_back(app_service());
    all.push_back(window_service());
    all.push_back(webview_service());
    // Menus and trays belong to the shell's native side here, images and paths have no page-side
    // use, and resource ids are owned by the service that made them (a store is shared by every
    // window, so no one page may close it).
    for (const char* stub : {"menu", "tray", "image", "path", "resources"}) all.push_back(std::make_unique<StubService>(stub));
    return all;
}

}  // namespace platform::services
