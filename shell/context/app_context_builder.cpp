/*
 * Assembles the platform's application context in two stages. The configuration and package
 * records, which can fail to build, are made first, together with the asset table and the
 * permission checker; a failure is printed and thrown as an exception. Only then is the context
 * filled in, so a caller gets a complete one or none.
 */
#include "app_context_builder.hpp"

#include <cstdio>

#include "app_identity.hpp"
#include "asset_table.hpp"
#include "embedded_data.hpp"
#include "permission_set.hpp"

namespace zorvik {
namespace {

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "building the application context failed: %s\n", message.c_str());
    throw ContextBuildError(message);
}

}  // namespace

platform::AppContext build_app_context(const ContextSettings& settings) {
    auto config = make_shell_config(settings);
    if (!config) fail(config.error().message);
    auto assets = AssetTable::embedded();  // refers to static data; copies nothing
    auto package = make_package_record(settings);
    if (!package) fail(package.error().message);
    auto permissions = build_permission_checker();

    platform::AppContext ctx;
    ctx.identity = app_identity();
    // Taking the value needs no further check: fail never returns, so both results hold one by
    // now.
    ctx.config = std::move(config).value();
    ctx.package = std::move(package).value();
    ctx.app_icon = std::nullopt;
    ctx.default_window_icon =
        platform::Image{embedded::kDefaultWindowIcon, kDefaultWindowIconSide, kDefaultWindowIconSide};
    ctx.tray_icon = std::nullopt;
    ctx.assets = std::move(assets);
    ctx.permissions = std::move(permissions);
    ctx.service_scripts = std::nullopt;
    return ctx;
}

platform::AppContext build_app_context() { return build_app_context(compiled_settings()); }

}  // namespace zorvik
