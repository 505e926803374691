#pragma once
#include "platform/app.hpp"

namespace zorvik {

// The program was started again on the same data folder: that start has ended, and this one
// brings its console windows forward ("main", then "login", as a tray click does), or opens the
// start window again when neither is there.
void handle_second_start(platform::App& app);

}  // namespace zorvik
