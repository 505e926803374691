/*
 * Checks both outcomes of `handle_second_start` through the fake app's journal: existing console
 * windows are brought forward, and when neither exists the start window is created. A window
 * labelled "extra" is present in both cases and must neither be touched nor count as a console
 * window.
 */
#include <gtest/gtest.h>

#include "lib/handle_second_start.hpp"
#include "lib/testing/fake_app.hpp"
#include "platform/services.hpp"

namespace zorvik {
namespace {

using testing::FakeApp;
using testing::Journal;

TEST(SecondStart, BringsTheConsoleWindowsForwardMainFirst) {
    FakeApp app;
    app.add_window("login");
    app.add_window("main");
    app.add_window("extra");
    handle_second_start(app);
    EXPECT_EQ(app.journal, (Journal{"main.show", "main.set_focus", "main.unminimize", "login.show", "login.set_focus",
                                    "login.unminimize"}));
}

TEST(SecondStart, WithNeitherConsoleWindowTheStartWindowOpensAgain) {
    FakeApp app;
    // The start window depends on the login flag; this store has no file behind it, so "login" is
    // expected.
    app.add_service(platform::services::store());
    app.add_window("extra");
    handle_second_start(app);
    EXPECT_EQ(app.journal, Journal{"create_window login"});
    ASSERT_TRUE(app.fake_window("login"));
    EXPECT_EQ(app.fake_window("login")->options().url, "/login");
}

}  // namespace
}  // namespace zorvik
