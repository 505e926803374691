#pragma once
#include <string>

namespace platform::services {

// Replaces window.alert (fire and forget) and window.confirm (a promise of the answer).
std::string dialog_page_script();

}  // namespace platform::services
