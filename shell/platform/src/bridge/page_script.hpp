#pragma once
// Pieces of the scripts the platform adds to its pages.
#include <string>
#include <string_view>

#include "platform/identity.hpp"
#include "platform/json.hpp"

namespace platform::bridge {

// A JSON value as a JavaScript literal that is safe inside a page script
// (JSON is valid JavaScript; U+2028/2029 and "</" are escaped for old parsers and inline use).
std::string js_literal(const Json& value);

// A service's page script: `body` runs in strict mode with `bridge` bound to the page's bridge
// object, and not at all on pages without one.
std::string bridge_page_script(const Identity& names, std::string_view body);

}  // namespace platform::bridge
