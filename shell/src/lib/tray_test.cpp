/*
 * Feeds made-up tray events and menu ids to the two handlers, then checks that `create_tray`
 * installs those same handlers with the expected icon and menu. Results are read from the fake
 * app's journal, where the emitted event comes before the window calls and "main" before "login".
 */
#include <gtest/gtest.h>

#include "lib/create_tray.hpp"
#include "lib/handle_tray_icon_event.hpp"
#include "lib/handle_tray_menu_event.hpp"
#include "lib/testing/fake_app.hpp"

namespace zorvik {
namespace {

using platform::TrayEvent;
using testing::FakeApp;
using testing::Journal;

// Builds a complete click on the icon; the default position serves tests that do not vary it.
TrayEvent click(TrayEvent::Button button, TrayEvent::State state, double x = 1532, double y = 1046) {
    TrayEvent e;
    e.kind = TrayEvent::Kind::Click;
    e.button = button;
    e.state = state;
    e.x = x;
    e.y = y;
    e.id = "tray";
    return e;
}

TEST(TrayIconEvent, LeftPressAndReleaseEachEmitAndBringBothWindowsForward) {
    FakeApp app;
    app.add_window("login");
    app.add_window("main");
    handle_tray_icon_event(app, click(TrayEvent::Button::Left, TrayEvent::State::Down));
    // One physical click arrives as a press and a release, and each is handled in full. The new
    // position shows that the payload comes from the event at hand.
    handle_tray_icon_event(app, click(TrayEvent::Button::Left, TrayEvent::State::Up, 10.5, 20));
    // Coordinates are floating point, so 1532 is written as 1532.0 in the payload.
    const Journal round1 = {R"(emit tray_left {"x":1532.0,"y":1046.0})",
                            "main.show", "main.set_focus", "main.unminimize",
                            "login.show", "login.set_focus", "login.unminimize"};
    Journal expected = round1;
    expected.push_back(R"(emit tray_left {"x":10.5,"y":20.0})");
    // Skips the first entry, the emit with the old position, and repeats the six window calls.
    expected.insert(expected.end(), round1.begin() + 1, round1.end());
    EXPECT_EQ(app.journal, expected);
}

TEST(TrayIconEvent, OnlyExistingWindowsAreShownAndErrorsStopNothing) {
    FakeApp app;
    // Has to be set before `add_window`, because a window copies the flag when it is made.
    app.windows_fail = true;
    app.emit_fails = true;
    app.add_window("login");
    handle_tray_icon_event(app, click(TrayEvent::Button::Left, TrayEvent::State::Up, 1, 2));
    // The emit and each window call report an error here, yet all four are attempted; "main" does
    // not exist and leaves no entry.
    EXPECT_EQ(app.journal, (Journal{R"(emit tray_left {"x":1.0,"y":2.0})", "login.show", "login.set_focus",
                                    "login.unminimize"}));
    EXPECT_EQ(app.window_labels(), std::vector<std::string>{"login"});
}

TEST(TrayIconEvent, EverythingButALeftClickIsIgnored) {
    FakeApp app;
    app.add_window("main");
    std::vector<TrayEvent> events = {click(TrayEvent::Button::Right, TrayEvent::State::Down),
                                     click(TrayEvent::Button::Middle, TrayEvent::State::Up)};
    for (auto kind : {TrayEvent::Kind::DoubleClick, TrayEvent::Kind::Enter, TrayEvent::Kind::Move,
                      TrayEvent::Kind::Leave}) {
        // Starts from an otherwise accepted left press and changes only the kind, so the kind
        // alone must cause it to be ignored.
        auto e = click(TrayEvent::Button::Left, TrayEvent::State::Down);
        e.kind = kind;
        events.push_back(e);
    }
    for (const auto& e : events) handle_tray_icon_event(app, e);
    EXPECT_TRUE(app.journal.empty());
}

TEST(TrayMenuEvent, QuitExitsWithZeroAndOtherEntriesAreIgnored) {
    FakeApp app;
    // The id must match exactly: another case, a trailing space, an empty id, the visible text and
    // the tray's own id all do nothing.
    for (const char* id : {"Quit", "quit ", "", "退出", "tray"}) handle_tray_menu_event(app, id);
    EXPECT_TRUE(app.journal.empty());
    handle_tray_menu_event(app, "quit");
    EXPECT_EQ(app.journal, Journal{"exit 0"});
}

TEST(CreateTray, BuildsTheIconWithItsMenuAndHandlers) {
    static const std::uint8_t pixels[32 * 32 * 4] = {};
    FakeApp app;
    app.ctx.default_window_icon = platform::Image{pixels, 32, 32};
    ASSERT_TRUE(create_tray(app).ok());
    ASSERT_TRUE(app.tray);
    EXPECT_EQ(app.tray->id, "tray");
    EXPECT_EQ(app.tray->icon.width, 32u);
    // Comparing addresses shows that the tray icon refers to the same pixel buffer and holds no
    // copy, so that buffer must outlive it.
    EXPECT_EQ(app.tray->icon.rgba.data(), pixels);
    EXPECT_FALSE(app.tray->menu_on_left_click);
    ASSERT_EQ(app.tray->menu.size(), 1u);
    EXPECT_EQ(app.tray->menu[0].id, "quit");
    EXPECT_EQ(app.tray->menu[0].text, "退出");
    EXPECT_TRUE(app.tray->menu[0].enabled);
    EXPECT_FALSE(app.tray->menu[0].accelerator);

    // The installed handlers are the ones above.
    app.tray->on_menu(app, "quit");
    // No windows were added, so the click leaves only its emit in the journal.
    app.tray->on_event(app, click(TrayEvent::Button::Left, TrayEvent::State::Down));
    EXPECT_EQ(app.journal, (Journal{"create_tray tray", "exit 0", R"(emit tray_left {"x":1532.0,"y":1046.0})"}));
}

TEST(CreateTray, MissingIconIsAnAssetError) {
    FakeApp app;
    const auto result = create_tray(app);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "asset not found: 默认图标未找到");
    // The missing icon is detected before the app is asked for a tray, so no options were stored.
    EXPECT_FALSE(app.tray);
}

}  // namespace
}  // namespace zorvik
