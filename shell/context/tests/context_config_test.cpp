/*
 * Checks what the builder functions make of the compiled settings: the shell configuration, the
 * updater block, the package record, the assembled application context and the URL check. Expected
 * values are literals or the settings:: and embedded:: constants, so changing a compiled value
 * that is spelled out here means changing the test too. Failure is reported in two ways:
 * make_shell_config and make_package_record return a result to be tested with ok(), while
 * build_app_context throws ContextBuildError. The tests share no mutable state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <sodium.h>

#include <string>

#include "app_context_builder.hpp"
#include "asset_table.hpp"
#include "context_settings.hpp"
#include "url_check.hpp"

namespace zorvik {
namespace {

TEST(ContextConfig, ConfigurationRecordHoldsTheCompiledValues) {
    const auto result = make_shell_config(compiled_settings());
    ASSERT_TRUE(result.ok()) << result.error().message;
    const platform::ShellConfig& c = result.value();
    EXPECT_EQ(c.product_name, "Zorvik");
    EXPECT_EQ(c.version, "1.1.8");
    EXPECT_EQ(c.identifier, "com.zorvik.app");

    EXPECT_TRUE(c.app.windows.empty());
    EXPECT_FALSE(c.app.security.csp.has_value());
    EXPECT_FALSE(c.app.security.dev_csp.has_value());
    EXPECT_FALSE(c.app.security.freeze_prototype);
    EXPECT_FALSE(c.app.security.asset_protocol_enabled);
    EXPECT_TRUE(c.app.security.asset_protocol_scope.empty());
    EXPECT_TRUE(c.app.security.capabilities.empty());
    EXPECT_TRUE(c.app.security.headers.empty());
    EXPECT_FALSE(c.app.tray.has_value());
    EXPECT_FALSE(c.app.macos_private_api || c.app.with_global_api || c.app.enable_gtk_app_id);

    EXPECT_EQ(c.build.dev_url, "http://localhost:1420");
    EXPECT_EQ(c.build.frontend_dist, "../dist");
    EXPECT_TRUE(c.bundle.active);
    EXPECT_EQ(c.bundle.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                        "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"}));

    // The updater object must have exactly three keys (endpoints, windows and pubkey), so an extra
    // key fails even when these three are right.
    ASSERT_EQ(c.plugins.size(), 1u);
    const platform::Json& updater = c.plugins.at("updater");
    ASSERT_TRUE(updater.is_object());
    EXPECT_EQ(updater.size(), 3u);
    ASSERT_EQ(updater["endpoints"].size(), 1u);
    // Only the host is filled in; {{target}} has to survive as literal text in the configured
    // endpoint.
    EXPECT_EQ(updater["endpoints"][0],
              "https://" + std::string(settings::kUpdateHost) + "/zorvik-desk/latest_{{target}}.json");
    EXPECT_EQ(updater["windows"], platform::Json::parse(R"({"installMode":"passive"})"));
    EXPECT_EQ(updater["pubkey"], std::string(settings::kUpdatePubkey));
}

TEST(ContextConfig, PublicKeyIsTheBase64OfAPublicKeyFile) {
    const std::string pubkey = make_updater_config("h", settings::kUpdatePubkey)["pubkey"];
    // Base64 turns four characters into at most three bytes, so a buffer as long as the text is
    // large enough. The real length comes back in len, and the resize below drops the unused zero
    // bytes that back() would otherwise see.
    std::string decoded(pubkey.size(), '\0');
    std::size_t len = 0;
    ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(decoded.data()), decoded.size(), pubkey.c_str(),
                                pubkey.size(), nullptr, &len, nullptr, sodium_base64_VARIANT_ORIGINAL),
              0);
    decoded.resize(len);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(decoded.rfind("untrusted comment: ", 0), 0u);
    EXPECT_NE(decoded.find("\n"), std::string::npos);
    EXPECT_EQ(decoded.back(), '\n');
}

TEST(ContextConfig, PackageRecordParsesTheVersion) {
    const auto pkg = make_package_record(compiled_settings());
    ASSERT_TRUE(pkg.ok());
    EXPECT_EQ(pkg->name, "Zorvik");
    // "1.1.8" splits into 1, 1 and 8; with no "-" or "+" suffix, pre and build stay empty.
    EXPECT_EQ(pkg->version.major, 1u);
    EXPECT_EQ(pkg->version.minor, 1u);
    EXPECT_EQ(pkg->version.patch, 8u);
    EXPECT_TRUE(pkg->version.pre.empty());
    EXPECT_TRUE(pkg->version.build.empty());
    EXPECT_EQ(pkg->authors, settings::kAuthors);
    EXPECT_EQ(pkg->description, "zorvik");
    EXPECT_EQ(pkg->package_name, "zorvik");
}

TEST(ContextConfig, ContextCarriesIconsTableAndChecker) {
    const platform::AppContext ctx = build_app_context();
    EXPECT_FALSE(ctx.app_icon.has_value());
    EXPECT_FALSE(ctx.tray_icon.has_value());
    ASSERT_TRUE(ctx.default_window_icon.has_value());
    EXPECT_EQ(ctx.default_window_icon->width, 32u);
    EXPECT_EQ(ctx.default_window_icon->height, 32u);
    // 32 x 32 pixels at 4 bytes each give 4096 bytes.
    EXPECT_EQ(ctx.default_window_icon->rgba.size(), 4096u);
    EXPECT_EQ(ctx.default_window_icon->rgba.data(), embedded::kDefaultWindowIcon.data()) << "a view, not a copy";
    ASSERT_NE(ctx.assets, nullptr);
    const auto entries = ctx.assets->entries();
    ASSERT_FALSE(entries.empty());
    // Compares addresses, not contents: the first listed entry must point at the stored bytes of
    // the first embedded entry.
    EXPECT_EQ(entries[0].stored.data(), embedded::kAssetMap.entries[0].value.data());
    EXPECT_NE(ctx.permissions, nullptr);
    EXPECT_FALSE(ctx.service_scripts.has_value());
    EXPECT_EQ(ctx.package.version.to_string(), "1.1.8");
}

TEST(ContextConfig, ValuesThatDoNotParseStopTheBuild) {
    // Each case takes a fresh copy of the compiled settings and spoils one field, so one bad value
    // cannot hide another. "1.1" lacks the patch number, and the space in the host ends up inside
    // the updater endpoint.
    ContextSettings bad_url = compiled_settings();
    bad_url.dev_url = "localhost:1420 not a url";
    EXPECT_THROW(build_app_context(bad_url), ContextBuildError);
    ContextSettings bad_version = compiled_settings();
    bad_version.version = "1.1";
    EXPECT_THROW(build_app_context(bad_version), ContextBuildError);
    ContextSettings bad_host = compiled_settings();
    bad_host.update_host = "host with space";
    EXPECT_THROW(build_app_context(bad_host), ContextBuildError);
}

TEST(ContextConfig, UrlCheck) {
    struct Case {
        const char* url;
        bool ok;
    };
    // A null result from url_error means the URL is accepted. The refused cases include a missing
    // "//", an empty host, port 99999 (above 65535), a non-digit in the port, a scheme starting
    // with a digit, and user information before the host. Braces in the path must pass, because
    // the updater endpoint contains {{target}}.
    const Case cases[] = {
        {"http://localhost:1420", true},       {"https://updates.example.com/a/{{target}}.json", true},
        {"http://127.0.0.1:8080/x?y#z", true}, {"http://[::1]:1420/", true},
        {"localhost:1420", false},             {"/relative", false},
        {"http://:1420", false},               {"http://host:99999", false},
        {"http://host:12ab", false},           {"1http://host", false},
        {"http://ho st/", false},              {"http://host/a b", false},
        {"http://user@host/", false},          {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(url_error(c.url) == nullptr, c.ok) << c.url;
}

}  // namespace
}  // namespace zorvik
