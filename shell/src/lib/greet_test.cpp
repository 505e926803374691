/*
 * Checks the greeting both directly and through the command handler. The helper `call` builds an
 * Invoke with a recording Answer, runs app_invoke_handler on it and returns whether it was handled
 * along with what was recorded. The tests then tell three results apart: a value, an error, or a
 * call left untouched.
 */
#include <gtest/gtest.h>

#include "lib/app_invoke_handler.hpp"
#include "lib/greet.hpp"
#include "lib/testing/fake_app.hpp"

namespace zorvik {
namespace {

// Both fields start empty, so a test can also see that no answer was given.
struct Answer : platform::Responder {
    std::optional<platform::Json> value;
    std::optional<std::string> error;
    void resolve(platform::Json v) override { value = std::move(v); }
    void reject(std::string m) override { error = std::move(m); }
};

struct Outcome {
    bool handled;
    std::shared_ptr<Answer> answer;
};

// The answer is shared with the Invoke and outlives it, so it can be read after the app and the
// call are gone.
Outcome call(std::string command, platform::Json args) {
    testing::FakeApp app;
    platform::Invoke invoke;
    invoke.command = std::move(command);
    invoke.args = std::move(args);
    auto answer = std::make_shared<Answer>();
    invoke.responder = answer;
    const bool handled = app_invoke_handler(app, invoke);
    return {handled, answer};
}

TEST(Greet, RepliesWithTheNameUnchanged) {
    const std::pair<std::string, std::string> cases[] = {
        {"world", "Hello, world!"},
        {"", "Hello, !"},
        {"  two  spaces ", "Hello,   two  spaces !"},
        {"世界", "Hello, 世界!"},
        {"<b>&\"", "Hello, <b>&\"!"},
    };
    for (const auto& [name, reply] : cases) {
        EXPECT_EQ(greet(name), reply);
        const auto out = call("greet", {{"name", name}});
        EXPECT_TRUE(out.handled);
        // ASSERT stops the test here, since the next line reads the optional's content.
        ASSERT_TRUE(out.answer->value) << name;
        EXPECT_EQ(*out.answer->value, platform::Json(reply));
    }
    // Seven characters of "Hello, ", five of the name and one for the mark make 13, with no
    // terminator counted.
    EXPECT_EQ(greet("world").size(), 13u);
}

// A missing key and a value of the wrong type have different texts, and null counts as a wrong
// type, not as missing. All of them are still handled calls.
TEST(Greet, ArgumentErrors) {
    const std::pair<platform::Json, std::string> cases[] = {
        {platform::Json::object(), "invalid args `name` for command `greet`: command greet missing required key name"},
        {{{"name", 42}}, "invalid args `name` for command `greet`: invalid type: integer 42, expected a string"},
        {{{"name", nullptr}}, "invalid args `name` for command `greet`: invalid type: null, expected a string"},
    };
    for (const auto& [args, text] : cases) {
        const auto out = call("greet", args);
        EXPECT_TRUE(out.handled);
        EXPECT_FALSE(out.answer->value);
        EXPECT_EQ(out.answer->error, text) << args.dump();
    }
}

// Case, a trailing space and a prefix each make a different name. The arguments are valid, so only
// the name can be the reason for the refusal.
TEST(Greet, OtherNamesAreLeftToThePlatform) {
    for (const char* name : {"Greet", "greet ", "hello", "", "plugin:greet"}) {
        const auto out = call(name, {{"name", "x"}});
        EXPECT_FALSE(out.handled) << name;
        EXPECT_FALSE(out.answer->value);
        EXPECT_FALSE(out.answer->error);
    }
}

}  // namespace
}  // namespace zorvik
