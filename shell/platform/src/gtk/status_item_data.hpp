#pragma once
// What a StatusNotifier item says about itself, in the forms the D-Bus protocols ask for. No GLib
// types here, so that the conversions can be checked without a bus.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app_context.hpp"

namespace platform::gtk {

// The image as the item's icon pixmap wants it: 32-bit ARGB pixels in network byte order, row
// after row. Empty when the image's size does not match its bytes.
std::vector<std::uint8_t> argb32_pixmap(const Image& image);

// A menu entry's text as a menu label: an underscore marks a mnemonic there, so a plain one is
// doubled.
std::string menu_label(std::string_view text);

}  // namespace platform::gtk
