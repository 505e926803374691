#pragma once
// Request-path text helpers of the page scheme.
#include <string>
#include <string_view>

namespace platform::assets {

// Decodes %XX escapes; a "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view s);

// The bytes as UTF-8, each ill-formed sequence replaced by U+FFFD (one per maximal ill-formed
// subpart, as the web platform does it).
std::string utf8_lossy(std::string_view bytes);

}  // namespace platform::assets
