#include "services/app/app_service.hpp"

#include "services/common/command.hpp"

namespace platform::services {
namespace {

class AppService final : public Service {
public:
    std::string_view name() const override { return "app"; }

    bool handle(App& app, Invoke& call) override {
        const std::string_view action = call.action();
        const AppContext& context = app.context();
        if (action == "name") {
            call.resolve(context.config.product_name.value_or(context.package.name));
        } else if (action == "version") {
            call.resolve(context.config.version.value_or(context.package.version.to_string()));
        } else if (action == "platform_version") {
            call.resolve(kPlatformVersion);
        } else if (action == "default_window_icon") {
            // Raw pixels, four bytes (red, green, blue, alpha) per pixel, row by row.
            if (!context.default_window_icon) {
                call.resolve(nullptr);
            } else {
                const Image& icon = *context.default_window_icon;
                call.resolve(Json{{"rgba", Json(std::vector<std::uint8_t>(icon.rgba.begin(), icon.rgba.end()))},
                                  {"width", icon.width},
                                  {"height", icon.height}});
            }
        } else {
            return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<Service> app_service() { return std::make_unique<AppService>(); }

}  // namespace platform::services
