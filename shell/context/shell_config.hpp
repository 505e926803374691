#pragma once
// The compiled-in configuration record and package record.
#include <string_view>

#include "platform/app_context.hpp"
#include "platform/result.hpp"

namespace zorvik {

// The values the records are made from. `compiled_settings()` holds this build's values; tests
// may pass others (e.g. a version text that does not parse).
struct ContextSettings {
    std::string_view product_name;
    std::string_view version;
    std::string_view identifier;
    std::string_view dev_url;
    std::string_view frontend_dist;
    std::string_view update_host;
    std::string_view update_pubkey;  // Base64 of the signature public key file, 132 to 152 characters
    std::string_view authors;
    std::string_view description;
    std::string_view package_name;
};

const ContextSettings& compiled_settings() noexcept;

// The self-update service's entry of the plugins section.
platform::Json make_updater_config(std::string_view update_host, std::string_view update_pubkey);

// Fails with the parser's message when the development-server address is not a URL.
platform::Result<platform::ShellConfig> make_shell_config(const ContextSettings& s);

// Fails with the parser's message when the version text is not a semantic version.
platform::Result<platform::PackageRecord> make_package_record(const ContextSettings& s);

}  // namespace zorvik
