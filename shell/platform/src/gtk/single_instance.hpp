#pragma once
// One program per data folder. Two programs on one folder would each hold the key-value store in
// memory, and the later save would drop the other's change; and a program whose windows are all
// hidden could not be reached but through its tray icon. So the first start holds a lock file in
// the folder and listens on a socket beside it; a later start asks it to show its windows and
// ends. No GLib types here.
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/result.hpp"

namespace platform::gtk {

class SingleInstance {
public:
    // This process's claim on the folder, to hold for its life; null when another program holds
    // it and has been asked to show its windows. Waits (bounded) for a program that is starting
    // up or ending; fails when the holder does not answer. A folder that cannot be used gives a
    // claim that guards nothing.
    static Result<std::unique_ptr<SingleInstance>> claim(const std::filesystem::path& folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Answers later starts from the main loop: `show` runs once for each.
    void serve(std::function<void()> show);
    // Stops answering (the program is ending): a later start waits for the lock instead.
    void stop_serving();

    struct Impl;

private:
    explicit SingleInstance(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gtk
