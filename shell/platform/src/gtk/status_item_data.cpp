/*
 * Turns an icon's pixels and a menu entry's text into the byte order and escaping that the D-Bus
 * side expects.
 */
#include "gtk/status_item_data.hpp"

namespace platform::gtk {

std::vector<std::uint8_t> argb32_pixmap(const Image& image) {
    const std::size_t pixels = std::size_t{image.width} * image.height;
    // The size check keeps the loop below inside rgba.
    if (pixels == 0 || image.rgba.size() != pixels * 4) return {};
    std::vector<std::uint8_t> out(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        // RGBA 10 20 30 FF becomes FF 10 20 30.
        const std::uint8_t* p = &image.rgba[i * 4];
        out[i * 4 + 0] = p[3];  // A
        out[i * 4 + 1] = p[0];  // R
        out[i * 4 + 2] = p[1];  // G
        out[i * 4 + 3] = p[2];  // B
    }
    return out;
}

std::string menu_label(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        if (c == '_') out += '_';
    }
    return out;
}

}  // namespace platform::gtk
