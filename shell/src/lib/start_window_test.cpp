/*
 * Runs `open_start_window` and `setup_app` against the fake app with the real store service, so
 * the choice of window is tested from the bytes of a file up to the created window. The remaining
 * cases check the options of both windows, that the stored file keeps its content, and that set-up
 * stops at the first failing step.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "lib/open_start_window.hpp"
#include "lib/setup_app.hpp"
#include "lib/testing/fake_app.hpp"
#include "platform/services.hpp"

namespace zorvik {
namespace {

using testing::FakeApp;
using testing::Journal;

void write_store(const FakeApp& app, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the store is asked for the flag.
    std::ofstream(app.app_data_dir() / "app_data.json") << text;
}

// Which window opens for a store file (nullopt: no file at all), with the real store service.
std::string start_label(const std::optional<std::string>& file) {
    // Each call gets a new app with its own data folder, so one case cannot see another's file.
    FakeApp app;
    app.add_service(platform::services::store());
    if (file) write_store(app, *file);
    const auto result = open_start_window(app);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message);
    const auto labels = app.window_labels();
    // Any count other than one gives text such as "(0 windows)", which matches no expected label
    // and shows up in the failure output.
    return labels.size() == 1 ? labels[0] : "(" + std::to_string(labels.size()) + " windows)";
}

TEST(StartWindow, OnlyThePresenceOfTheExactKeyCounts) {
    // False, null, 0 and an empty string still select "main", because the key is present. A
    // different case or a trailing space makes another key. Unparsable text, an empty file and a
    // root that is not an object count as no flag, and opening still succeeds.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "login"},
        {R"({"is_login": true})", "main"},
        {R"({"is_login": false})", "main"},
        {R"({"is_login": null})", "main"},
        {R"({"is_login": 0})", "main"},
        {R"({"is_login": ""})", "main"},
        {R"({"other": 1, "is_login": {}})", "main"},
        {R"({"IS_LOGIN": true})", "login"},
        {R"({"is_Login": true})", "login"},
        {R"({"is_login ": true})", "login"},
        {R"({})", "login"},
        {R"({"is_login": tru)", "login"},
        {"", "login"},
        {R"(["is_login"])", "login"},
        {R"([{"is_login": true}])", "login"},
        {R"("is_login")", "login"},
    };
    for (const auto& [file, label] : cases) EXPECT_EQ(start_label(file), label) << file.value_or("(no file)");
}

TEST(StartWindow, OptionsOfTheTwoWindows) {
    const auto login = start_window_options(false);
    EXPECT_EQ(login.label, "login");
    EXPECT_EQ(login.url, "/login");
    EXPECT_EQ(login.width, 320);
    EXPECT_EQ(login.height, 600);
    EXPECT_FALSE(login.resizable);
    const auto main = start_window_options(true);
    EXPECT_EQ(main.label, "main");
    EXPECT_EQ(main.url, "/");
    EXPECT_EQ(main.width, 1000);
    EXPECT_EQ(main.height, 800);
    EXPECT_TRUE(main.resizable);
    // These settings are shared by both windows; title and size limits are expected to be unset.
    for (const auto& o : {login, main}) {
        EXPECT_FALSE(o.decorations);
        EXPECT_TRUE(o.center);
        EXPECT_FALSE(o.title);
        EXPECT_FALSE(o.min_width);
        EXPECT_FALSE(o.min_height);
        EXPECT_FALSE(o.max_width);
        EXPECT_TRUE(o.visible);
    }
}

TEST(StartWindow, TheFlagIsOnlyRead) {
    FakeApp app;
    app.add_service(platform::services::store());
    write_store(app, R"({"is_login": true, "x": [1, 2]})");
    ASSERT_TRUE(open_start_window(app).ok());
    std::ifstream in(app.app_data_dir() / "app_data.json");
    // Comparing parsed values ignores spacing and key order, so only a change of content fails.
    EXPECT_EQ(platform::Json::parse(in), platform::Json::parse(R"({"is_login": true, "x": [1, 2]})"));
}

TEST(SetupApp, WindowFirstThenTray) {
    // 32 * 32 pixels at four bytes each, 4096 bytes; the content is irrelevant, the tray only
    // needs an icon to exist.
    static const std::uint8_t pixels[32 * 32 * 4] = {};
    FakeApp app;
    app.add_service(platform::services::store());
    app.ctx.default_window_icon = platform::Image{pixels, 32, 32};
    ASSERT_TRUE(setup_app(app).ok());
    EXPECT_EQ(app.journal, (Journal{"create_window login", "create_tray tray"}));
}

TEST(SetupApp, FailuresAreReturnedAndStopTheStep) {
    {
        FakeApp app;  // no store service at all
        EXPECT_FALSE(setup_app(app).ok());
        // Without a store the flag cannot be read, so the step fails before any window is
        // requested.
        EXPECT_TRUE(app.journal.empty());
    }
    {
        FakeApp app;
        app.add_service(platform::services::store());
        app.create_window_fails = true;
        const auto result = setup_app(app);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().message, "no display");
        // The fake records the request before it reports the failure, so the attempt is in the
        // journal.
        EXPECT_EQ(app.journal, Journal{"create_window login"});  // no tray
    }
    {
        FakeApp app;
        app.add_service(platform::services::store());
        // The window step succeeds here, so the error comes from the tray step.
        const auto result = setup_app(app);  // no default window icon
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().message, "asset not found: 默认图标未找到");
    }
}

}  // namespace
}  // namespace zorvik
