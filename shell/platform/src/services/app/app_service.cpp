/*
 * Answers a page's questions about the application directly from the app's context, within the
 * handler call itself. The table near the end ties command names to the private methods. The base
 * class searches it for each call, and the manifest takes its served names from it too, so a
 * command entered there is both answered and given its permission pair.
 */
#include "services/app/app_service.hpp"

#include "services/common/command.hpp"
#include "services/common/command_table.hpp"
#include "services/manifests.hpp"

namespace platform::services {
namespace {

class AppService final : public TableService<AppService> {
public:
    std::string_view name() const override { return "app"; }
    static const CommandEntry<AppService> kCommands[];

private:
    void name_of(App& app, Invoke& call) {
        const AppContext& context = app.context();
        // The configured product name wins; the package name stands in only when the configuration
        // has none.
        call.resolve(context.config.product_name.value_or(context.package.name));
    }
    void version(App& app, Invoke& call) {
        const AppContext& context = app.context();
        call.resolve(context.config.version.value_or(context.package.version.to_string()));
    }
    void platform_version(App&, Invoke& call) { call.resolve(kPlatformVersion); }
    // Raw pixels, four bytes (red, green, blue, alpha) per pixel, row by row.
    void default_window_icon(App& app, Invoke& call) {
        const auto& icon = app.context().default_window_icon;
        // A missing icon is answered with null rather than a rejection, so the page has to check
        // for it.
        if (!icon) return call.resolve(nullptr);
        call.resolve(Json{{"rgba", Json(std::vector<std::uint8_t>(icon->rgba.begin(), icon->rgba.end()))},
                          {"width", icon->width},
                          {"height", icon->height}});
    }
};

constexpr CommandEntry<AppService> AppService::kCommands[] = {
    {"name", &AppService::name_of},
    {"version", &AppService::version},
    {"platform_version", &AppService::platform_version},
    {"default_window_icon", &AppService::default_window_icon},
};

}  // namespace

std::unique_ptr<Service> app_service() { return std::make_unique<AppService>(); }

// The default set leaves out default_window_icon, which therefore needs its own grant. The
// unserved names still get permissions, although the table has no handler for them.
PluginManifest app_manifest() {
    return command_manifest({
        .served = names_of<AppService>(AppService::kCommands),
        .unserved = {"app_show", "app_hide", "set_app_theme"},
        .defaults = {"name", "version", "platform_version"},
        .description = "Default core plugins set which includes: name, version and platform version.",
    });
}

}  // namespace platform::services
