#pragma once
#include <string>
#include <string_view>

namespace platform::services {

// `bytes` as valid UTF-8: invalid sequences become U+FFFD, so the answer can travel as JSON.
std::string valid_utf8(std::string_view bytes);

}  // namespace platform::services
