#pragma once
// Everything the build derives from the application's configuration, handed to `run`.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/asset_source.hpp"
#include "platform/identity.hpp"
#include "platform/json.hpp"
#include "platform/permissions.hpp"
#include "platform/semver.hpp"

namespace platform {

struct Image {
    std::span<const std::uint8_t> rgba;  // read-only view of static data
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct WindowConfig {
    std::string label;
    std::string url;
};

// The configuration as it holds them: every field is recorded, and some are read by nothing on
// this platform (`csp`, `dev_csp`, `freeze_prototype`, `asset_protocol_*`, `capabilities`,
// `headers`, `macos_private_api`, `with_global_api`, `enable_gtk_app_id`, `bundle`): they are kept
// so that the record matches the configuration, not applied.
struct SecurityConfig {
    std::optional<std::string> csp;
    std::optional<std::string> dev_csp;
    bool freeze_prototype = false;
    bool asset_protocol_enabled = false;
    std::vector<std::string> asset_protocol_scope;
    std::vector<std::string> capabilities;
    Json headers = Json::object();
};

struct AppSection {
    std::vector<WindowConfig> windows;
    SecurityConfig security;
    std::optional<Json> tray;
    bool macos_private_api = false;
    bool with_global_api = false;
    bool enable_gtk_app_id = false;
};

struct BuildSection {
    std::string dev_url;        // parsed and checked when the context is built
    std::string frontend_dist;  // "../dist"
};

struct BundleSection {
    bool active = true;
    std::vector<std::string> icons;
};

struct ShellConfig {
    std::optional<std::string> product_name;
    std::optional<std::string> version;
    std::string identifier;
    AppSection app;
    BuildSection build;
    BundleSection bundle;
    std::map<std::string, Json> plugins;
};

struct PackageRecord {
    std::string name;
    SemVer version;
    std::string authors;
    std::string description;
    std::string package_name;
};

struct AppContext {
    Identity identity;  // the names the platform uses for the application
    ShellConfig config;
    PackageRecord package;
    std::optional<std::vector<std::uint8_t>> app_icon;
    std::optional<Image> default_window_icon;
    std::optional<Image> tray_icon;
    std::unique_ptr<AssetSource> assets;
    std::shared_ptr<const PermissionChecker> permissions;
    std::optional<std::vector<std::string>> service_scripts;
};

}  // namespace platform
