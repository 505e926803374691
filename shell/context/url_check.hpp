/*
 * Cuts the text front to back into scheme, authority and tail, then the authority into host and
 * port, all as views into the caller's text. The first broken rule ends the walk with its message,
 * so the order of the checks decides which message an address with several faults gets.
 */
#pragma once
// A strict check that a compiled-in address is an absolute URL (scheme, authority with host and
// optional port, then path, query and fragment). Constexpr so a constant can be checked at build time.
#include <string_view>

namespace zorvik {

// nullptr when `url` parses; otherwise what is wrong with it.
constexpr const char* url_error(std::string_view url) {
    const auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "relative URL without a base";
    if (!alpha(url[0])) return "invalid scheme";
    for (char c : url.substr(0, colon))
        if (!alpha(c) && !digit(c) && c != '+' && c != '-' && c != '.') return "invalid scheme";
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return "missing authority";
    rest.remove_prefix(2);
    const auto end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    // Without '/', '?' or '#', end is npos: substr(0, npos) takes the whole rest, but substr(npos)
    // would throw, hence the empty tail.
    const std::string_view tail = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    if (authority.find('@') != std::string_view::npos) return "credentials are not allowed";
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host[0] == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return "invalid IPv6 address";
        for (char c : host.substr(1, close - 1))
            if (!digit(c) && !((c | 0x20) >= 'a' && (c | 0x20) <= 'f') && c != ':' && c != '.')
                return "invalid IPv6 address";
        port = host.substr(close + 1);
        // The brackets stay on the host: "[::1]:80" gives host "[::1]" and port "80", so the
        // character check below has to admit brackets and colons.
        host = host.substr(0, close + 1);
        if (!port.empty() && port[0] != ':') return "invalid port number";
        if (!port.empty()) port.remove_prefix(1);
    } else if (const auto p = host.rfind(':'); p != std::string_view::npos) {
        port = host.substr(p + 1);
        host = host.substr(0, p);
    }
    if (host.empty()) return "empty host";
    for (char c : host)
        if (!alpha(c) && !digit(c) && c != '-' && c != '.' && c != '[' && c != ']' && c != ':' && c != '_')
            return "invalid domain character";
    unsigned long value = 0;
    for (char c : port) {
        if (!digit(c)) return "invalid port number";
        value = value * 10 + static_cast<unsigned long>(c - '0');
        // Testing after each digit keeps value at or below 655359, so a long run of digits cannot
        // overflow.
        if (value > 65535) return "invalid port number";
    }
    // Without the cast, bytes above 0x7f would be negative where char is signed and be refused as
    // control characters.
    for (char c : tail)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "invalid character in path";
    return nullptr;
}

}  // namespace zorvik
