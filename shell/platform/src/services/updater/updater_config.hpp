#pragma once
// The updater's settings from the "updater" entry of the configuration's plugins section:
//   { "endpoints": ["https://host/dir/latest_{{target}}.json"], "pubkey": "<base64>",
//     "windows": { "installMode": "passive" } }
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app_context.hpp"
#include "platform/result.hpp"

namespace platform::updater {

struct UpdaterConfig {
    std::vector<std::string> endpoints;  // URL templates
    std::string pubkey;                  // base64 of the public key file
    std::string install_mode = "passive";
};

Result<UpdaterConfig> read_config(const AppContext& context);

// This build's platform name and processor architecture ("linux", "x86_64").
std::string_view default_target();
std::string_view build_arch();

// The platform target a release of this build is signed for: "<platform>-<architecture>".
std::string release_target();

// A target the console may ask for: letters, digits, '-' and '_' (it becomes part of the URL).
bool is_valid_target(std::string_view target);

// Puts the values in place of "{{name}}" in an endpoint template.
std::string expand_endpoint(std::string_view url_template, const std::map<std::string, std::string>& values);

}  // namespace platform::updater
