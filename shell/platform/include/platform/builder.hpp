#pragma once
// Assembles the shell: the command handler, the ordered services and the start-up step.
#include <functional>
#include <memory>
#include <vector>

#include "platform/app.hpp"
#include "platform/app_context.hpp"
#include "platform/invoke.hpp"
#include "platform/result.hpp"
#include "platform/service.hpp"

namespace platform {

// Answers the application's own commands; returns false for a command it does not know.
using InvokeHandler = std::function<bool(App&, Invoke&)>;
using SetupStep = std::function<Result<void>(App&)>;
// Runs on the main loop when the program is started again on the same data folder: that start
// ends at once, and this program shows itself instead.
using SecondStartHandler = std::function<void(App&)>;

class Builder {
public:
    Builder() = default;  // the platform's defaults: no handler, no services, no step
    Builder& invoke_handler(InvokeHandler handler);
    Builder& service(std::unique_ptr<Service> service);
    Builder& setup(SetupStep step);
    Builder& on_second_start(SecondStartHandler handler);

    const std::vector<std::unique_ptr<Service>>& services() const { return services_; }

    // Builds the application and runs its event loop until the application exits.
    // Comes back with an error only when the application cannot be built or started, and at once
    // without an error when another program runs on the same data folder (which then shows itself).
    Result<void> run(AppContext context) &&;

private:
    InvokeHandler handler_;
    std::vector<std::unique_ptr<Service>> services_;
    SetupStep setup_;
    SecondStartHandler second_start_;
};

}  // namespace platform
