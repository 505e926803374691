/*
 * Posts throwing tasks to the GLib main loop and checks that the loop goes on, the failures reach
 * stderr, and the page whose responder was inside a failed task is still answered. The test turns
 * the default context by hand and reads the outcome from an Answer that outlives the reply object.
 */
#include <gtest/gtest.h>

#include <glib.h>

#include <stdexcept>

#include "gtk/main_loop.hpp"
#include "runtime/responder.hpp"

namespace {

// The page's end of one call: what it was answered.
struct Answer {
    int count = 0;
    bool ok = true;
    std::string text;
};

class RecordedReply final : public platform::gtk::PageReply {
public:
    explicit RecordedReply(Answer& answer) : answer_(answer) {}
    void settle(bool ok, const std::string& text) override {
        ++answer_.count;
        answer_.ok = ok;
        answer_.text = text;
    }

private:
    // A reference, because the reply is given away to the responder while the test reads the
    // answer afterwards.
    Answer& answer_;
};

// Runs the default context until `done` holds (tasks are idle sources there).
template <typename P>
bool run_until(P&& done) {
    // FALSE makes each iteration return at once, so the cap of 10000 turns a condition that is
    // never met into a false result instead of a hang.
    for (int i = 0; i < 10000 && !done(); ++i) g_main_context_iteration(nullptr, FALSE);
    return done();
}

TEST(MainLoop, ATaskThatThrowsIsLoggedAndThePageStillGetsAnAnswer) {
    Answer answer;
    auto responder = std::make_shared<platform::runtime::PageResponder>(
        "plugin:x|y", std::make_unique<RecordedReply>(answer));
    bool later = false;
    ::testing::internal::CaptureStderr();
    // Moving the pointer leaves the task as the responder's holder. A copy kept here would keep
    // the responder alive, and the answer would not come from the task's end.
    platform::gtk::post([responder = std::move(responder)] { throw std::runtime_error("bad state"); });
    // An int has no what(), hence the shorter log line expected below.
    platform::gtk::post([] { throw 7; });
    platform::gtk::post([&] { later = true; });
    ASSERT_TRUE(run_until([&] { return later && answer.count > 0; }));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("a main-loop task failed: bad state\n"), std::string::npos) << err;
    EXPECT_NE(err.find("a main-loop task failed\n"), std::string::npos) << err;
    EXPECT_EQ(answer.count, 1);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, "Command plugin:x|y ended without an answer");
}

}  // namespace
