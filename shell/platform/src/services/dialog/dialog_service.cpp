// The "dialog" service: registered for its page script, which routes the page's alert and confirm
// through the shell. The application grants none of its commands, so it answers none of them.
#include "platform/app.hpp"
#include "platform/services.hpp"
#include "services/common/command_table.hpp"
#include "services/manifests.hpp"
#include "services/dialog/dialog_script.hpp"

namespace platform::services {
namespace {

class DialogService final : public Service {
public:
    std::string_view name() const override { return "dialog"; }
    std::string page_script(const App& app) const override { return dialog_page_script(app.context().identity); }
    bool handle(App&, Invoke&) override { return false; }
};

}  // namespace

std::unique_ptr<Service> dialog() { return std::make_unique<DialogService>(); }

PluginManifest dialog_manifest() {
    return command_manifest({.unserved = words("ask confirm message open save"),
                             .description = "Enables the message, question and file dialogs."});
}

}  // namespace platform::services
