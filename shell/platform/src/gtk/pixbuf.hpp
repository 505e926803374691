#pragma once
#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/app_context.hpp"

namespace platform::gtk {

// A new pixbuf holding a copy of the RGBA image (straight alpha, rows without padding);
// null when the image's size does not match its bytes.
GdkPixbuf* pixbuf_from_image(const Image& image);

}  // namespace platform::gtk
