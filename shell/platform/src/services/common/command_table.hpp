#pragma once
// A service's commands as one table from command names to the service's handler methods, and the
// service's permission catalogue built from the same names.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/invoke.hpp"
#include "platform/permissions.hpp"
#include "platform/service.hpp"

namespace platform {
class App;
}

namespace platform::services {

template <typename S>
struct CommandEntry {
    std::string_view name;
    void (S::*answer)(App&, Invoke&);
};

// Calls the method the table names for the call's command; false when the table has none.
template <typename S>
bool answer_from(S& service, std::span<const CommandEntry<S>> table, App& app, Invoke& call) {
    const std::string_view action = call.action();
    for (const auto& entry : table) {
        if (entry.name != action) continue;
        (service.*entry.answer)(app, call);
        return true;
    }
    return false;
}

template <typename S>
std::vector<std::string> names_of(std::span<const CommandEntry<S>> table) {
    std::vector<std::string> names;
    for (const auto& entry : table) names.emplace_back(entry.name);
    return names;
}

// A service that answers from its table `S::kCommands` of its own methods.
template <typename S>
class TableService : public Service {
public:
    bool handle(App& app, Invoke& call) override {
        return answer_from<S>(static_cast<S&>(*this), S::kCommands, app, call);
    }
    std::vector<std::string> commands() const override { return names_of<S>(S::kCommands); }
};

// What a service's manifest says beyond its command names.
struct Catalogue {
    std::vector<std::string> served{};    // the commands the service answers (its table)
    std::vector<std::string> unserved{};  // commands the catalogue names that this platform does not answer
    // The commands whose allow-permission the default set bundles; empty for every command.
    std::vector<std::string> defaults{};
    bool no_defaults = false;  // the default set bundles none of them
    std::string description{};   // of the default set
};

// An "allow-" and a "deny-" permission for every command ("read_text_file" gives
// "allow-read-text-file"), and the default set.
PluginManifest command_manifest(const Catalogue& catalogue);

// "read_text_file" -> "read-text-file"
std::string permission_slug(std::string_view command);

// Space-separated words as a list (for the long command lists of the catalogues).
std::vector<std::string> words(std::string_view text);

}  // namespace platform::services
