#pragma once
// The page script that every page the shell serves gets first, at document start: it defines
// window.__ZORVIK__ (invoke, transformCallback, unregisterCallback, metadata) and the drag region.
#include <string>

namespace platform::bridge {

// `token` is the window's secret that every call carries; the labels become __ZORVIK__.metadata.
std::string bridge_script(const std::string& token, const std::string& window_label, const std::string& webview_label);

}  // namespace platform::bridge
