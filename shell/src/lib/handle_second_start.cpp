#include "lib/handle_second_start.hpp"

#include "lib/console_windows.hpp"
#include "lib/open_start_window.hpp"
#include "lib/show_window.hpp"

namespace zorvik {

void handle_second_start(platform::App& app) {
    if (!app.window(kMainWindow.label) && !app.window(kLoginWindow.label)) {
        (void)open_start_window(app);  // an error leaves things as they were, with nothing to tell
        return;
    }
    show_window(app, kMainWindow.label);
    show_window(app, kLoginWindow.label);
}

}  // namespace zorvik
