#pragma once
// The tray icon as a StatusNotifier item (org.kde.StatusNotifierItem) on the session bus, for the
// desktops whose panels host those rather than XEmbed icons. The item registers with the
// StatusNotifierWatcher whenever one is on the bus (again after the watcher restarts) and tells
// whether a host shows it. No GLib types here. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.hpp"

namespace platform::gtk {

struct StatusItemSetup {
    std::string id;  // the application's identifier: hosts remember their settings by it
    std::optional<Image> icon;
    std::vector<MenuItem> menu;
    // The host's requests, with the pointer's position on the screen as the host gives it.
    std::function<void(int x, int y)> activate;            // primary (left) click
    std::function<void(int x, int y)> secondary_activate;  // middle click
    std::function<void(int x, int y)> context_menu;        // a host that does not draw the menu itself
    std::function<void(std::size_t index)> menu_clicked;   // an entry of the menu, by index
    // Called whenever settled() or hosted() may have changed.
    std::function<void()> changed;
};

class StatusNotifierItem {
public:
    // Never fails: without a session bus or a watcher the item is simply never hosted.
    static std::unique_ptr<StatusNotifierItem> start(StatusItemSetup setup);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Whether the bus has told enough to decide (a watcher and its answer, or none, or no bus);
    // a bus that says nothing for a few seconds counts as none.
    bool settled() const;
    // Registered with a watcher that has a host: a panel shows the item.
    bool hosted() const;

    struct Impl;

private:
    explicit StatusNotifierItem(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gtk
