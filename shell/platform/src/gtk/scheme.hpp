#pragma once
// The scheme that serves the application's own pages from the asset table.
#include <string_view>

namespace platform::gtk {

inline constexpr std::string_view kScheme = "zorvik";
inline constexpr std::string_view kOrigin = "zorvik://localhost";

// True for a URI of a document that the shell serves itself.
inline bool is_shell_uri(std::string_view uri) { return uri.substr(0, kScheme.size() + 3) == "zorvik://"; }

}  // namespace platform::gtk
