// The core services every shell has: app, window and webview, and the stubs of the services whose
// commands this platform does not serve (they answer "Command <name> not found").
#include <string>

#include "platform/services.hpp"
#include "services/app/app_service.hpp"
#include "services/common/command_table.hpp"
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

// The stubs' catalogues: commands named for pages that this platform leaves to its native side
// (menus, trays) or that have no page-side use (images, paths); resource ids are owned by the
// service that made them (a store is shared by every window, so no one page may close it).
struct Stub {
    const char* name;
    const char* commands;
    const char* description;
};
constexpr Stub kStubs[] = {
    {"menu",
     "append create_default get insert is_checked is_enabled items new popup prepend remove remove_at "
     "set_accelerator set_as_app_menu set_as_help_menu_for_nsapp set_as_window_menu set_as_windows_menu_for_nsapp "
     "set_checked set_enabled set_icon set_text text",
     "Default core plugins set for menus."},
    {"tray",
     "get_by_id new remove_by_id set_icon set_icon_as_template set_menu set_show_menu_on_left_click "
     "set_temp_dir_path set_title set_tooltip set_visible",
     "Default core plugins set for the tray icon."},
    {"image", "from_bytes from_path new rgba size", "Default core plugins set for images."},
    {"path", "basename dirname extname is_absolute join normalize resolve resolve_directory",
     "Default core plugins set for paths."},
    {"resources", "close", "Default core plugins set for resources."},
};

}  // namespace

std::vector<std::unique_ptr<Service>> core() {
    std::vector<std::unique_ptr<Service>> all;
    all.push_back(app_service());
    all.push_back(window_service());
    all.push_back(webview_service());
    for (const auto& stub : kStubs) all.push_back(std::make_unique<StubService>(stub.name));
    return all;
}

void add_stub_manifests(ManifestMap& manifests) {
    for (const auto& stub : kStubs)
        manifests.emplace(std::string("core:") + stub.name,
                          command_manifest({.unserved = words(stub.commands), .description = stub.description}));
}

}  // namespace platform::services
