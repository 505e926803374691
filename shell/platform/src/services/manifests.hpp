#pragma once
// Each service's permission manifest, defined beside the service.
#include "platform/permissions.hpp"

namespace platform::services {

PluginManifest app_manifest();
PluginManifest window_manifest();
PluginManifest webview_manifest();
void add_stub_manifests(ManifestMap& manifests);  // "core:menu", "core:tray", "core:image", …
PluginManifest dialog_manifest();
PluginManifest fs_manifest();
PluginManifest notification_manifest();
PluginManifest opener_manifest();
PluginManifest os_manifest();
PluginManifest process_manifest();
PluginManifest store_manifest();
PluginManifest updater_manifest();

}  // namespace platform::services
