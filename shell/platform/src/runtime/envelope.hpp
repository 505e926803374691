#pragma once
// The text a page sends for one command call, and its parsing. The page's script sends
// {"token": "...", "cmd": "...", "args": {...}} or {"token": "...", "cmd": "...", "bytes": "<base64>"}.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.hpp"
#include "platform/result.hpp"

namespace platform::runtime {

struct Request {
    std::string token;
    std::string command;
    Json args = Json::object();
    std::optional<std::vector<std::uint8_t>> bytes;
};

// Never throws: malformed text, a missing command name or arguments that are not a JSON object
// come back as an error whose text says what was wrong.
Result<Request> parse_request(std::string_view text);

// Standard base64 (with or without padding); nothing when the text is not base64.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

// JSON text of a value for the page; strings that are not UTF-8 get replacement characters.
std::string to_page_json(const Json& value);

// Event names and window labels: letters, digits, '-', '/', ':' and '_', not empty.
bool valid_name(std::string_view name);
inline constexpr std::string_view kEventNameRule =
    "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`";

}  // namespace platform::runtime
