/*
 * Turns the raw text of a request path into bytes and then into well-formed UTF-8. The two steps
 * are separate because percent_decode can produce arbitrary bytes, which utf8_lossy then repairs;
 * utf8_lossy relies on sequence_length to say how far to move after good and bad input alike.
 */
#include "assets/path_text.hpp"

namespace platform::assets {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at `i`, or 0 with `bad` set to how many bytes form the
// maximal ill-formed subpart that one replacement character stands for.
std::size_t sequence_length(std::string_view s, std::size_t i, std::size_t& bad) {
    // Bytes are compared as unsigned, since plain char may be negative from 0x80 up.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    bad = 1;
    if (c < 0x80) return 1;
    std::size_t need;
    unsigned char lo = 0x80, hi = 0xBF;
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF) need = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        need = 3;
        // The second byte has a narrower range after some leads: 0xE0 would otherwise allow
        // overlong forms, and 0xED surrogates.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < need; ++k) {
        if (i + k >= s.size()) {
            bad = k;
            return 0;
        }
        const unsigned char x = b(i + k);
        const unsigned char l = k == 1 ? lo : 0x80;
        const unsigned char h = k == 1 ? hi : 0xBF;
        if (x < l || x > h) {
            // For E2 82 41 the check fails at k = 2, so bad is 2: one replacement covers E2 82,
            // and the "A" is read afresh.
            bad = k;
            return 0;
        }
    }
    return need;
}

}  // namespace

std::string percent_decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Decoded bytes are not scanned again, so "%2541" becomes "%41" and not "A".
        if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t bad = 0;
        const std::size_t n = sequence_length(bytes, i, bad);
        if (n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out.append(kReplacement);
            // bad is at least 1 here, so the loop always advances.
            i += bad;
        }
    }
    return out;
}

}  // namespace platform::assets
