/*
 * Checks how a command name splits into service and action, and how arguments are read from an
 * Invoke with the right type or a fixed error text. Each test builds an Invoke through call() and
 * asks it for one key. The result is either a value or an error whose whole message is compared,
 * so rewording a message in the implementation fails these tests.
 */
#include "platform/invoke.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Leaves bytes as Invoke sets it by default, so the readers look in args; the bytes test fills it
// in afterwards.
Invoke call(std::string command, Json args) {
    Invoke c;
    c.command = std::move(command);
    c.args = std::move(args);
    return c;
}

TEST(InvokeNames, ServiceAndAction) {
    EXPECT_EQ(call("plugin:store|get", {}).service(), "store");
    EXPECT_EQ(call("plugin:store|get", {}).action(), "get");
    EXPECT_EQ(call("plugin:fs|scope-app-index", {}).action(), "scope-app-index");
    EXPECT_EQ(call("greet", {}).service(), "");
    EXPECT_EQ(call("greet", {}).action(), "greet");
    // The prefix is matched with case: "Plugin:" is not "plugin:", so the whole command becomes
    // the action.
    EXPECT_EQ(call("Plugin:store|get", {}).action(), "Plugin:store|get");
}

TEST(InvokeArgs, StringArgumentErrorsCarryTheStandardTexts) {
    struct Case {
        Json args;
        std::string error;
    };
    // An empty array and a key in other case ("Name") both count as a missing key. A key that is
    // present with the wrong type, null included, gets the type message instead.
    const std::vector<Case> cases = {
        {Json::object(), "invalid args `name` for command `greet`: command greet missing required key name"},
        {Json::array(), "invalid args `name` for command `greet`: command greet missing required key name"},
        {{{"Name", "x"}}, "invalid args `name` for command `greet`: command greet missing required key name"},
        {{{"name", 5}}, "invalid args `name` for command `greet`: invalid type: integer 5, expected a string"},
        {{{"name", nullptr}}, "invalid args `name` for command `greet`: invalid type: null, expected a string"},
        {{{"name", true}}, "invalid args `name` for command `greet`: invalid type: boolean true, expected a string"},
        {{{"name", Json::array()}}, "invalid args `name` for command `greet`: invalid type: sequence, expected a string"},
    };
    for (const auto& c : cases) {
        const auto got = call("greet", c.args).string_arg("name");
        ASSERT_FALSE(got.ok()) << c.args.dump();
        EXPECT_EQ(got.error().message, c.error) << c.args.dump();
    }
    const auto fine = call("greet", {{"name", "world"}}).string_arg("name");
    ASSERT_TRUE(fine.ok());
    EXPECT_EQ(fine.value(), "world");
}

TEST(InvokeArgs, BytesPayloadIsRejectedForKeyedArguments) {
    Invoke c = call("greet", Json::object());
    // The args object is empty too, yet the error must speak of the bytes payload, so that check
    // has to come before the key lookup.
    c.bytes = std::vector<std::uint8_t>{1, 2, 3};
    const auto got = c.string_arg("name");
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().message,
              "invalid args `name` for command `greet`: command greet expected a value for key name but the IPC "
              "call used a bytes payload");
    EXPECT_FALSE(c.optional_arg("name"));
}

TEST(InvokeArgs, PluginCommandsAreNamedByTheirAction) {
    const auto got = call("plugin:store|get", {{"key", "k"}}).u64_arg("rid");
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().message, "invalid args `rid` for command `get`: command get missing required key rid");
}

TEST(InvokeArgs, NumbersAndBooleans) {
    // Parsed text stores 7 as an unsigned number while the int literal below is stored as signed;
    // u64_arg must take both.
    EXPECT_EQ(call("c", Json::parse(R"({"rid": 7})")).u64_arg("rid").value(), 7u);
    EXPECT_EQ(call("c", {{"rid", 7}}).u64_arg("rid").value(), 7u);
    EXPECT_FALSE(call("c", {{"rid", -1}}).u64_arg("rid").ok());
    EXPECT_FALSE(call("c", {{"rid", 1.5}}).u64_arg("rid").ok());
    EXPECT_FALSE(call("c", {{"rid", "7"}}).u64_arg("rid").ok());
    EXPECT_TRUE(call("c", {{"on", false}}).bool_arg("on").ok());
    EXPECT_FALSE(call("c", {{"on", 0}}).bool_arg("on").ok());
    // A null is a real value to json_arg but counts as absent to optional_arg.
    EXPECT_EQ(call("c", {{"v", nullptr}}).json_arg("v").value(), Json(nullptr));
    EXPECT_FALSE(call("c", {{"v", nullptr}}).optional_arg("v"));
    EXPECT_EQ(*call("c", {{"v", 3}}).optional_arg("v"), Json(3));
}

}  // namespace
}  // namespace platform
