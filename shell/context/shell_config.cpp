/*
 * Turns a ContextSettings record into the two records the platform takes: the shell configuration
 * and the package record. The compiled-in values are checked partly by static_assert, while both
 * make_ functions check whatever settings they are handed and report failure through a Result
 * instead of throwing. Neither function reads the compiled-in record itself; the caller passes it
 * or another one.
 */
#include "shell_config.hpp"

#include <string>

#include "context_settings.hpp"
#include "url_check.hpp"

namespace zorvik {
namespace {

constexpr std::string_view kDevUrl = "http://localhost:1420";
// url_error can run during compilation, so a malformed address here stops the build;
// make_shell_config repeats the check for settings that come from elsewhere.
static_assert(url_error(kDevUrl) == nullptr, "the development-server address must parse as a URL");
// 152 characters for a key id of 16 hex digits; the key file names its id without leading zeros.
static_assert(settings::kUpdatePubkey.size() >= 132 && settings::kUpdatePubkey.size() <= 152,
              "the update public key must be the Base64 form of a public key file");

// The fields are views of text with static lifetime, so the reference from compiled_settings and
// copies of the record stay valid. Designated initialisers must follow the order of the struct's
// fields.
constexpr ContextSettings kCompiled{
    .product_name = "Zorvik",
    .version = settings::kVersion,
    .identifier = "com.zorvik.app",
    .dev_url = kDevUrl,
    .frontend_dist = "../dist",
    .update_host = settings::kUpdateHost,
    .update_pubkey = settings::kUpdatePubkey,
    .authors = settings::kAuthors,
    .description = "zorvik",
    .package_name = "zorvik",
};

}  // namespace

const ContextSettings& compiled_settings() noexcept { return kCompiled; }

platform::Json make_updater_config(std::string_view update_host, std::string_view update_pubkey) {
    platform::Json updater = platform::Json::object();
    updater["endpoints"] = platform::Json::array(
        {"https://" + std::string(update_host) + "/zorvik-desk/latest_{{target}}.json"});
    updater["pubkey"] = std::string(update_pubkey);
    platform::Json windows = platform::Json::object();
    windows["installMode"] = "passive";
    updater["windows"] = std::move(windows);
    return updater;
}

platform::Result<platform::ShellConfig> make_shell_config(const ContextSettings& s) {
    platform::ShellConfig config;
    config.product_name = std::string(s.product_name);
    config.version = std::string(s.version);
    config.identifier = std::string(s.identifier);

    // App section: no windows (the start-up step opens them), no policies, every flag off.
    config.app = platform::AppSection{};

    if (const char* err = url_error(s.dev_url)) return platform::Error{"invalid development-server address: " + std::string(err)};
    config.build.dev_url = std::string(s.dev_url);
    config.build.frontend_dist = std::string(s.frontend_dist);

    config.bundle.active = true;
    config.bundle.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                           "icons/icon.ico"};

    platform::Json updater = make_updater_config(s.update_host, s.update_pubkey);
    // Copied out because `updater` is moved into the plugins section below. The address is checked
    // with its placeholder unfilled, so url_error has to accept the braces; a bad host is caught
    // here as well.
    const std::string endpoint = updater["endpoints"][0].get<std::string>();
    if (const char* err = url_error(endpoint)) return platform::Error{"invalid update endpoint: " + std::string(err)};
    config.plugins.emplace("updater", std::move(updater));
    return config;
}

platform::Result<platform::PackageRecord> make_package_record(const ContextSettings& s) {
    auto version = platform::SemVer::parse(s.version);
    // Checked before the record is filled, so a failure returns only the error with the parser's
    // message.
    if (!version) return platform::Error{"invalid package version: " + version.error().message};
    platform::PackageRecord pkg;
    pkg.name = std::string(s.product_name);
    pkg.version = std::move(version).value();
    pkg.authors = std::string(s.authors);
    pkg.description = std::string(s.description);
    pkg.package_name = std::string(s.package_name);
    return pkg;
}

}  // namespace zorvik
