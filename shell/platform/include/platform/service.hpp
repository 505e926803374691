#pragma once
// A named group of commands ("plugin:<name>|<command>") with an optional page script.
#include <string>
#include <vector>
#include <string_view>

#include "platform/invoke.hpp"

namespace platform {

class App;

class Service {
public:
    virtual ~Service() = default;
    virtual std::string_view name() const = 0;
    // Script added at document start to every page of every window (may be empty).
    virtual std::string page_script(const App&) const { return {}; }
    // Called once, in registration order, when the shell is built, on the main thread.
    virtual Result<void> setup(App&) { return ok(); }
    // Answer the call (now or later through call.responder) and return true,
    // or return false when this service has no such command ("Command <action> not found").
    virtual bool handle(App& app, Invoke& call) = 0;
    // The commands handle() answers (each has an entry in the service's permission manifest).
    virtual std::vector<std::string> commands() const { return {}; }
    // Called once on the main thread right before the process ends (exit or restart): the last
    // chance to write what the service still holds.
    virtual void on_exit(App&) {}
};

}  // namespace platform
