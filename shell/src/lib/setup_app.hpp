#pragma once
#include "platform/app.hpp"
#include "platform/result.hpp"

namespace zorvik {

// The start-up step: opens the start window, then the tray icon. The first error is returned.
platform::Result<void> setup_app(platform::App& app);

}  // namespace zorvik
