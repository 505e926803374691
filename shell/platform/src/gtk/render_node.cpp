#include "gtk/render_node.hpp"

#include <unistd.h>

#include <system_error>

namespace platform::gtk {

bool has_render_node(const std::filesystem::path& dri_dir) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dri_dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("renderD", 0) == 0 && ::access(it->path().c_str(), R_OK | W_OK) == 0) return true;
    }
    return false;
}

bool gpu_available() {
    static const bool available = has_render_node("/dev/dri");
    return available;
}

}  // namespace platform::gtk
