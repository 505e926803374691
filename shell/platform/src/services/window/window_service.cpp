#include "services/window/window_service.hpp"

#include <functional>
#include <map>

#include "services/common/command.hpp"

namespace platform::services {
namespace {

using Action = std::function<Result<void>(Window&)>;

// Commands that change a window; each takes { label }.
const std::map<std::string_view, Action>& actions() {
    static const std::map<std::string_view, Action> table = {
        {"show", [](Window& w) { return w.show(); }},
        {"hide", [](Window& w) { return w.hide(); }},
        {"close", [](Window& w) { return w.close(); }},
        {"set_focus", [](Window& w) { return w.set_focus(); }},
        {"minimize", [](Window& w) { return w.minimize(); }},
        {"unminimize", [](Window& w) { return w.unminimize(); }},
        {"maximize", [](Window& w) { return w.maximize(); }},
        {"toggle_maximize", [](Window& w) { return w.toggle_maximize(); }},
        {"internal_toggle_maximize", [](Window& w) { return w.toggle_maximize(); }},
        {"start_dragging", [](Window& w) { return w.start_dragging(); }},
    };
    return table;
}

using Reader = std::function<std::optional<Json>(const Json& state)>;

Reader field(const char* key) {
    return [key](const Json& state) -> std::optional<Json> {
        const auto it = state.find(key);
        if (it == state.end()) return std::nullopt;
        return *it;
    };
}

Reader pair(const char* a_key, const char* b_key, const char* a_name, const char* b_name) {
    return [=](const Json& state) -> std::optional<Json> {
        const auto a = state.find(a_key);
        const auto b = state.find(b_key);
        if (a == state.end() || b == state.end()) return std::nullopt;
        return Json{{a_name, *a}, {b_name, *b}};
    };
}

// Queries answered from the window's state; each takes { label }. Sizes and positions are
// logical pixels, as the window reports them.
const std::map<std::string_view, Reader>& queries() {
    static const std::map<std::string_view, Reader> table = {
        {"is_visible", field("visible")},
        {"is_minimized", field("minimized")},
        {"is_maximized", field("maximized")},
        {"is_focused", field("focused")},
        {"is_resizable", field("resizable")},
        {"is_decorated", field("decorated")},
        {"scale_factor", field("scaleFactor")},
        {"title", field("title")},
        {"inner_size", pair("innerWidth", "innerHeight", "width", "height")},
        {"outer_size", pair("outerWidth", "outerHeight", "width", "height")},
        {"outer_position", pair("x", "y", "x", "y")},
    };
    return table;
}

// A position as { x, y } or wrapped as { Logical: { x, y } } / { Physical: { x, y } }.
Result<std::pair<int, int>> position_arg(const Invoke& call) {
    auto value = call.json_arg("value");
    if (!value) return value.error();
    Json point = value.value();
    if (point.is_object() && point.size() == 1) {
        if (point.contains("Logical")) point = point["Logical"];
        else if (point.contains("Physical")) point = point["Physical"];
    }
    if (!point.is_object() || !point.contains("x") || !point.contains("y") || !point["x"].is_number() ||
        !point["y"].is_number())
        return Error{invalid_args_text(call.action(), "value", "expected a position { x, y } of numbers")};
    return std::pair<int, int>{static_cast<int>(point["x"].get<double>()), static_cast<int>(point["y"].get<double>())};
}

class WindowService final : public Service {
public:
    std::string_view name() const override { return "window"; }

    bool handle(App& app, Invoke& call) override {
        const std::string_view action = call.action();
        if (action == "get_all_windows") {
            call.resolve(app.window_labels());
            return true;
        }

        const auto act = actions().find(action);
        const auto query = queries().find(action);
        const bool with_value = action == "set_always_on_top" || action == "set_position";
        if (act == actions().end() && query == queries().end() && !with_value) return false;

        auto window = window_arg(app, call);
        if (!window) return call.reject(window.error()), true;
        Window& target = *window.value();

        if (act != actions().end()) {
            settle(call, act->second(target));
        } else if (query != queries().end()) {
            const Json state = target.state();
            if (state.value("closed", false)) return call.reject("window `" + target.label() + "` is closed"), true;
            const auto answer = query->second(state);
            if (!answer) return false;  // this platform's windows do not report it
            call.resolve(*answer);
        } else if (action == "set_always_on_top") {
            auto on = call.bool_arg("value");
            if (!on) return call.reject(on.error()), true;
            settle(call, target.set_always_on_top(on.value()));
        } else {
            auto point = position_arg(call);
            if (!point) return call.reject(point.error()), true;
            settle(call, target.set_position(point->first, point->second));
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<Service> window_service() { return std::make_unique<WindowService>(); }

}  // namespace platform::services
