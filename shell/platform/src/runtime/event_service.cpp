#include "runtime/event_service.hpp"

#include "runtime/app_impl.hpp"
#include "runtime/envelope.hpp"

namespace platform::runtime {

namespace {

class EventService final : public Service {
public:
    explicit EventService(AppImpl& app) : app_(app) {}
    std::string_view name() const override { return "event"; }

    bool handle(App&, Invoke& call) override {
        const std::string_view action = std::string_view(call.command).substr(call.command.find('|') + 1);
        if (action == "listen") listen(call);
        else if (action == "unlisten") unlisten(call);
        else if (action == "emit") emit(call);
        else if (action == "emit_to") emit_to(call);
        else return false;
        return true;
    }

private:
    static std::string invalid(std::string_view command, std::string_view key, std::string_view cause) {
        return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(cause);
    }

    // The event name, checked; empty after rejecting the call.
    static std::string event_name(const Invoke& call, std::string_view action) {
        const auto it = call.args.find("event");
        if (it == call.args.end() || !it->is_string()) {
            call.reject(invalid(action, "event", "command " + std::string(action) + " missing required key event"));
            return {};
        }
        std::string name = it->get<std::string>();
        if (!valid_event_name(name)) {
            call.reject(invalid(action, "event",
                                "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`"));
            return {};
        }
        return name;
    }

    void listen(Invoke& call) {
        const std::string event = event_name(call, "listen");
        if (event.empty()) return;
        const auto handler = call.args.find("handler");
        if (handler == call.args.end() || !handler->is_number_unsigned()) {
            call.reject(invalid("listen", "handler", "expected a callback id"));
            return;
        }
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

    void unlisten(Invoke& call) {
        const std::string event = event_name(call, "unlisten");
        if (event.empty()) return;
        const auto id = call.args.find("eventId");
        if (id == call.args.end() || !id->is_number_unsigned()) {
            call.reject(invalid("unlisten", "eventId", "expected an event id"));
            return;
        }
        app_.unlisten(call.caller.webview, event, id->get<std::uint64_t>());
        call.resolve(nullptr);
    }

    void emit(Invoke& call) {
        const std::string event = event_name(call, "emit");
        if (event.empty()) return;
        auto r = app_.emit(event, call.args.value("payload", Json()));
        if (!r) return call.reject(r.error());
        call.resolve(nullptr);
    }

    void emit_to(Invoke& call) {
        const std::string event = event_name(call, "emit_to");
        if (event.empty()) return;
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
        auto r = target->kind == EventTarget::Kind::Any ? app_.emit(event, payload)
                                                        : app_.emit_to(target->label, event, payload);
        if (!r) return call.reject(r.error());
        call.resolve(nullptr);
    }

    AppImpl& app_;
};

}  // namespace

std::unique_ptr<Service> event_service(AppImpl& app) { return std::make_unique<EventService>(app); }

}  // namespace platform::runtime
