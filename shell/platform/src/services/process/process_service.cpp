// The "process" service: ends or restarts the application.
#include <limits>

#include "platform/services.hpp"
#include "services/common/command.hpp"

namespace platform::services {
namespace {

class ProcessService final : public Service {
public:
    std::string_view name() const override { return "process"; }

    bool handle(App& app, Invoke& call) override {
        const std::string_view action = call.action();
        if (action == "exit") {
            auto code = call.json_arg("code");
            if (!code) return call.reject(code.error()), true;
            if (!code->is_number_integer() || code->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                code->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
                return call.reject(invalid_args_text(action, "code", "expected an i32 exit code")), true;
            call.resolve(nullptr);
            app.exit(static_cast<int>(code->get<std::int64_t>()));
        } else if (action == "restart") {
            call.resolve(nullptr);
            app.restart();
        } else {
            return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<Service> process() { return std::make_unique<ProcessService>(); }

}  // namespace platform::services
