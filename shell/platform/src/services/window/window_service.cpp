/*
 * Answers a page's window commands by finding the labelled window and calling it or reading its
 * state. The kCommands table ties each command name to a member function; most entries are
 * instances of two templates, act for changes and query for reads. A query takes a JSON snapshot
 * of the window and picks the fields named by a Query constant. The service keeps no state between
 * calls, since the app and the call come in as arguments. The manifest takes its served names from
 * the same table.
 */
#include "services/window/window_service.hpp"

#include "services/common/command.hpp"
#include "services/common/command_table.hpp"
#include "services/manifests.hpp"

namespace platform::services {
namespace {

// A query answered from the window's state: one field, or two fields as a record.
// Sizes and positions are logical pixels, as the window reports them.
struct Query {
    // Key looked up in the window's state; with second empty, its value is the whole answer.
    std::string_view field;
    std::string_view second = {};   // with it, the answer is { first_name: field, second_name: second }
    std::string_view first_name = {};
    std::string_view second_name = {};
};
// These need static storage because the command table passes their addresses as template
// arguments. With kInnerSize, a state holding innerWidth 800 and innerHeight 600 is answered as {
// width: 800, height: 600 }.
constexpr Query kVisible{"visible"}, kMinimized{"minimized"}, kMaximized{"maximized"}, kFocused{"focused"},
    kResizable{"resizable"}, kDecorated{"decorated"}, kScaleFactor{"scaleFactor"}, kTitle{"title"},
    kInnerSize{"innerWidth", "innerHeight", "width", "height"},
    kOuterSize{"outerWidth", "outerHeight", "width", "height"}, kOuterPosition{"x", "y", "x", "y"};

// Gives nothing when a wanted field is absent, so a pair is answered whole or not at all. A field
// that is present but null still counts as an answer.
std::optional<Json> read(const Json& state, const Query& q) {
    const auto a = state.find(q.field);
    if (a == state.end()) return std::nullopt;
    if (q.second.empty()) return *a;
    const auto b = state.find(q.second);
    if (b == state.end()) return std::nullopt;
    return Json{{q.first_name, *a}, {q.second_name, *b}};
}

// A position as { x, y } or wrapped as { Logical: { x, y } } / { Physical: { x, y } }.
Result<std::pair<int, int>> position_arg(const Invoke& call) {
    auto value = call.json_arg("value");
    if (!value) return value.error();
    Json point = value.value();
    // The size check keeps a plain { x, y } from being taken for a wrapper. Both wrappers are
    // opened alike, and the numbers inside are used as sent.
    if (point.is_object() && point.size() == 1) {
        if (point.contains("Logical")) point = point["Logical"];
        else if (point.contains("Physical")) point = point["Physical"];
    }
    // The object test comes first, and each key is checked before it is indexed, because [] on a
    // mutable Json object would insert a missing key as null.
    if (!point.is_object() || !point.contains("x") || !point.contains("y") || !point["x"].is_number() ||
        !point["y"].is_number())
        return Error{invalid_args_text(call.action(), "value", "expected a position { x, y } of numbers")};
    // Fractions are cut toward zero: 10.9 becomes 10 and -10.9 becomes -10.
    return std::pair<int, int>{static_cast<int>(point["x"].get<double>()), static_cast<int>(point["y"].get<double>())};
}

class WindowService final : public TableService<WindowService> {
public:
    std::string_view name() const override { return "window"; }
    // Defined after the class, where the private members it points to are all declared.
    static const CommandEntry<WindowService> kCommands[];

private:
    void get_all_windows(App& app, Invoke& call) { call.resolve(app.window_labels()); }

    // Commands that change the window named by { label }.
    template <Result<void> (Window::*Act)()>
    void act(App& app, Invoke& call) {
        // A failed window lookup rejects the call and ends it here, before anything is done to a
        // window.
        auto window = window_arg(app, call);
        if (!window) return call.reject(window.error());
        // The raw pointer is taken because ->* with a member function pointer does not work
        // through the standard smart pointers.
        settle(call, (window.value().get()->*Act)());
    }

    // Q is fixed at compile time, so each query command in the table is its own instance with the
    // ordinary handler signature.
    template <const Query* Q>
    void query(App& app, Invoke& call) {
        auto window = window_arg(app, call);
        if (!window) return call.reject(window.error());
        // One snapshot serves the closed check and both fields, so a width and height come from
        // the same reading.
        const Json state = window.value()->state();
        // A state without a closed field counts as open.
        if (state.value("closed", false)) return call.reject("window `" + window.value()->label() + "` is closed");
        const auto answer = read(state, *Q);
        // A field missing from the state is reported as an unknown command, not as a null value.
        if (!answer) return call.reject("Command " + std::string(call.action()) + " not found");
        call.resolve(*answer);
    }

    void set_always_on_top(App& app, Invoke& call) {
        auto window = window_arg(app, call);
        if (!window) return call.reject(window.error());
        // The window is resolved before the argument is read, so when both are bad the caller
        // hears about the window.
        auto on = call.bool_arg("value");
        if (!on) return call.reject(on.error());
        settle(call, window.value()->set_always_on_top(on.value()));
    }

    void set_position(App& app, Invoke& call) {
        auto window = window_arg(app, call);
        if (!window) return call.reject(window.error());
        auto point = position_arg(call);
        if (!point) return call.reject(point.error());
        settle(call, window.value()->set_position(point->first, point->second));
    }
};

using W = WindowService;
// Adding a line here also adds the name to the served list in window_manifest. Two names may share
// one handler, as toggle_maximize and internal_toggle_maximize do.
constexpr CommandEntry<W> W::kCommands[] = {
    {"get_all_windows", &W::get_all_windows},
    {"show", &W::act<&Window::show>},
    {"hide", &W::act<&Window::hide>},
    {"close", &W::act<&Window::close>},
    {"set_focus", &W::act<&Window::set_focus>},
    {"minimize", &W::act<&Window::minimize>},
    {"unminimize", &W::act<&Window::unminimize>},
    {"maximize", &W::act<&Window::maximize>},
    {"toggle_maximize", &W::act<&Window::toggle_maximize>},
    {"internal_toggle_maximize", &W::act<&Window::toggle_maximize>},
    {"start_dragging", &W::act<&Window::start_dragging>},
    {"is_visible", &W::query<&kVisible>},
    {"is_minimized", &W::query<&kMinimized>},
    {"is_maximized", &W::query<&kMaximized>},
    {"is_focused", &W::query<&kFocused>},
    {"is_resizable", &W::query<&kResizable>},
    {"is_decorated", &W::query<&kDecorated>},
    {"scale_factor", &W::query<&kScaleFactor>},
    {"title", &W::query<&kTitle>},
    {"inner_size", &W::query<&kInnerSize>},
    {"outer_size", &W::query<&kOuterSize>},
    {"outer_position", &W::query<&kOuterPosition>},
    {"set_always_on_top", &W::set_always_on_top},
    {"set_position", &W::set_position},
};

}  // namespace

std::unique_ptr<Service> window_service() { return std::make_unique<WindowService>(); }

// The served names follow the table, while the unserved and default lists are kept by hand. A
// command that gains a table entry has to leave the unserved list for the two to stay disjoint.
// The defaults draw on both: title is served, theme is not.
PluginManifest window_manifest() {
    return command_manifest({
        .served = names_of<W>(W::kCommands),
        .unserved = words(
            "available_monitors center create current_monitor cursor_position destroy inner_position is_closable "
            "is_enabled is_fullscreen is_maximizable is_minimizable monitor_from_point primary_monitor "
            "request_user_attention set_always_on_bottom set_background_color set_badge_count set_badge_label "
            "set_closable set_content_protected set_cursor_grab set_cursor_icon set_cursor_position "
            "set_cursor_visible set_decorations set_effects set_enabled set_focusable set_fullscreen set_icon "
            "set_ignore_cursor_events set_max_size set_maximizable set_min_size set_minimizable set_overlay_icon "
            "set_progress_bar set_resizable set_shadow set_size set_size_constraints set_skip_taskbar set_theme "
            "set_title set_title_bar_style set_visible_on_all_workspaces theme unmaximize"),
        .defaults = words(
            "available_monitors current_monitor cursor_position get_all_windows inner_position inner_size "
            "internal_toggle_maximize is_closable is_decorated is_enabled is_focused is_fullscreen is_maximizable "
            "is_maximized is_minimizable is_minimized is_resizable is_visible monitor_from_point outer_position "
            "outer_size primary_monitor scale_factor theme title"),
        .description = "Default core plugins set for windows.",
    });
}

}  // namespace platform::services
