#pragma once
#include <string_view>

#include "platform/app.hpp"

namespace zorvik {

// Shows, focuses and un-minimises the window when it exists; every error is ignored.
void show_window(platform::App& app, std::string_view label);

}  // namespace zorvik
