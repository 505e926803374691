/*
 * Answers a page's event commands by checking the call's JSON arguments and handing the checked
 * values to AppImpl, which the service holds by reference and must not outlive. The command table
 * binds each command string to a handler; a handler reads the event name first, then its own
 * arguments, and ends by resolving or rejecting the call. The listening web view comes from the
 * caller and not from the arguments, so a page adds and removes listeners only under its own
 * label.
 */
#include "runtime/event_service.hpp"

#include "runtime/app_impl.hpp"
#include "runtime/envelope.hpp"
#include "services/common/command_table.hpp"

namespace platform::runtime {

namespace {

class EventService final : public services::TableService<EventService> {
public:
    explicit EventService(AppImpl& app) : app_(app) {}
    std::string_view name() const override { return "event"; }

    // Only declared here: a constexpr static member would need its initializer inside the class,
    // so the constexpr definition follows the class.
    static const services::CommandEntry<EventService> kCommands[];

private:
    static std::string invalid(std::string_view command, std::string_view key, std::string_view cause) {
        return invalid_args_text(command, key, cause);
    }

    // The event name, checked; empty after rejecting the call.
    static std::string event_name(const Invoke& call, std::string_view action) {
        // A key that is present but not a string, such as 7, gets the same "missing required key"
        // text as an absent one.
        const auto it = call.args.find("event");
        if (it == call.args.end() || !it->is_string()) {
            call.reject(invalid(action, "event", "command " + std::string(action) + " missing required key event"));
            return {};
        }
        std::string name = it->get<std::string>();
        if (!valid_name(name)) {
            call.reject(invalid(action, "event", kEventNameRule));
            return {};
        }
        return name;
    }

    // The call resolves with what app_.listen returns. A page needs the listener's id from there
    // to call unlisten later.
    void listen(App&, Invoke& call) {
        const std::string event = event_name(call, "listen");
        if (event.empty()) return;
        const auto handler = call.args.find("handler");
        // Only a non-negative integer passes: -1 and 5.0 are rejected, so the later get to 64 bits
        // cannot wrap or round.
        if (handler == call.args.end() || !handler->is_number_unsigned()) {
            call.reject(invalid("listen", "handler", "expected a callback id"));
            return;
        }
        // Starts as kind Any, which stays in force when the target is absent or null.
        EventTarget target;
        if (const auto t = call.args.find("target"); t != call.args.end() && !t->is_null()) {
            auto parsed = EventTarget::from_json(*t);
            if (!parsed) {
                call.reject(invalid("listen", "target", parsed.error().message));
                return;
            }
            target = std::move(parsed).value();
        }
        call.resolve(app_.listen(call.caller.webview, event, std::move(target), handler->get<std::uint64_t>()));
    }

    void unlisten(App&, Invoke& call) {
        const std::string event = event_name(call, "unlisten");
        if (event.empty()) return;
        const auto id = call.args.find("eventId");
        if (id == call.args.end() || !id->is_number_unsigned()) {
            call.reject(invalid("unlisten", "eventId", "expected an event id"));
            return;
        }
        // No result is looked at, so the page gets null whether or not the id named a listener.
        app_.unlisten(call.caller.webview, event, id->get<std::uint64_t>());
        call.resolve(nullptr);
    }

    void emit(App&, Invoke& call) {
        const std::string event = event_name(call, "emit");
        if (event.empty()) return;
        // A missing payload is emitted as JSON null. value() throws on anything but an object, but
        // event_name has already found a key in args by this point.
        auto r = app_.emit(event, call.args.value("payload", Json()));
        if (!r) return call.reject(r.error());
        call.resolve(nullptr);
    }

    void emit_to(App&, Invoke& call) {
        const std::string event = event_name(call, "emit_to");
        if (event.empty()) return;
        // Unlike in listen, the target is required, and a null one goes to from_json instead of
        // standing for Any.
        const auto t = call.args.find("target");
        if (t == call.args.end()) {
            call.reject(invalid("emit_to", "target", "command emit_to missing required key target"));
            return;
        }
        auto target = EventTarget::from_json(*t);
        if (!target) {
            call.reject(invalid("emit_to", "target", target.error().message));
            return;
        }
        const Json payload = call.args.value("payload", Json());
        // Any carries no label, so it becomes a plain emit. For the other kinds only the label is
        // passed on: Window "main" and Webview "main" make the same call.
        auto r = target->kind == EventTarget::Kind::Any ? app_.emit(event, payload)
                                                        : app_.emit_to(target->label, event, payload);
        if (!r) return call.reject(r.error());
        call.resolve(nullptr);
    }

    AppImpl& app_;
};

// event_manifest takes its served names from this table too, so the two cannot drift apart.
constexpr services::CommandEntry<EventService> EventService::kCommands[] = {
    {"listen", &EventService::listen},
    {"unlisten", &EventService::unlisten},
    {"emit", &EventService::emit},
    {"emit_to", &EventService::emit_to},
};

}  // namespace

std::unique_ptr<Service> event_service(AppImpl& app) { return std::make_unique<EventService>(app); }

PluginManifest event_manifest() {
    return services::command_manifest({
        .served = services::names_of<EventService>(EventService::kCommands),
        .description = "Default core plugins set for events.",
    });
}

}  // namespace platform::runtime
