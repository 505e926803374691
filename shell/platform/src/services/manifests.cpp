// The permission catalogue: every service's manifest, each made beside its service.
#include "platform/services.hpp"
#include "runtime/event_service.hpp"
#include "services/manifests.hpp"

namespace platform::services {

// Keys line up with permission names: "core:app:default" in the core set goes with the entry under
// "core:app". A key changed here must change in those names too.
ManifestMap manifests() {
    ManifestMap all;
    PluginManifest core;
    // The "core" entry gets nothing but this default set, which bundles the default sets of the
    // "core:" entries by name.
    core.default_set = PermissionGroup{"default", "Default core plugins set.",
                                       {"core:path:default", "core:event:default", "core:window:default",
                                        "core:webview:default", "core:app:default", "core:image:default",
                                        "core:resources:default", "core:menu:default", "core:tray:default"}};
    all.emplace("core", std::move(core));
    all.emplace("core:app", app_manifest());
    all.emplace("core:event", runtime::event_manifest());
    all.emplace("core:webview", webview_manifest());
    all.emplace("core:window", window_manifest());
    // Takes the map by reference because it adds several entries, where the other functions return
    // one manifest each.
    add_stub_manifests(all);
    all.emplace("dialog", dialog_manifest());
    all.emplace("fs", fs_manifest());
    all.emplace("notification", notification_manifest());
    all.emplace("opener", opener_manifest());
    all.emplace("os", os_manifest());
    all.emplace("process", process_manifest());
    all.emplace("store", store_manifest());
    all.emplace("updater", updater_manifest());
    return all;
}

}  // namespace platform::services
