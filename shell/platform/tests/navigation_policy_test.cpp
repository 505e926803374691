/*
 * Checks two decisions about page loads: which class a target URI falls into for a given identity,
 * and how long to wait before reloading after a crash. The first is a pure lookup, tested as a
 * table. The second keeps state, so each test makes its own CrashBudget and the order and times of
 * its calls matter.
 */
#include <gtest/gtest.h>

#include "gtk/navigation_policy.hpp"

namespace platform::gtk {
namespace {

TEST(NavigationPolicy, EveryTargetHasItsPlace) {
    const Identity id = Identity::from_word("app");
    struct Case {
        const char* uri;
        Target target;
    };
    const Case cases[] = {
        {"app://localhost/", Target::Own},
        {"app://localhost/login?x#y", Target::Own},
        {"http://127.0.0.1:8080/page", Target::Web},
        {"https://example.com/", Target::Web},
        {"http://127.0.0.1:1/", Target::Web},      // a closed port: decided by the frame it is for
        {"http://unknown.invalid/", Target::Web},  // an unknown host likewise
        {"blob:app://localhost/4c1e", Target::OwnBlob},
        {"blob:http://127.0.0.1/4c1e", Target::Refused},
        {"about:blank", Target::Refused},
        {"about:srcdoc", Target::Refused},
        {"data:text/html,<h1>x</h1>", Target::Refused},
        {"file:///etc/hostname", Target::Refused},
        {"app://evil.invalid/x", Target::Refused},
        {"javascript:alert(1)", Target::Refused},
        {"ftp://127.0.0.1/", Target::Refused},
        {"http://", Target::Refused},
        {"", Target::Refused},
    };
    for (const auto& c : cases) EXPECT_EQ(classify_target(id, c.uri), c.target) << c.uri;
}

TEST(CrashBudget, ReloadsWithGrowingPausesThenGivesUp) {
    CrashBudget budget;
    EXPECT_EQ(budget.on_crash(1000), 250);
    EXPECT_EQ(budget.on_crash(2000), 1000);
    EXPECT_EQ(budget.on_crash(4000), 4000);
    EXPECT_EQ(budget.on_crash(9000), std::nullopt);
    // After giving up, the operator's reload starts a fresh count.
    EXPECT_EQ(budget.on_crash(10000), 250);
}

TEST(CrashBudget, APageThatStayedUpStartsAnew) {
    CrashBudget budget;
    EXPECT_EQ(budget.on_crash(0), 250);
    EXPECT_EQ(budget.on_crash(1000), 1000);
    // The gap is counted from the crash at 1000. One past kQuietMs restarts the pauses at 250,
    // where a third close crash would have given 4000.
    EXPECT_EQ(budget.on_crash(1000 + CrashBudget::kQuietMs + 1), 250);
}

}  // namespace
}  // namespace platform::gtk
