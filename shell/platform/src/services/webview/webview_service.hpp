#pragma once
// The core "webview" service: creating windows with their web view, and listing web views.
#include <memory>

#include "platform/app.hpp"
#include "platform/service.hpp"

namespace platform::services {

// Reads the `options` record of create_webview_window into the platform's window options.
Result<WindowOptions> parse_window_options(const Invoke& call);

std::unique_ptr<Service> webview_service();

}  // namespace platform::services
