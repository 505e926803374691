// A new window keeps its asked size where it fits the monitor's work area and shrinks to it where
// it does not; figures a page may send that no window system can hold are brought into range.
#include <gtest/gtest.h>

#include <optional>

#include "gtk/window_fit.hpp"

namespace platform::gtk {
namespace {

// Minimums left out stay empty in the options, and the tables expect them back from fit_window as
// -1.
WindowOptions asked(double w, double h, std::optional<double> min_w = {}, std::optional<double> min_h = {}) {
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.min_width = min_w;
    o.min_height = min_h;
    return o;
}

TEST(WindowFit, SizeAndMinimumAgainstTheWorkArea) {
    // Each row gives the asked size, the work area and the expected result. With 1000x800 on a
    // 1280x720 area the width fits and stays 1000, while the height is cut to 720. A minimum of
    // 1400x900 there is cut to 1280x720 too, so it never exceeds the fitted size. Plain rounding
    // would turn 0.2 into 0, but the row expects 1, the smallest size accepted.
    struct Case {
        const char* what;
        WindowOptions options;
        std::optional<Area> area;
        int width, height, min_width, min_height;
    } cases[] = {
        {"main on a large screen", asked(1000, 800, 800, 600), Area{0, 0, 1920, 1080}, 1000, 800, 800, 600},
        {"main on 1280x720", asked(1000, 800, 800, 600), Area{0, 0, 1280, 720}, 1000, 720, 800, 600},
        {"a panel takes 40 px", asked(1000, 800), Area{0, 40, 1280, 680}, 1000, 680, -1, -1},
        {"minimum beyond the screen", asked(1000, 800, 1400, 900), Area{0, 0, 1280, 720}, 1000, 720, 1280, 720},
        {"login fits 1280x720", asked(320, 600, 320, 600), Area{0, 0, 1280, 720}, 320, 600, 320, 600},
        {"exactly the work area", asked(1280, 720), Area{0, 0, 1280, 720}, 1280, 720, -1, -1},
        {"no monitor known", asked(1000, 800), std::nullopt, 1000, 800, -1, -1},
        {"an empty work area is ignored", asked(1000, 800), Area{0, 0, 0, 0}, 1000, 800, -1, -1},
        {"absurd sizes", asked(1e300, 1e300, 1e300, 1e300), std::nullopt, 32767, 32767, 32767, 32767},
        {"fractions round", asked(999.6, 0.2), Area{0, 0, 1280, 720}, 1000, 1, -1, -1},
    };
    // The row's text is added to every check, because EXPECT_EQ carries on after a failure and the
    // numbers alone would not tell which row broke.
    for (const auto& c : cases) {
        const Fitted f = fit_window(c.options, c.area);
        EXPECT_EQ(f.width, c.width) << c.what;
        EXPECT_EQ(f.height, c.height) << c.what;
        EXPECT_EQ(f.min_width, c.min_width) << c.what;
        EXPECT_EQ(f.min_height, c.min_height) << c.what;
    }
}

// Positions are limited on both sides, to -32767 and 32767. The maximum of 500 is in range and
// must come through unchanged, even beside a width that is cut.
TEST(WindowFit, PositionAndMaximumStayInTheWindowSystemsRange) {
    WindowOptions o = asked(400, 300);
    o.x = -1e300;
    o.y = 1e300;
    o.max_width = 1e300;
    o.max_height = 500;
    const Fitted f = fit_window(o, Area{0, 0, 1280, 720});
    EXPECT_EQ(f.x, -32767);
    EXPECT_EQ(f.y, 32767);
    EXPECT_EQ(f.max_width, 32767);
    EXPECT_EQ(f.max_height, 500);
    // Without an asked position x must stay empty rather than become 0, which would be a real
    // place on the screen.
    EXPECT_FALSE(fit_window(asked(400, 300), std::nullopt).x.has_value());
}

}  // namespace
}  // namespace platform::gtk
