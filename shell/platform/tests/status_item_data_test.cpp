/*
 * Checks the two conversions a status item needs: RGBA pixels into ARGB bytes, and plain text into
 * a menu label whose underscores are escaped.
 */
#include <gtest/gtest.h>

#include "gtk/status_item_data.hpp"

namespace platform::gtk {
namespace {

TEST(StatusItemPixmap, RgbaPixelsBecomeArgbInNetworkOrderRowByRow) {
    // 2 by 2: red opaque, green half, blue clear, white opaque.
    static const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};
    // Alpha moves to the front of each pixel: green half, {0, 255, 0, 128}, becomes {128, 0, 255,
    // 0}. The colour bytes are not scaled by alpha, so clear blue keeps its 255.
    const auto argb = argb32_pixmap(Image{rgba, 2, 2});
    const std::vector<std::uint8_t> expected = {255, 255, 0, 0, 128, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255};
    EXPECT_EQ(argb, expected);
}

TEST(StatusItemPixmap, AnImageWhoseBytesDoNotMatchItsSizeGivesNone) {
    // Twelve bytes are three pixels: too few for 2 by 2, which needs sixteen, and exact for 3 by
    // 1. A 0 by 0 image also gives an empty result.
    static const std::uint8_t rgba[12] = {};
    EXPECT_TRUE(argb32_pixmap(Image{rgba, 2, 2}).empty());
    EXPECT_TRUE(argb32_pixmap(Image{rgba, 0, 0}).empty());
    EXPECT_EQ(argb32_pixmap(Image{rgba, 3, 1}).size(), 12u);
}

TEST(StatusItemMenuLabel, UnderscoresAreDoubledAndOtherTextKept) {
    // Each underscore is doubled on its own, so the pair in "a_b__c" becomes four. GTK reads a
    // single underscore in a mnemonic label as the mark of an access key.
    const std::pair<std::string, std::string> cases[] = {
        {"退出", "退出"}, {"_Quit", "__Quit"}, {"a_b__c", "a__b____c"}, {"", ""}};
    for (const auto& [text, label] : cases) EXPECT_EQ(menu_label(text), label) << text;
}

}  // namespace
}  // namespace platform::gtk
