/*
 * Filters tray events down to left clicks, then tells the pages before raising the windows; an
 * error returned by emit is dropped, so the windows are still shown.
 */
#include "lib/handle_tray_icon_event.hpp"

#include "lib/console_windows.hpp"
#include "lib/show_window.hpp"

namespace zorvik {

void handle_tray_icon_event(platform::App& app, const platform::TrayEvent& event) {
    using platform::TrayEvent;
    if (event.kind != TrayEvent::Kind::Click || event.button != TrayEvent::Button::Left) return;
    (void)app.emit("tray_left", platform::Json{{"x", event.x}, {"y", event.y}});
    show_window(app, kMainWindow.label);
    show_window(app, kLoginWindow.label);
}

}  // namespace zorvik
