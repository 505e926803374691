#pragma once
// The size and place a new window gets on the screen, from the options it was asked with.
#include <optional>

#include "platform/app.hpp"

namespace platform::gtk {

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// Whole logical pixels for the toolkit; -1 where a bound is not set.
struct Fitted {
    int width = 1, height = 1;
    int min_width = -1, min_height = -1;
    int max_width = -1, max_height = -1;
    std::optional<int> x, y;
};

// The asked size where it fits in `work_area` (the monitor's area less its panels); else the
// window's default and its minimum size shrink to the work area, so that it opens wholly on the
// screen. Every figure is brought into the range the window system can hold (any finite number
// may arrive from a page).
Fitted fit_window(const WindowOptions& options, const std::optional<Area>& work_area);

}  // namespace platform::gtk
