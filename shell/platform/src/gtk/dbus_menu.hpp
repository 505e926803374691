#pragma once
// The tray menu as a StatusNotifier host reads it over D-Bus (com.canonical.dbusmenu): a flat list
// of entries that the host draws itself, reporting back which one was clicked. The menu never
// changes once exported. No GLib types here. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/app.hpp"

typedef struct _GDBusConnection GDBusConnection;

namespace platform::gtk {

class DBusMenu {
public:
    // Exports the menu at `path`; `clicked` gets the index of the chosen entry. Null when the
    // object cannot be exported there.
    static std::unique_ptr<DBusMenu> publish(GDBusConnection* bus, const char* path, std::vector<MenuItem> entries,
                                             std::function<void(std::size_t)> clicked);
    ~DBusMenu();
    DBusMenu(const DBusMenu&) = delete;
    DBusMenu& operator=(const DBusMenu&) = delete;

    struct Impl;

private:
    explicit DBusMenu(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gtk
