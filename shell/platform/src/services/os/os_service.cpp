// The "os" service: the frozen page object of the operating system's information (its name is the
// application's) and the matching commands.
#include "bridge/page_script.hpp"
#include "platform/app.hpp"
#include "platform/services.hpp"
#include "services/common/command.hpp"
#include "services/common/command_table.hpp"
#include "services/manifests.hpp"
#include "services/os/os_info.hpp"

namespace platform::services {
namespace {

// The page object and most commands answer from one snapshot, while locale and hostname are read
// anew on each call.
class OsService final : public TableService<OsService> {
public:
    std::string_view name() const override { return "os"; }

    // Both the name and the value go through js_literal so that they are quoted as JavaScript.
    // Freezing the object protects its fields, and the property flags keep the page from replacing
    // or redefining the object itself.
    std::string page_script(const App& app) const override {
        return "Object.defineProperty(window, " + bridge::js_literal(app.context().identity.os_global) +
               ", { value: Object.freeze(" + bridge::js_literal(info_.to_json()) +
               "), writable: false, configurable: false, enumerable: true });\n";
    }

    static const CommandEntry<OsService> kCommands[];

private:
    // One handler template serves every plain field: info<&OsInfo::arch> resolves with info_.arch.
    template <std::string OsInfo::*Field>
    void info(App&, Invoke& call) { call.resolve(info_.*Field); }
    void locale(App&, Invoke& call) { call.resolve(optional_json(current_locale())); }
    void hostname(App&, Invoke& call) { call.resolve(optional_json(host_name())); }

    // A missing value reaches the page as null rather than as an empty string.
    static Json optional_json(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }
    // Read once when the service is made and const afterwards, so the script and the commands
    // agree.
    const OsInfo info_ = OsInfo::current();
};

// The line ending has no command here; pages get it from `eol` in the page object.
constexpr CommandEntry<OsService> OsService::kCommands[] = {
    {"platform", &OsService::info<&OsInfo::platform>},
    {"arch", &OsService::info<&OsInfo::arch>},
    {"os_type", &OsService::info<&OsInfo::os_type>},
    {"family", &OsService::info<&OsInfo::family>},
    {"version", &OsService::info<&OsInfo::version>},
    {"exe_extension", &OsService::info<&OsInfo::exe_extension>},
    {"locale", &OsService::locale},
    {"hostname", &OsService::hostname},
};

}  // namespace

std::unique_ptr<Service> os() { return std::make_unique<OsService>(); }

// hostname is served but left out of the defaults.
PluginManifest os_manifest() {
    return command_manifest({
        .served = names_of<OsService>(OsService::kCommands),
        .defaults = words("arch exe_extension family locale os_type platform version"),
        .description = "Reads the operating system's information, except the host name.",
    });
}

}  // namespace platform::services
