#pragma once
// The notification-area icon with its menu. Where a StatusNotifier host is on the session bus the
// icon is a StatusNotifier item (with its menu over D-Bus); elsewhere it is an XEmbed tray icon
// through GtkStatusIcon, the only GTK tray that reports presses, releases and their position. It
// moves between the two when a host comes or goes. No GTK types here. Main thread only.
#include <memory>

#include "platform/app.hpp"

namespace platform::gtk {

class Tray {
public:
    static Result<std::unique_ptr<Tray>> create(App& app, TrayOptions options);
    ~Tray();
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    const std::string& id() const;
    // Whether a panel shows the icon now: a StatusNotifier host, or an XEmbed tray that embedded it.
    bool shown() const;
    // The XEmbed icon's {x, y, width, height, embedded}, and {hosted}: a StatusNotifier host shows it.
    Json geometry() const;

    struct Impl;

private:
    explicit Tray(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gtk
