/*
 * Turns lists of command names into a permission manifest. Each name yields an allow and a deny
 * entry, and the default set refers to the allow entries by identifier. Both sides build that
 * identifier with permission_slug, so they must keep sharing it or the set would point at nothing.
 */
#include "services/common/command_table.hpp"

#include <sstream>

namespace platform::services {
namespace {

PermissionEntry command_permission(const std::string& command, bool allow) {
    PermissionEntry e;
    e.identifier = (allow ? "allow-" : "deny-") + permission_slug(command);
    e.description = std::string(allow ? "Enables" : "Denies") + " the " + command +
                    " command without any pre-configured scope.";
    (allow ? e.commands_allow : e.commands_deny).push_back(command);
    return e;
}

}  // namespace

// Any run of whitespace separates words, so joined string literals need a space at each seam.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string permission_slug(std::string_view command) {
    std::string slug(command);
    for (char& c : slug)
        if (c == '_') c = '-';
    return slug;
}

PluginManifest command_manifest(const Catalogue& catalogue) {
    PluginManifest m;
    std::vector<std::string> all = catalogue.served;
    all.insert(all.end(), catalogue.unserved.begin(), catalogue.unserved.end());
    for (const auto& c : all) {
        for (const bool allow : {true, false}) {
            auto e = command_permission(c, allow);
            auto id = e.identifier;
            m.permissions.emplace(std::move(id), std::move(e));
        }
    }
    PermissionGroup defaults{"default", catalogue.description, {}};
    // An empty defaults list means every command, unserved ones included, so only no_defaults can
    // ask for an empty set.
    if (!catalogue.no_defaults)
        for (const auto& c : catalogue.defaults.empty() ? all : catalogue.defaults)
            defaults.permissions.push_back("allow-" + permission_slug(c));
    m.default_set = std::move(defaults);
    return m;
}

}  // namespace platform::services
