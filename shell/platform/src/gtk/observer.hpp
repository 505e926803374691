#pragma once
// Notifications for the test shell's hooks (never installed in the shipped program).
#include <memory>
#include <string>

typedef struct _WebKitWebContext WebKitWebContext;

namespace platform {
class App;
}

namespace platform::gtk {

class ShellWindow;

class Observer {
public:
    virtual ~Observer() = default;
    // Web views are made for WebDriver automation (the test shell started by the driver).
    virtual bool automation() const { return false; }
    virtual void context_created(WebKitWebContext*) {}
    virtual void window_created(ShellWindow&) {}
    virtual void window_mapped(ShellWindow&) {}
    virtual void load_changed(ShellWindow&, const char* phase, const std::string& uri) {}
    virtual void navigation_refused(ShellWindow&, const std::string& uri) {}
    virtual void download_refused(ShellWindow&, const std::string& uri) {}
    virtual void web_process_terminated(ShellWindow&, const char* reason) {}
    virtual void window_destroyed(const std::string& label) {}
    virtual void tray_changed(void* status_icon) {}
    virtual void app_ready(App&) {}
};

void set_observer(std::unique_ptr<Observer> observer);
Observer* observer();  // null unless the test hooks installed one

}  // namespace platform::gtk
