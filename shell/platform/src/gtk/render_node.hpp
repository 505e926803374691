#pragma once
// Whether this machine offers a GPU to draw web pages with.
#include <filesystem>

namespace platform::gtk {

// True when a DRM render node under `dri_dir` can be opened for reading and writing. Without one,
// "accelerated" compositing runs on a software GL rasteriser: slower to first paint than drawing
// with the CPU directly, busier while animating, and heavier in memory.
bool has_render_node(const std::filesystem::path& dri_dir);

// has_render_node("/dev/dri"), looked at once per process.
bool gpu_available();

}  // namespace platform::gtk
