/*
 * Turns the application's updater entry into an UpdaterConfig and supplies the build's platform
 * names and the endpoint expansion that a check uses. Endpoints and public key are required and
 * their absence is an error; the install mode is optional. The key is taken as text here and
 * parsed only when a download needs it.
 */
#include "services/updater/updater_config.hpp"

#include <algorithm>
#include <cctype>

namespace platform::updater {

Result<UpdaterConfig> read_config(const AppContext& context) {
    const auto entry = context.config.plugins.find("updater");
    if (entry == context.config.plugins.end() || !entry->second.is_object()) {
        return Error{"the updater is not configured"};
    }
    const Json& json = entry->second;
    UpdaterConfig config;
    const auto endpoints = json.find("endpoints");
    if (endpoints == json.end() || !endpoints->is_array() || endpoints->empty()) {
        return Error{"the updater configuration lists no endpoint"};
    }
    for (const auto& endpoint : *endpoints) {
        if (!endpoint.is_string()) return Error{"the updater configuration has an endpoint that is not text"};
        config.endpoints.push_back(endpoint.get<std::string>());
    }
    const auto pubkey = json.find("pubkey");
    if (pubkey == json.end() || !pubkey->is_string()) return Error{"the updater configuration has no public key"};
    config.pubkey = pubkey->get<std::string>();
    // Optional: a missing or mistyped windows section or installMode is passed over and leaves the
    // default "passive".
    if (const auto windows = json.find("windows"); windows != json.end() && windows->is_object()) {
        if (const auto mode = windows->find("installMode"); mode != windows->end() && mode->is_string()) {
            config.install_mode = mode->get<std::string>();
        }
    }
    return config;
}

std::string_view default_target() {
#if defined(_WIN32)
    return "windows";
#elif defined(__APPLE__)
    return "darwin";
#else
    return "linux";
#endif
}

std::string_view build_arch() {
#if defined(__x86_64__) || defined(_M_X64)
    return "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    return "aarch64";
#elif defined(__i386__) || defined(_M_IX86)
    return "i686";
#elif defined(__arm__)
    return "armv7";
#else
    return "unknown";
#endif
}

// On 64-bit x86 Linux this gives "linux-x86_64".
std::string release_target() { return std::string(default_target()) + "-" + std::string(build_arch()); }

// At most 64 characters. The cast matters because isalnum is undefined for negative char values,
// which bytes above 127 can be.
bool is_valid_target(std::string_view target) {
    return !target.empty() && target.size() <= 64 && std::all_of(target.begin(), target.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

// Scans left to right: with target "linux", "latest_{{target}}.json" becomes "latest_linux.json".
// Inserted values are not scanned again, so braces inside a value are not expanded. An opening
// "{{" without a closing "}}" ends the loop, and the rest is copied unchanged.
std::string expand_endpoint(std::string_view url_template, const std::map<std::string, std::string>& values) {
    std::string out;
    while (!url_template.empty()) {
        const auto open = url_template.find("{{");
        if (open == std::string_view::npos) break;
        const auto close = url_template.find("}}", open + 2);
        if (close == std::string_view::npos) break;
        out.append(url_template.substr(0, open));
        const std::string name(url_template.substr(open + 2, close - open - 2));
        if (const auto it = values.find(name); it != values.end()) {
            out += it->second;
        } else {
            out.append(url_template.substr(open, close + 2 - open));  // unknown names stay as written
        }
        url_template.remove_prefix(close + 2);
    }
    out.append(url_template);
    return out;
}

}  // namespace platform::updater
