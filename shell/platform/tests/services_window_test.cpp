/*
 * Sends command strings to the webview, window and app services and checks both the answer and
 * what it did to a fake application. An answer has three parts: an error, a JSON value, and a flag
 * telling whether the service knew the command at all. The window and webview services work on
 * windows held by the FakeApp, so the tests read results back through that app. Each test builds
 * its own app and shares no windows with the others, but inside a test the order of calls matters
 * because later checks read the state that earlier commands left.
 */
#include <gtest/gtest.h>

#include "platform/services.hpp"
#include "services/webview/webview_service.hpp"
#include "services/window/window_service.hpp"
#include "services_fake_app.hpp"

namespace platform::services {
namespace {

using platform::testing::call_service;
using platform::testing::FakeApp;

// Nests the settings under "options", where the create command looks for them. Only label and url
// vary, so two calls with one label differ at most in their address. center is true while x and y
// are 0, which lets a test see which of the two wins.
Json console_options(std::string label, std::string url) {
    // What the console's openWindow sends.
    return {{"options",
             {{"title", ""}, {"url", url}, {"fullscreen", false}, {"resizable", false}, {"center", true},
              {"width", 320}, {"height", 600}, {"minHeight", 600}, {"minWidth", 320}, {"skipTaskbar", false},
              {"decorations", false}, {"titleBarStyle", "overlay"}, {"hiddenTitle", true}, {"visible", true},
              {"x", 0}, {"y", 0}, {"focus", true}, {"label", label}}}};
}

TEST(WebviewService, CreatesTheConsoleWindowAndRefusesADuplicateLabel) {
    FakeApp app;
    auto webview = webview_service();
    auto created = call_service(*webview, app, "plugin:webview|create_webview_window", console_options("login", "/login"));
    // The streamed text is evaluated only when the assertion fails, so reading *created.error here
    // never touches an empty optional.
    ASSERT_FALSE(created.error) << *created.error;
    auto window = app.fake_window("login");
    ASSERT_TRUE(window);
    // A reference into the fake window. The shared pointer-like handle in `window` must stay in
    // scope while the options are read.
    const WindowOptions& o = window->options();
    EXPECT_EQ(o.url, "/login");
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.min_width, 320);
    EXPECT_EQ(o.min_height, 600);
    EXPECT_FALSE(o.resizable);
    EXPECT_FALSE(o.decorations);
    EXPECT_TRUE(o.center);
    // The request sent x as 0, so an empty optional proves the value was dropped and not merely
    // stored as zero.
    EXPECT_FALSE(o.x.has_value()) << "a centred window ignores x and y";
    EXPECT_EQ(o.title, "");

    // The second request uses the same label but the address "/" instead of "/login", so the label
    // alone causes the refusal. The listing below then holds one entry, which shows that the
    // refused call added no window.
    auto again = call_service(*webview, app, "plugin:webview|create_webview_window", console_options("login", "/"));
    ASSERT_TRUE(again.error);
    EXPECT_EQ(*again.error, "a window with label `login` already exists");

    auto listed = call_service(*webview, app, "plugin:webview|get_all_webviews", Json::object());
    EXPECT_EQ(listed.value, Json::array({{{"label", "login"}, {"windowLabel", "login"}}}));
}

// Each case spoils one part of the request. The cases about sizes, flags and addresses carry the
// valid label "w", so a complaint about the label cannot hide the one being tested.
TEST(WebviewService, BadWindowOptionsAreRejected) {
    FakeApp app;
    auto webview = webview_service();
    struct Case {
        Json args;
        std::string error;
    };
    // Two kinds of failure are kept apart: a wrong type ("minWidth must be a number" for true) and
    // a right type outside its range ("height must be a number of at least 1" for -5).
    const std::vector<Case> cases = {
        {Json::object(), "command create_webview_window missing required key options"},
        {{{"options", "main"}}, "expected an object"},
        {{{"options", {{"url", "/"}}}}, "label must be a non-empty string"},
        {{{"options", {{"label", ""}}}}, "label must be a non-empty string"},
        {{{"options", {{"label", 3}}}}, "label must be a string"},
        {{{"options", {{"label", "w"}, {"width", "wide"}}}}, "width must be a number of at least 1"},
        {{{"options", {{"label", "w"}, {"height", -5}}}}, "height must be a number of at least 1"},
        {{{"options", {{"label", "w"}, {"minWidth", true}}}}, "minWidth must be a number"},
        {{{"options", {{"label", "w"}, {"resizable", "no"}}}}, "resizable must be a boolean"},
        {{{"options", {{"label", "w"}, {"url", 5}}}}, "url must be a string"},
        {{{"options", {{"label", "w"}, {"url", "file:///etc/passwd"}}}}, "url must be an application path"},
        {{{"options", {{"label", "w"}, {"url", "javascript:alert(1)"}}}}, "url must be an application path"},
    };
    for (const auto& c : cases) {
        const auto out = call_service(*webview, app, "plugin:webview|create_webview_window", c.args);
        ASSERT_TRUE(out.error) << c.args.dump();
        // Matches a part of the message, so the table can leave out whatever text the service puts
        // around it.
        EXPECT_NE(out.error->find(c.error), std::string::npos) << c.args.dump() << " -> " << *out.error;
    }
    // Checked after the whole loop: a request refused for a later option such as url must not
    // leave a window behind under its label.
    EXPECT_TRUE(app.window_labels().empty());

    // Unknown options are ignored; an http(s) address and a relative path are accepted.
    EXPECT_FALSE(call_service(*webview, app, "plugin:webview|create_webview_window",
                              {{"options", {{"label", "web"}, {"url", "https://example.com/"}, {"shadow", 1}}}}).error);
    EXPECT_FALSE(call_service(*webview, app, "plugin:webview|create_webview_window",
                              {{"options", {{"label", "rel"}, {"url", "login"}}}}).error);
}

TEST(WindowService, CommandsReachTheLabelledWindow) {
    FakeApp app;
    // Two windows exist so that a command sent to the wrong one would show up. These are asserted
    // because the fake windows are dereferenced further down.
    ASSERT_TRUE(app.create_window(WindowOptions{.label = "main"}));
    ASSERT_TRUE(app.create_window(WindowOptions{.label = "login"}));
    auto window = window_service();
    // Adds the "plugin:window|" prefix, so "hide" is sent as "plugin:window|hide".
    const auto run = [&](const char* command, Json args) {
        return call_service(*window, app, std::string("plugin:window|") + command, std::move(args));
    };

    // The windows were made as main, then login, and are expected back as login, main: sorted by
    // label, not in order of creation.
    EXPECT_EQ(run("get_all_windows", Json::object()).value, Json::array({"login", "main"}));
    // The order of this list matters, since the fake records calls in sequence and the check after
    // the loop expects the same five names in the same order.
    for (const char* command : {"hide", "minimize", "toggle_maximize", "start_dragging", "set_focus"}) {
        const auto out = run(command, {{"label", "main"}});
        EXPECT_FALSE(out.error) << command;
        // A command with nothing to report still answers, with JSON null. That differs from an
        // empty optional, which would mean no value came back.
        EXPECT_EQ(out.value, Json(nullptr)) << command;
    }
    const auto main = app.fake_window("main");
    EXPECT_EQ(main->calls, (std::vector<std::string>{"hide", "minimize", "toggle_maximize", "start_dragging", "set_focus"}));
    EXPECT_TRUE(app.fake_window("login")->calls.empty()) << "only the named window is touched";
    // These three answers follow from the loop above: hide made the window invisible, minimize set
    // the minimized state, and a single toggle_maximize turned maximized on. A second toggle in
    // the list would change the third answer.
    EXPECT_EQ(run("is_visible", {{"label", "main"}}).value, Json(false));
    EXPECT_EQ(run("is_minimized", {{"label", "main"}}).value, Json(true));
    EXPECT_EQ(run("is_maximized", {{"label", "main"}}).value, Json(true));
    EXPECT_FALSE(run("show", {{"label", "main"}}).error);
    EXPECT_FALSE(run("unminimize", {{"label", "main"}}).error);
    EXPECT_EQ(run("is_visible", {{"label", "main"}}).value, Json(true));
    EXPECT_EQ(run("is_minimized", {{"label", "main"}}).value, Json(false));
    // The position is wrapped in a key naming its unit, "Logical". A bare {"x": 1} is refused in
    // the next test.
    EXPECT_FALSE(run("set_position", {{"label", "main"}, {"value", {{"Logical", {{"x", 10}, {"y", 20}}}}}}).error);
    EXPECT_EQ(main->position, (std::pair<int, int>{10, 20}));
    EXPECT_FALSE(run("close", {{"label", "login"}}).error);
    // The fake app still finds a closed window by its label, which is what lets this flag be read.
    EXPECT_TRUE(app.fake_window("login")->closed);

    // What this platform's windows do not report is not found rather than guessed.
    EXPECT_FALSE(run("is_closable", {{"label", "main"}}).handled);
    EXPECT_FALSE(run("current_monitor", {{"label", "main"}}).handled);
    // Both label and value are given, so the command is declined for its name and not for a
    // missing argument.
    EXPECT_FALSE(run("set_title", {{"label", "main"}, {"value", "x"}}).handled);
}

TEST(WindowService, BadLabelsAndValuesAreRejected) {
    FakeApp app;
    ASSERT_TRUE(app.create_window(WindowOptions{.label = "main"}));
    auto window = window_service();
    struct Case {
        const char* command;
        Json args;
        std::string error;
    };
    // The first four cases fail on the label: absent, not a string, or matching no window. The
    // last three name an existing window and fail on the value: absent, of the wrong type, or of
    // the wrong shape.
    const std::vector<Case> cases = {
        {"hide", Json::object(), "invalid args `label` for command `hide`: command hide missing required key label"},
        {"close", {{"label", 1}}, "invalid type: integer 1, expected a string"},
        {"minimize", {{"label", "nope"}}, "window not found: no window has the label `nope`"},
        {"is_visible", {{"label", "nope"}}, "window not found"},
        {"set_always_on_top", {{"label", "main"}}, "missing required key value"},
        {"set_always_on_top", {{"label", "main"}, {"value", "yes"}}, "expected a boolean"},
        {"set_position", {{"label", "main"}, {"value", {{"x", 1}}}}, "expected a position"},
    };
    for (const auto& c : cases) {
        const auto out = call_service(*window, app, std::string("plugin:window|") + c.command, c.args);
        ASSERT_TRUE(out.error) << c.command << " " << c.args.dump();
        EXPECT_NE(out.error->find(c.error), std::string::npos) << *out.error;
    }
    // The refused set_always_on_top and set_position calls named this very window, so an empty
    // list shows that values are checked before the window is touched.
    EXPECT_TRUE(app.fake_window("main")->calls.empty());
}

TEST(CoreServices, AppAnswersAndStubsAreNotFound) {
    FakeApp app;
    app.mutable_context().config.product_name = "sample";
    app.mutable_context().config.version = "1.1.8";
    // Two pixels by one at four bytes each make the eight bytes. Static storage keeps them alive
    // for as long as the context may refer to them.
    static const std::uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    app.mutable_context().default_window_icon = Image{pixels, 2, 1};
    auto services = core();
    // Holds plain pointers into `services`, which owns the objects and must outlive this map.
    std::map<std::string, Service*> by_name;
    for (auto& s : services) by_name[std::string(s->name())] = s.get();
    for (const char* name : {"app", "window", "webview", "menu", "tray", "image", "path", "resources"})
        EXPECT_TRUE(by_name.count(name)) << name;

    Service& a = *by_name["app"];
    EXPECT_EQ(call_service(a, app, "plugin:app|name", {}).value, Json("sample"));
    EXPECT_EQ(call_service(a, app, "plugin:app|version", {}).value, Json("1.1.8"));
    // Nothing above sets this value, so just its type is checked.
    EXPECT_TRUE(call_service(a, app, "plugin:app|platform_version", {}).value->is_string());
    EXPECT_EQ(call_service(a, app, "plugin:app|default_window_icon", {}).value,
              (Json{{"rgba", {1, 2, 3, 4, 5, 6, 7, 8}}, {"width", 2}, {"height", 1}}));
    // The services exist under their names, as checked above, yet decline these commands. Handled
    // being false is a different result from an error about bad arguments.
    EXPECT_FALSE(call_service(a, app, "plugin:app|app_hide", {}).handled);
    EXPECT_FALSE(call_service(*by_name["path"], app, "plugin:path|join", {{"paths", {"a"}}}).handled);
    EXPECT_FALSE(call_service(*by_name["resources"], app, "plugin:resources|close", {{"rid", 1}}).handled);
}

}  // namespace
}  // namespace platform::services
