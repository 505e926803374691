#pragma once
// The page script that every page the shell serves gets first, at document start: it defines
// the bridge global (invoke, transformCallback, unregisterCallback, metadata), the dispatch
// function the shell calls, and the drag region, all under the application's names.
#include <string>

#include "platform/identity.hpp"

namespace platform::bridge {

// `token` is the window's secret that every call carries; the labels become the bridge's metadata.
std::string bridge_script(const Identity& names, const std::string& token, const std::string& window_label,
                          const std::string& webview_label);

}  // namespace platform::bridge
