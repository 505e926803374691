/*
 * Copies the pixels into a reference-counted buffer and wraps that as a pixbuf the caller must
 * unref.
 */
#include "gtk/pixbuf.hpp"

namespace platform::gtk {

GdkPixbuf* pixbuf_from_image(const Image& image) {
    // Four bytes a pixel: a 2 by 3 image needs 8 * 3 = 24.
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    if (image.width == 0 || image.height == 0 || image.rgba.size() != stride * image.height) return nullptr;
    GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
                                                  static_cast<int>(image.height), static_cast<int>(stride));
    // The pixbuf holds its own reference.
    g_bytes_unref(bytes);
    return pixbuf;
}

}  // namespace platform::gtk
