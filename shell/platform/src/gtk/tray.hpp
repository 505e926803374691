#pragma once
// The notification-area icon with its menu (XEmbed tray through GtkStatusIcon: the only GTK tray
// that reports presses, releases and their position). No GTK types here. Main thread only.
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
    Json geometry() const;  // {x, y, width, height, embedded}
    void* native() const;   // GtkStatusIcon*

    struct Impl;

private:
    explicit Tray(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gtk
