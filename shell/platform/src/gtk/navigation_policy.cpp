#include "gtk/navigation_policy.hpp"

#include <iterator>

#include "bridge/page_script.hpp"

namespace platform::gtk {

Target classify_target(const Identity& names, std::string_view uri) {
    if (names.is_own_uri(uri)) return Target::Own;
    if (names.is_own_blob(uri)) return Target::OwnBlob;
    // The engine hands addresses over parsed: the scheme in lower case, no blanks around it.
    for (const std::string_view web : {"http://", "https://"})
        if (uri.substr(0, web.size()) == web && uri.size() > web.size()) return Target::Web;
    return Target::Refused;
}

std::optional<int> CrashBudget::on_crash(std::int64_t now_ms) {
    if (crashes_ > 0 && now_ms - last_ms_ > kQuietMs) crashes_ = 0;
    last_ms_ = now_ms;
    if (crashes_ >= static_cast<int>(std::size(kDelaysMs))) {
        crashes_ = 0;  // the operator's reload from the shell's page starts a fresh count
        return std::nullopt;
    }
    return kDelaysMs[crashes_++];
}

std::string crashed_page_html(const std::string& uri) {
    // The document stands in for the crashed page but is not it: reloading it reloads itself.
    const std::string again = "<script>document.getElementById('shell-crashed-reload').onclick = () => location.replace(" +
                              bridge::js_literal(uri) + ");</script>\n";
    return R"HTML(<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>页面已停止</title>
<style>
  body { margin: 0; padding: 32px 24px; font: 14px/1.6 sans-serif; color: #303133; background: #f5f7fa; }
  h1 { font-size: 18px; margin: 0 0 12px; }
  p { margin: 0 0 8px; }
  button { margin-top: 16px; padding: 8px 20px; font-size: 14px; color: #fff; background: #409eff;
           border: 0; border-radius: 4px; cursor: pointer; }
</style></head>
<body>
  <h1>页面已停止运行</h1>
  <p>页面的进程接连意外结束（崩溃或内存不足），已不再自动重新加载。</p>
  <p lang="en">The page's process ended unexpectedly several times in a row (a crash or too little memory); it is no longer reloaded by itself.</p>
  <button id="shell-crashed-reload" type="button">重新加载 / Reload</button>
)HTML" + again + "</body></html>\n";
}

}  // namespace platform::gtk
