/*
 * Turns the asked size, bounds and position, given as doubles, into whole pixels that fit both the
 * work area and the window system's range.
 */
#include "gtk/window_fit.hpp"

#include <algorithm>
#include <cmath>

namespace platform::gtk {

namespace {

constexpr double kLargest = 32767;  // X11 sizes and coordinates are 16-bit

// Clamps before rounding, since lround has no defined result for a value too large for long: 1e30
// becomes 32767.
int whole(double v, double low) { return static_cast<int>(std::lround(std::clamp(v, low, kLargest))); }

// With a room of 1366, a minimum of 2000.4 becomes 1366, and an unset one stays -1.
int bound(const std::optional<double>& v, double low, int room) {
    if (!v) return -1;
    return std::min(whole(*v, low), room);
}

}  // namespace

Fitted fit_window(const WindowOptions& o, const std::optional<Area>& area) {
    // An unknown or empty work area sets no limit beyond kLargest.
    const int room_w = area && area->width > 0 ? area->width : static_cast<int>(kLargest);
    const int room_h = area && area->height > 0 ? area->height : static_cast<int>(kLargest);
    Fitted f;
    f.width = std::min(whole(o.width, 1), room_w);
    f.height = std::min(whole(o.height, 1), room_h);
    f.min_width = bound(o.min_width, 0, room_w);
    f.min_height = bound(o.min_height, 0, room_h);
    f.max_width = o.max_width ? whole(*o.max_width, 1) : -1;
    f.max_height = o.max_height ? whole(*o.max_height, 1) : -1;
    if (o.x) f.x = whole(*o.x, -kLargest);
    if (o.y) f.y = whole(*o.y, -kLargest);
    return f;
}

}  // namespace platform::gtk
