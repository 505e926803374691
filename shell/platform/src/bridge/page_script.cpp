/*
 * Turns values into JavaScript text and wraps script bodies so that they run only where the bridge
 * global exists.
 */
#include "bridge/page_script.hpp"

namespace platform::bridge {

std::string js_literal(const Json& value) {
    // With the replace handler, ill-formed UTF-8 in a string becomes U+FFFD; the default handler
    // would throw.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // U+2028 and U+2029 are E2 80 A8 / E2 80 A9 in UTF-8.
        if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else if (c == '<' && i + 1 < text.size() && text[i + 1] == '/') {
            // "</script>" becomes "<\/script>", which has the same value as a JavaScript string.
            out += "<\\/";
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string bridge_page_script(const Identity& names, std::string_view body) {
    // The body is followed directly by "})", so a body that ends in a line comment needs its own
    // final newline.
    return "(function (bridge) {\n  'use strict';\n  if (!bridge) return;\n" + std::string(body) + "})(window[" +
           js_literal(names.bridge_global) + "]);\n";
}

}  // namespace platform::bridge
