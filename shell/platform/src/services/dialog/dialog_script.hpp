#pragma once
#include <string>

#include "platform/identity.hpp"

namespace platform::services {

// Replaces window.alert (fire and forget) and window.confirm (a promise of the answer).
std::string dialog_page_script(const Identity& names);

}  // namespace platform::services
