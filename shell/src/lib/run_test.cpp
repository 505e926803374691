/*
 * Drives `run_with` with replaced steps. The three death tests each break one step, thread start,
 * context or shell run, and check exit code 101 and the text on standard error. The last test
 * keeps the real thread creation, lets every step succeed, and follows one context from its own
 * thread to the shell step.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "lib/context_thread.hpp"
#include "lib/run.hpp"

namespace zorvik {
namespace {

// Fails the way `pthread_create` does, by returning the error number, which should reach the
// message as the `strerror` text.
int refuse_thread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

class RunDeath : public ::testing::Test {
protected:
    // The threadsafe style runs the test binary afresh for the child instead of relying on a bare
    // fork, which matters because `run_with` can start a thread.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(RunDeath, ThreadThatCannotStartIsFatal) {
    RunSteps steps;
    steps.create_thread = &refuse_thread;
    EXPECT_EXIT(run_with(steps), ::testing::ExitedWithCode(101),
                std::string("^unable to create thread with 8MiB stack: ") + std::strerror(EAGAIN) + "\n$");
}

TEST_F(RunDeath, FailingContextIsFatal) {
    RunSteps steps;
    steps.build_context = []() -> platform::AppContext { throw std::runtime_error("icon did not decode"); };
    // Without a leading `^`, earlier output is accepted, but the exception's text must directly
    // precede the fatal line.
    EXPECT_EXIT(run_with(steps), ::testing::ExitedWithCode(101),
                "icon did not decode\nthe generated context failed during its creation\n");
}

TEST_F(RunDeath, RunErrorIsFatal) {
    RunSteps steps;
    steps.build_context = [] { return platform::AppContext{}; };
    steps.run_shell = [](platform::Builder, platform::AppContext) -> platform::Result<void> {
        return platform::Error{"no display"};
    };
    EXPECT_EXIT(run_with(steps), ::testing::ExitedWithCode(101), "^failed to run application: no display\n$");
}

TEST(Run, ContextIsBuiltOnItsOwnNamedThreadWith8MiBStackThenRun) {
    std::size_t stack = 0;
    // Linux limits a thread name to 16 bytes, terminator included.
    char name[16] = {};
    pthread_t body_thread{};
    bool ran = false;
    RunSteps steps;
    steps.build_context = [&] {
        pthread_attr_t attr;
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &stack);
        pthread_attr_destroy(&attr);
        pthread_getname_np(pthread_self(), name, sizeof name);
        body_thread = pthread_self();
        platform::AppContext context;
        context.config.identifier = "from-the-thread";
        return context;
    };
    steps.run_shell = [&](platform::Builder builder, platform::AppContext context) -> platform::Result<void> {
        ran = true;
        EXPECT_EQ(context.config.identifier, "from-the-thread");
        const auto& services = builder.services();
        std::vector<std::string> names;
        for (const auto& s : services) names.emplace_back(s->name());
        // The comparison is ordered, so reordering the services in the configured builder fails
        // here too.
        EXPECT_EQ(names, (std::vector<std::string>{"fs", "process", "notification", "os", "opener", "dialog",
                                                   "updater", "store"}));
        return platform::ok();
    };
    run_with(steps);
    EXPECT_TRUE(ran);
    // 0x800000 is 8 * 1024 * 1024 = 8388608 bytes, the 8MiB named in the fatal message.
    EXPECT_EQ(stack, 0x800000u);
    EXPECT_STREQ(name, kContextThreadName);
    EXPECT_FALSE(pthread_equal(body_thread, pthread_self()));
}

}  // namespace
}  // namespace zorvik
