/*
 * Checks how the text of a command message becomes a request with token, command, arguments and
 * optional bytes, along with the base64 decoder and the name check. Parsing yields either a
 * complete request or one error with a fixed text. The decoder yields an optional, so an empty
 * result and a failure stay distinct.
 */
#include <gtest/gtest.h>

#include "runtime/envelope.hpp"

using platform::Json;
using platform::runtime::decode_base64;
using platform::runtime::parse_request;
using platform::runtime::valid_name;

TEST(Envelope, ParsesCommandArgsAndToken) {
    auto r = parse_request(R"({"token":"t1","cmd":"plugin:store|get","args":{"rid":1,"key":"is_login"}})");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->token, "t1");
    EXPECT_EQ(r->command, "plugin:store|get");
    EXPECT_EQ(r->args, (Json{{"rid", 1}, {"key", "is_login"}}));
    EXPECT_FALSE(r->bytes.has_value());
}

TEST(Envelope, MissingOrNullArgsAreAnEmptyObject) {
    // A missing token is no error at this stage either: it comes out as an empty string.
    for (const char* text : {R"({"cmd":"greet"})", R"({"cmd":"greet","args":null})"}) {
        auto r = parse_request(text);
        ASSERT_TRUE(r.ok()) << text;
        EXPECT_EQ(r->args, Json::object()) << text;
        EXPECT_EQ(r->token, "") << text;
    }
}

TEST(Envelope, BytePayloadIsDecoded) {
    // The group "AAEC" gives 0, 1, 2. In "/w==" the digits 63 and 48 give (63 << 2) | (48 >> 4) =
    // 255.
    auto r = parse_request(R"({"cmd":"plugin:fs|write_file","bytes":"AAEC/w=="})");
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->bytes.has_value());
    EXPECT_EQ(*r->bytes, (std::vector<std::uint8_t>{0, 1, 2, 255}));
}

TEST(Envelope, MalformedMessagesAreRefusedWithTheirReason) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The rows follow the stages of parsing: JSON text, object, command name, then args and bytes.
    // The last two can name the command in their message because it is known by then. An empty or
    // non-string name counts as missing.
    const Case cases[] = {
        {"", "malformed command message: not JSON text"},
        {"{bad", "malformed command message: not JSON text"},
        {"\x01", "malformed command message: not JSON text"},
        {"[1,2]", "malformed command message: expected a JSON object"},
        {"\"greet\"", "malformed command message: expected a JSON object"},
        {R"({"args":{}})", "malformed command message: the command name is missing"},
        {R"({"cmd":""})", "malformed command message: the command name is missing"},
        {R"({"cmd":7})", "malformed command message: the command name is missing"},
        {R"({"cmd":"greet","args":"x"})", "invalid args for command greet: expected a JSON object, got string"},
        {R"({"cmd":"greet","args":[1]})", "invalid args for command greet: expected a JSON object, got array"},
        {R"({"cmd":"greet","bytes":"***"})", "invalid args for command greet: the byte payload is not base64 text"},
        {R"({"cmd":"greet","bytes":5})", "invalid args for command greet: the byte payload is not base64 text"},
    };
    for (const auto& c : cases) {
        auto r = parse_request(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error().message, c.expected) << c.text;
    }
}

TEST(Envelope, Base64) {
    // Empty text is valid and gives no bytes, as opposed to no result.
    EXPECT_EQ(decode_base64(""), std::vector<std::uint8_t>{});
    // Padding may be left out: three digits hold 18 bits, enough for two bytes.
    EXPECT_EQ(decode_base64("aGk"), (std::vector<std::uint8_t>{'h', 'i'}));
    EXPECT_EQ(decode_base64("aGk="), (std::vector<std::uint8_t>{'h', 'i'}));
    // One digit holds only 6 bits, less than a byte, so it is refused. The space in the next case
    // is not skipped.
    EXPECT_FALSE(decode_base64("a").has_value());
    EXPECT_FALSE(decode_base64("a b=").has_value());
}

TEST(Envelope, EventNames) {
    for (const char* ok : {"tray_left", "a-b/c:d_e", "X1"}) EXPECT_TRUE(valid_name(ok)) << ok;
    // The dot is refused although dash, slash, colon and underscore pass, and letters beyond ASCII
    // are refused too.
    for (const char* bad : {"", "a b", "a.b", "é", "a\"b"}) EXPECT_FALSE(valid_name(bad)) << bad;
}
