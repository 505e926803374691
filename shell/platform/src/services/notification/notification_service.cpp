// The "notification" service: desktop notifications for the pages; permission is always granted.
#include "platform/services.hpp"
#include "services/common/command.hpp"
#include "services/notification/desktop_notify.hpp"
#include "services/notification/notification_script.hpp"

namespace platform::services {
namespace {

Result<DesktopNotification> notification_arg(App& app, const Invoke& call) {
    auto options = call.json_arg("options");
    if (!options) return options.error();
    const auto bad = [&](const char* cause) { return Error{invalid_args_text(call.action(), "options", cause)}; };
    if (!options->is_object()) return bad("expected an object");
    DesktopNotification note;
    const auto text = [&](const char* key, std::string& out) -> bool {
        const auto it = options->find(key);
        if (it == options->end() || it->is_null()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    if (!options->contains("title")) return bad("title is required");
    if (!text("title", note.title)) return bad("title must be a string");
    if (!text("body", note.body)) return bad("body must be a string");
    if (!text("icon", note.icon)) return bad("icon must be a string");
    const AppContext& context = app.context();
    note.app_name = context.config.product_name.value_or(context.package.name);
    return note;
}

class NotificationService final : public Service {
public:
    std::string_view name() const override { return "notification"; }
    std::string page_script(const App&) const override { return notification_page_script(); }

    bool handle(App& app, Invoke& call) override {
        const std::string_view action = call.action();
        if (action == "is_permission_granted") {
            call.resolve(true);
        } else if (action == "request_permission" || action == "permission_state") {
            call.resolve("granted");
        } else if (action == "notify") {
            auto note = notification_arg(app, call);
            if (!note) return call.reject(note.error()), true;
            answer_later(app, call, std::function<Result<void>()>([note = std::move(note.value())] {
                return show_desktop_notification(note);
            }));
        } else {
            return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<Service> notification() { return std::make_unique<NotificationService>(); }

}  // namespace platform::services
