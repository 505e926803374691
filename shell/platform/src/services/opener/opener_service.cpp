// The "opener" service: opens addresses allowed by its scope, and shows files in their folder,
// through the desktop's default handlers.
#include "platform/services.hpp"
#include "services/common/command.hpp"
#include "services/opener/desktop_open.hpp"
#include "services/opener/opener_script.hpp"
#include "services/opener/url_scope.hpp"

namespace platform::services {
namespace {

class OpenerService final : public Service {
public:
    std::string_view name() const override { return "opener"; }
    std::string page_script(const App&) const override { return opener_page_script(); }

    bool handle(App& app, Invoke& call) override {
        const std::string_view action = call.action();
        if (action == "open_url") {
            auto url = call.string_arg("url");
            if (!url) return call.reject(url.error()), true;
            if (call.optional_arg("with"))
                return call.reject("opening with a chosen program is not supported; the default handler is used"), true;
            if (!url_allowed(url.value(), call.scopes))
                return call.reject("Not allowed to open url " + url.value()), true;
            answer_later(app, call, std::function<Result<void>()>([target = url.value()] { return open_with_default_handler(target); }));
        } else if (action == "reveal_item_in_dir") {
            auto path = call.string_arg("path");
            if (!path) return call.reject(path.error()), true;
            const std::filesystem::path item(path.value());
            if (!item.is_absolute()) return call.reject("the path `" + path.value() + "` is not absolute"), true;
            for (const auto& part : item)
                if (part == "..") return call.reject("the path `" + path.value() + "` holds \"..\""), true;
            answer_later(app, call, std::function<Result<void>()>([item]() -> Result<void> {
                std::error_code ec;
                if (!std::filesystem::exists(item, ec)) return Error{"the path `" + item.string() + "` does not exist"};
                return reveal_in_file_manager(item);
            }));
        } else {
            return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<Service> opener() { return std::make_unique<OpenerService>(); }

}  // namespace platform::services
