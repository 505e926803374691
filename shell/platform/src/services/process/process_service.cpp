// The "process" service: ends or restarts the application.
#include <limits>

#include "platform/app.hpp"
#include "platform/services.hpp"
#include "services/common/command.hpp"
#include "services/common/command_table.hpp"
#include "services/manifests.hpp"

namespace platform::services {
namespace {

// Both commands answer the page before they act on the application, because afterwards the page
// may no longer be there to receive the answer.
class ProcessService final : public TableService<ProcessService> {
public:
    std::string_view name() const override { return "process"; }
    static const CommandEntry<ProcessService> kCommands[];

private:
    // Accepts an integer that fits 32 signed bits: 2147483648 is refused, and so is 1.5.
    void exit(App& app, Invoke& call) {
        auto code = call.json_arg("code");
        if (!code) return call.reject(code.error());
        // The type test comes first, so the conversions to int64 run only on integers.
        if (!code->is_number_integer() || code->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            code->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
            return call.reject(invalid_args_text(call.action(), "code", "expected an i32 exit code"));
        call.resolve(nullptr);
        // The cast loses nothing, as the range was checked above.
        app.exit(static_cast<int>(code->get<std::int64_t>()));
    }

    void restart(App& app, Invoke& call) {
        // Takes no arguments, so nothing can be rejected before the restart.
        call.resolve(nullptr);
        app.restart();
    }
};

constexpr CommandEntry<ProcessService> ProcessService::kCommands[] = {
    {"exit", &ProcessService::exit},
    {"restart", &ProcessService::restart},
};

}  // namespace

std::unique_ptr<Service> process() { return std::make_unique<ProcessService>(); }

PluginManifest process_manifest() {
    // The manifest takes its command names from the table above, so a new entry there is listed
    // here too.
    return command_manifest({.served = names_of<ProcessService>(ProcessService::kCommands),
                             .description = "Exits and restarts the application."});
}

}  // namespace platform::services
