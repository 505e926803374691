#pragma once
#include "lib/console_windows.hpp"
#include "platform/app.hpp"
#include "platform/result.hpp"

namespace zorvik {

// The window the shell starts with: "main" for a signed-in operator, "login" otherwise.
platform::WindowOptions start_window_options(bool signed_in);

// Reads the login flag from the store and opens the start window.
platform::Result<void> open_start_window(platform::App& app);

}  // namespace zorvik
