/*
 * Walks the bytes once, copying each well-formed UTF-8 sequence unchanged and putting a
 * replacement character in place of each byte that cannot start one.
 */
#include "services/fs/text.hpp"

namespace platform::services {

std::string valid_utf8(std::string_view bytes) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        unsigned int min = 0;
        if (c < 0x80) length = 1;
        else if ((c & 0xE0) == 0xC0) length = 2, min = 0x80;
        else if ((c & 0xF0) == 0xE0) length = 3, min = 0x800;
        else if ((c & 0xF8) == 0xF0) length = 4, min = 0x10000;
        bool valid = length > 0 && i + length <= bytes.size();
        // Keeps the payload bits of the lead byte: for 0xE2 the length is 3 and the mask 0x0F,
        // which leaves 2.
        unsigned int code = length == 1 ? c : (c & (0x7F >> length));
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past the Unicode range: C0 80 decodes to
        // 0, below its min of 0x80.
        if (valid && length > 1 && (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        if (valid) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out.append(kReplacement);
            // Skips one byte only, so a valid character right after a broken lead byte survives.
            ++i;
        }
    }
    return out;
}

}  // namespace platform::services
