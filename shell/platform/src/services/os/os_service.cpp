// The "os" service: the frozen page object window.__ZORVIK_OS__ and the matching commands.
#include "platform/services.hpp"
#include "services/common/command.hpp"
#include "services/os/os_info.hpp"

namespace platform::services {
namespace {

class OsService final : public Service {
public:
    std::string_view name() const override { return "os"; }

    std::string page_script(const App&) const override {
        return "Object.defineProperty(window, '__ZORVIK_OS__', { value: Object.freeze(" + js_literal(info_.to_json()) +
               "), writable: false, configurable: false, enumerable: true });\n";
    }

    bool handle(App&, Invoke& call) override {
        const std::string_view action = call.action();
        if (action == "platform") call.resolve(info_.platform);
        else if (action == "arch") call.resolve(info_.arch);
        else if (action == "os_type") call.resolve(info_.os_type);
        else if (action == "family") call.resolve(info_.family);
        else if (action == "version") call.resolve(info_.version);
        else if (action == "exe_extension") call.resolve(info_.exe_extension);
        else if (action == "locale") call.resolve(optional_json(current_locale()));
        else if (action == "hostname") call.resolve(optional_json(host_name()));
        else return false;
        return true;
    }

private:
    static Json optional_json(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }
    const OsInfo info_ = OsInfo::current();
};

}  // namespace

std::unique_ptr<Service> os() { return std::make_unique<OsService>(); }

}  // namespace platform::services
