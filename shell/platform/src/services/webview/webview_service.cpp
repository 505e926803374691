/*
 * Serves the web view commands on the basis that each window holds one web view filling it, so
 * sizes and labels are simply those of the window. Creating a window first turns the page's JSON
 * options into WindowOptions; the reader used for this remembers the first problem, so the parser
 * can read every option in a row and check for an error once before the result is used.
 */
#include "services/webview/webview_service.hpp"

#include <cctype>
#include <cmath>

#include "services/common/command.hpp"
#include "services/common/command_table.hpp"
#include "services/manifests.hpp"

namespace platform::services {
namespace {

// True when the text before the first colon is a letter followed by letters, digits, '+', '-' or
// '.'. "data:x" has a scheme; "/a:b" has none because of the slash, nor has ":x". "localhost:8080"
// counts as having one, named "localhost".
bool has_scheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool ok = std::isalpha(static_cast<unsigned char>(c)) ||
                        (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
        if (!ok) return false;
    }
    return true;
}

// Reads typed options from one JSON object. An absent option and a bad one both come back empty;
// only error() tells them apart, so it must be checked before the values are used. Call and
// options are held by reference and must outlive the reader.
class OptionReader {
public:
    OptionReader(const Invoke& call, const Json& options) : call_(call), options_(options) {}

    const std::optional<Error>& error() const { return error_; }

    std::optional<double> number(const char* key, double min) {
        const Json* v = find(key);
        if (!v) return std::nullopt;
        // Infinite or NaN values are refused along with values below min. The message states the
        // limit only for a real one: callers that pass -1e308 mean no lower limit, which falls
        // under the -1e300 cut-off.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min) {
            fail(std::string(key) + " must be a number" + (min > -1e300 ? " of at least " + trim(min) : ""));
            return std::nullopt;
        }
        return v->get<double>();
    }
    // Leaves the target untouched when the option is absent or mistyped, so the default already in
    // it stands.
    void flag(const char* key, bool& out) {
        const Json* v = find(key);
        if (!v) return;
        if (!v->is_boolean()) return fail(std::string(key) + " must be a boolean");
        out = v->get<bool>();
    }
    std::optional<std::string> text(const char* key) {
        const Json* v = find(key);
        if (!v) return std::nullopt;
        if (!v->is_string()) {
            fail(std::string(key) + " must be a string");
            return std::nullopt;
        }
        return v->get<std::string>();
    }
    void fail(std::string cause) {
        // Later failures are dropped, so the page is told about the first option that went wrong.
        if (!error_) error_ = Error{invalid_args_text(call_.action(), "options", cause)};
    }

private:
    // An explicit null counts as absent. The pointer refers into the options object and is valid
    // only as long as that is.
    const Json* find(const char* key) const {
        const auto it = options_.find(key);
        return it == options_.end() || it->is_null() ? nullptr : &*it;
    }
    // Shortens a limit for messages: 1 prints as "1.000000", loses its zeros to become "1." and
    // then the point. The point stops the stripping, so 10 stays "10".
    static std::string trim(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    const Invoke& call_;
    const Json& options_;
    std::optional<Error> error_;
};

class WebviewService final : public TableService<WebviewService> {
public:
    std::string_view name() const override { return "webview"; }
    static const CommandEntry<WebviewService> kCommands[];

private:
    void create_webview_window(App& app, Invoke& call) {
        auto options = parse_window_options(call);
        if (!options) return call.reject(options.error());
        // Labels identify windows, so a taken one is refused before any window is created.
        if (app.window(options->label)) return call.reject("a window with label `" + options->label + "` already exists");
        settle(call, app.create_window(options.value()));
    }

    // Every window holds exactly one web view, under the window's label.
    void get_all_webviews(App& app, Invoke& call) {
        Json all = Json::array();
        for (const auto& label : app.window_labels()) all.push_back({{"label", label}, {"windowLabel", label}});
        call.resolve(std::move(all));
    }

    void webview_size(App& app, Invoke& call) {
        auto window = window_arg(app, call);
        if (!window) return call.reject(window.error());
        const Json state = window.value()->state();
        // A window state without inner dimensions is answered as if the command did not exist,
        // rather than with made-up sizes.
        if (!state.contains("innerWidth") || !state.contains("innerHeight"))
            return call.reject("Command " + std::string(call.action()) + " not found");
        call.resolve(Json{{"width", state["innerWidth"]}, {"height", state["innerHeight"]}});
    }

    // The web view fills its window.
    void webview_position(App& app, Invoke& call) {
        // The window is still looked up, so a call naming an unusable window is rejected although
        // the answer is constant.
        auto window = window_arg(app, call);
        if (!window) return call.reject(window.error());
        call.resolve(Json{{"x", 0}, {"y", 0}});
    }
};

constexpr CommandEntry<WebviewService> WebviewService::kCommands[] = {
    {"create_webview_window", &WebviewService::create_webview_window},
    {"get_all_webviews", &WebviewService::get_all_webviews},
    {"webview_size", &WebviewService::webview_size},
    {"webview_position", &WebviewService::webview_position},
};

}  // namespace

Result<WindowOptions> parse_window_options(const Invoke& call) {
    auto given = call.json_arg("options");
    if (!given) return given.error();
    if (!given->is_object()) return Error{invalid_args_text(call.action(), "options", "expected an object")};
    OptionReader read(call, given.value());
    WindowOptions options;

    const auto label = read.text("label");
    // A missing, null or empty label fails here; a mistyped one has already been recorded by the
    // reader.
    if (!read.error() && (!label || label->empty())) read.fail("label must be a non-empty string");
    if (label) options.label = *label;

    if (const auto url = read.text("url")) {
        // An application path, or a web address; other schemes (file:, data:, javascript:) are refused.
        if (has_scheme(*url) && url->rfind("http://", 0) != 0 && url->rfind("https://", 0) != 0)
            read.fail("url must be an application path or an http(s) address");
        options.url = url->empty() ? "/" : *url;
    }
    // Width and height overwrite the defaults only when given, and must be at least 1. The limits
    // below stay empty when absent and may be 0.
    if (const auto v = read.number("width", 1)) options.width = *v;
    if (const auto v = read.number("height", 1)) options.height = *v;
    options.min_width = read.number("minWidth", 0);
    options.min_height = read.number("minHeight", 0);
    options.max_width = read.number("maxWidth", 0);
    options.max_height = read.number("maxHeight", 0);
    // Positions have practically no lower limit, since a window may lie at negative coordinates,
    // such as x = -200 on a screen left of the main one.
    options.x = read.number("x", -1e308);
    options.y = read.number("y", -1e308);
    options.title = read.text("title");
    read.flag("resizable", options.resizable);
    read.flag("decorations", options.decorations);
    read.flag("center", options.center);
    read.flag("focus", options.focus);
    read.flag("visible", options.visible);
    read.flag("maximized", options.maximized);
    read.flag("alwaysOnTop", options.always_on_top);
    // fullscreen, skipTaskbar, titleBarStyle and hiddenTitle have no effect on this platform.

    if (read.error()) return *read.error();
    // Centring wins over an explicit position: with center true and x = 50, both coordinates are
    // cleared. This has to follow the reads of x, y and center.
    if (options.center) options.x.reset(), options.y.reset();
    return options;
}

std::unique_ptr<Service> webview_service() { return std::make_unique<WebviewService>(); }

PluginManifest webview_manifest() {
    return command_manifest({
        .served = names_of<WebviewService>(WebviewService::kCommands),
        .unserved = words("clear_all_browsing_data create_webview internal_toggle_devtools print reparent "
                          "set_webview_background_color set_webview_focus set_webview_position set_webview_size "
                          "set_webview_zoom webview_close webview_hide webview_show"),
        .defaults = {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools"},
        .description = "Default core plugins set for web views.",
    });
}

}  // namespace platform::services
