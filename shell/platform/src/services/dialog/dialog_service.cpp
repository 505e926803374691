// The "dialog" service: registered for its page script, which routes the page's alert and confirm
// through the shell. The application grants none of its commands, so it answers none of them.
#include "platform/services.hpp"
#include "services/dialog/dialog_script.hpp"

namespace platform::services {
namespace {

class DialogService final : public Service {
public:
    std::string_view name() const override { return "dialog"; }
    std::string page_script(const App&) const override { return dialog_page_script(); }
    bool handle(App&, Invoke&) override { return false; }
};

}  // namespace

std::unique_ptr<Service> dialog() { return std::make_unique<DialogService>(); }

}  // namespace platform::services
