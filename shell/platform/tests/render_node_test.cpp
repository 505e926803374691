// A GPU counts as there when a DRM render node can be opened; cards alone or no DRM folder do not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gtk/render_node.hpp"

namespace platform::gtk {
namespace {

struct TempDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("render-node-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
    void touch(const char* name) const { std::ofstream(path / name).put('\0'); }
};

TEST(RenderNode, FoundOnlyAmongRenderNodes) {
    TempDir dri;
    dri.touch("card0");
    EXPECT_FALSE(has_render_node(dri.path));
    dri.touch("renderD128");
    EXPECT_TRUE(has_render_node(dri.path));
}

TEST(RenderNode, NoDrmFolderMeansNoGpu) {
    TempDir dri;
    EXPECT_FALSE(has_render_node(dri.path / "missing"));
}

}  // namespace
}  // namespace platform::gtk
