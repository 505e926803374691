// The console's page-side names (src/plugins/shell/protocol.ts) are the ones the shell gives the page.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app_identity.hpp"

namespace zorvik {
namespace {

// The comparison is textual: protocol.ts must contain each pair in the form key: 'value', with one
// space and single quotes. Changing the quoting or spacing there fails the test just as a
// different name does.
TEST(AppIdentity, TheConsolesProtocolNamesAreTheShells) {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../../src/plugins/shell/protocol.ts");
    // Stops here if the file cannot be opened; otherwise the empty text would report all four
    // names as wrong.
    ASSERT_TRUE(in) << "protocol.ts not found";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto names = app_identity();
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"bridge", names.bridge_global},
                                     {"osInfo", names.os_global},
                                     {"dragRegion", names.drag_attribute},
                                     {"noDrag", names.no_drag_attribute}})
        EXPECT_NE(text.find(key + ": '" + value + "'"), std::string::npos) << key << " should be " << value;
    EXPECT_EQ(names.scheme, "zorvik");
}

}  // namespace
}  // namespace zorvik
