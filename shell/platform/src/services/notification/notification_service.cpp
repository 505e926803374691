// The "notification" service: desktop notifications for the pages; permission is always granted.
#include "platform/app.hpp"
#include "platform/services.hpp"
#include "services/common/command.hpp"
#include "services/common/command_table.hpp"
#include "services/manifests.hpp"
#include "services/notification/desktop_notify.hpp"
#include "services/notification/notification_script.hpp"

namespace platform::services {
namespace {

// Turns the call's `options` object into a notification, or into an Error that names the argument
// and the cause.
Result<DesktopNotification> notification_arg(App& app, const Invoke& call) {
    auto options = call.json_arg("options");
    if (!options) return options.error();
    const auto bad = [&](const char* cause) { return Error{invalid_args_text(call.action(), "options", cause)}; };
    if (!options->is_object()) return bad("expected an object");
    DesktopNotification note;
    // Copies a string field. An absent or null key counts as success and leaves `out` empty; only
    // another type fails.
    const auto text = [&](const char* key, std::string& out) -> bool {
        const auto it = options->find(key);
        if (it == options->end() || it->is_null()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    // Checked separately because the helper above accepts a missing key.
    if (!options->contains("title")) return bad("title is required");
    if (!text("title", note.title)) return bad("title must be a string");
    if (!text("body", note.body)) return bad("body must be a string");
    if (!text("icon", note.icon)) return bad("icon must be a string");
    const AppContext& context = app.context();
    // The configured product name wins; without one the package name is shown.
    note.app_name = context.config.product_name.value_or(context.package.name);
    return note;
}

// The permission commands answer with constants and never ask the desktop; only notify reaches the
// notification server.
class NotificationService final : public TableService<NotificationService> {
public:
    std::string_view name() const override { return "notification"; }
    std::string page_script(const App& app) const override {
        return notification_page_script(app.context().identity);
    }

    static const CommandEntry<NotificationService> kCommands[];

private:
    void is_permission_granted(App&, Invoke& call) { call.resolve(true); }
    // Serves both request_permission and permission_state. The page script stores this very string
    // as its `permission`.
    void granted(App&, Invoke& call) { call.resolve("granted"); }
    void notify(App& app, Invoke& call) {
        auto note = notification_arg(app, call);
        if (!note) return call.reject(note.error());
        // The D-Bus call blocks, so it is passed on as a closure instead of running here. The
        // closure owns the moved note, so it does not depend on this function's locals.
        answer_later(app, call, std::function<Result<void>()>([note = std::move(note.value())] {
            return show_desktop_notification(note);
        }));
    }
};

// Defined outside the class, where the handlers are complete; as a static member's initializer it
// may still name the private ones. A command added here also reaches the manifest through
// names_of.
constexpr CommandEntry<NotificationService> NotificationService::kCommands[] = {
    {"is_permission_granted", &NotificationService::is_permission_granted},
    {"request_permission", &NotificationService::granted},
    {"permission_state", &NotificationService::granted},
    {"notify", &NotificationService::notify},
};

}  // namespace

std::unique_ptr<Service> notification() { return std::make_unique<NotificationService>(); }

PluginManifest notification_manifest() {
    return command_manifest({
        .served = names_of<NotificationService>(NotificationService::kCommands),
        .unserved = words("batch cancel check_permissions create_channel delete_channel get_active get_pending "
                          "list_channels register_action_types register_listener remove_active show"),
        .description = "Allows checking and requesting the notification permission and sending notifications.",
    });
}

}  // namespace platform::services
