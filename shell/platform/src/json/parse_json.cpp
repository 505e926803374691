/*
 * Measures the nesting of JSON text in one flat scan, so that text nested too deep is refused
 * before the parser builds a value from it.
 */
#include "platform/json.hpp"

#include <string>

namespace platform {

// Brackets inside strings do not count. The scan stops at the first level past the limit: "[[[["
// with limit 2 returns 3.
std::size_t json_depth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest && (deepest = depth) > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket is skipped, as the unsigned depth would wrap below zero; the
            // parser rejects such text later.
            --depth;
        }
    }
    return deepest;
}

Result<Json> parse_json(std::string_view text) {
    if (json_depth(text) > kMaxJsonDepth)
        return Error{"JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return Error{"not JSON text"};
    return parsed;
}

}  // namespace platform
