#pragma once
// What a window showing the application's own pages may load, and how often a crashed page is
// brought back. No GTK types: the window's signal handlers ask these.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/identity.hpp"

namespace platform::gtk {

enum class Target {
    Own,      // the shell's own pages: the only top-level documents of such a window
    Web,      // http(s): frames of the pages may show it; a top-level document of it is refused
    OwnBlob,  // a blob the pages made: their downloads (exports); never a top-level document
    Refused,  // anything else (about:, data:, file:, other hosts of the own scheme, …), in any frame
};

Target classify_target(const Identity& names, std::string_view uri);

// Reloads after crashes with growing pauses; a page that keeps crashing is given up (the window
// then shows the shell's own page saying so). A crash long after the previous one starts anew.
class CrashBudget {
public:
    // The pause before reloading after a crash at `now_ms` (a monotonic clock), or nothing when the
    // page has crashed too often in a row.
    std::optional<int> on_crash(std::int64_t now_ms);
    void reset() { crashes_ = 0; }

    static constexpr int kDelaysMs[] = {250, 1000, 4000};
    static constexpr std::int64_t kQuietMs = 60000;  // up this long: the next crash counts as a first

private:
    int crashes_ = 0;
    std::int64_t last_ms_ = 0;
};

// The shell's own page shown instead of the page at `uri` that crashed too often; its button loads
// that page again.
std::string crashed_page_html(const std::string& uri);

}  // namespace platform::gtk
