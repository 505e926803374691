#pragma once
// The one web context of the shell: persistent website data, the sandbox, and the scheme that
// serves the asset table. No GTK types here.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/asset_source.hpp"
#include "platform/identity.hpp"
#include "platform/result.hpp"

namespace platform::gtk {

class WebContext {
public:
    // `assets` must outlive the context; they are served under the scheme of `names`. Main thread,
    // before the first window.
    static Result<std::unique_ptr<WebContext>> create(const AssetSource& assets, const Identity& names,
                                                      const std::filesystem::path& data_dir,
                                                      const std::filesystem::path& cache_dir);
    ~WebContext();
    WebContext(const WebContext&) = delete;
    WebContext& operator=(const WebContext&) = delete;

    void* native() const { return context_; }  // WebKitWebContext*
    // Whether web views should composite on the GPU (a render node is there to do it).
    bool accelerated() const { return accelerated_; }

private:
    WebContext() = default;
    void* context_ = nullptr;
    bool accelerated_ = false;
    const AssetSource* assets_ = nullptr;
    Identity names_;
};

}  // namespace platform::gtk
