#pragma once
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/result.hpp"

namespace platform {
using Json = nlohmann::json;

// Deeper JSON than this is refused wherever it comes from outside (a page's call, a file): writing
// and delivering values recurse once per level.
inline constexpr std::size_t kMaxJsonDepth = 512;

// The nesting depth of JSON text (0 for a scalar), counted without parsing; strings are skipped.
// Stops counting once `limit` is passed.
std::size_t json_depth(std::string_view text, std::size_t limit = kMaxJsonDepth);

// Parses JSON text no deeper than kMaxJsonDepth; the error says which rule the text broke.
Result<Json> parse_json(std::string_view text);

}  // namespace platform
