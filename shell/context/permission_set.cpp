// Zorvik's choice of permissions, resolved against the manifests of the platform's services into the
// tables that decide every call: the allowed and denied commands, the command scopes and the global
// scopes.
#include "permission_set.hpp"

#include "platform/services.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {
namespace {

using platform::CommandGrant;
using platform::Glob;
using platform::Json;
using platform::ManifestMap;
using platform::PermissionEntry;
using platform::PluginManifest;
using platform::ResolvedSet;
using platform::ScopeRecord;
using platform::ScopeValue;

// One permission the console is given, optionally with a scope of its own.
struct Listed {
    // A manifest key, a colon and a name inside that manifest. The key may itself contain a colon,
    // as in core:window:default.
    std::string identifier;
    // When present, it is added to the permission's own allowed scope; for a set it is passed on
    // to every member.
    std::optional<std::vector<ScopeValue>> allow;
};

// Every window, local content only.
std::vector<Listed> console_permissions() {
    std::vector<Listed> out;
    const auto add = [&](std::string_view prefix, std::initializer_list<const char*> ids) {
        for (const char* id : ids) out.push_back({std::string(prefix) + id, std::nullopt});
    };
    // Overlap is accepted: core:default already includes core:window:default, so the window
    // commands are reached twice and simply collect a second grant under the same key.
    add("core:", {"default", "window:default", "app:allow-default-window-icon"});
    add("core:webview:", {"allow-create-webview", "allow-create-webview-window", "allow-set-webview-size",
                          "allow-webview-size", "allow-internal-toggle-devtools"});
    add("core:window:", {"allow-is-minimized", "allow-is-visible", "allow-close", "allow-create", "allow-hide",
                         "allow-maximize", "allow-minimize", "allow-set-always-on-top", "allow-set-focus",
                         "allow-set-position", "allow-show", "allow-start-dragging", "allow-toggle-maximize",
                         "allow-unminimize"});
    add("fs:", {"default"});
    // The one entry with its own scope. It has a command, so the path pattern is bound to that
    // command's grant and does not enter the file service's global scope.
    out.push_back({"fs:allow-exists", std::vector<ScopeValue>{Json{{"path", "$APPDATA/*"}}}});
    add("notification:", {"default", "allow-request-permission"});
    add("opener:", {"default"});
    add("os:", {"default", "allow-hostname", "allow-arch", "allow-os-type", "allow-version"});
    add("process:", {"default", "allow-restart"});
    add("store:", {"allow-load", "allow-get", "allow-set", "allow-save", "allow-delete"});
    add("updater:", {"default"});
    return out;
}

// "core:window" -> "window"; "fs" -> "fs".
std::string service_name(std::string_view manifest_key) {
    constexpr std::string_view core = "core:";
    if (manifest_key.starts_with(core)) manifest_key.remove_prefix(core.size());
    return std::string(manifest_key);
}

// Walks from listed names to single permissions and gathers their effect in set_. Call resolve
// once for each listed name, then take once at the end. Unknown names throw, so a wrong list gives
// no partial result.
class Resolver {
public:
    explicit Resolver(const ManifestMap& manifests) : manifests_(manifests) {}

    void resolve(const Listed& listed) {
        // The last colon is the right one: core:window:default must give core:window and default,
        // where the first colon would give the manifest core.
        const auto colon = listed.identifier.rfind(':');
        if (colon == std::string::npos) throw std::logic_error("permission without service: " + listed.identifier);
        expand(listed.identifier.substr(0, colon), listed.identifier.substr(colon + 1), listed.allow, 0);
    }

    // Callable only on an rvalue, which makes it visible at the call that the resolver is used up.
    ResolvedSet take() && { return std::move(set_); }

private:
    // A name inside a manifest: its default set, one of its permission sets, or a permission.
    void expand(const std::string& key, const std::string& id, const std::optional<std::vector<ScopeValue>>& extra,
                int depth) {
        // Stops sets that contain each other from recursing without end. The listed name is at
        // depth 0 and depth 8 is still accepted; core:default needs only 2, going through
        // core:path:default to allow-basename.
        if (depth > 8) throw std::logic_error("permission sets nest too deeply at " + key + ":" + id);
        const auto manifest = manifests_.find(key);
        if (manifest == manifests_.end()) throw std::logic_error("no manifest " + key);
        const PluginManifest& m = manifest->second;
        const platform::PermissionGroup* group = nullptr;
        // The order decides name clashes: the default set first, then a permission set, then a
        // single permission. A manifest without a default set can still define "default" as one of
        // the latter two.
        if (id == "default" && m.default_set) group = &*m.default_set;
        if (const auto s = m.permission_sets.find(id); !group && s != m.permission_sets.end()) group = &s->second;
        if (group) {
            for (const auto& member : group->permissions) {
                const auto colon = member.rfind(':');
                // A member without a colon belongs to the manifest in hand; one with a colon names
                // its own.
                if (colon == std::string::npos) expand(key, member, extra, depth + 1);
                else expand(member.substr(0, colon), member.substr(colon + 1), extra, depth + 1);
            }
            return;
        }
        const auto entry = m.permissions.find(id);
        if (entry == m.permissions.end()) throw std::logic_error("no permission " + key + ":" + id);
        // Command keys use the short service name, so a core:window permission for close ends up
        // under "plugin:window|close".
        apply(service_name(key), entry->second, extra);
    }

    void apply(const std::string& service, const PermissionEntry& e, const std::optional<std::vector<ScopeValue>>& extra) {
        ScopeRecord scope;
        bool scoped = false;
        // A list that is present but empty still sets `scoped`, so the grants then refer to a
        // scope record without entries rather than to none.
        const auto append = [&](std::vector<ScopeValue>& to, const std::optional<std::vector<ScopeValue>>& from) {
            if (!from) return;
            to.insert(to.end(), from->begin(), from->end());
            scoped = true;
        };
        append(scope.allow, e.scope_allow);
        append(scope.deny, e.scope_deny);
        append(scope.allow, extra);

        if (e.commands_allow.empty() && e.commands_deny.empty()) {
            // A permission without commands widens or narrows the service's global scope.
            auto& global = set_.global_scopes[service];
            global.allow.insert(global.allow.end(), scope.allow.begin(), scope.allow.end());
            global.deny.insert(global.deny.end(), scope.deny.begin(), scope.deny.end());
            return;
        }
        // All commands of one permission share one scope record through its id. Without a scope
        // the id stays empty and no number is used up.
        std::optional<std::uint64_t> scope_id;
        if (scoped) {
            scope_id = next_scope_id_++;
            set_.command_scopes.emplace(*scope_id, std::move(scope));
        }
        // Grants are appended, so a command reached through several permissions keeps them all,
        // each with its own scope id.
        for (const auto& c : e.commands_allow) set_.allowed["plugin:" + service + "|" + c].push_back(grant(scope_id));
        for (const auto& c : e.commands_deny) set_.denied["plugin:" + service + "|" + c].push_back(grant(scope_id));
    }

    // Each grant is for all windows and local content. Compiling "*" is not expected to fail; if
    // it does, building the tables stops with the compiler's message.
    static CommandGrant grant(std::optional<std::uint64_t> scope_id) {
        auto every_window = Glob::compile("*");
        if (!every_window) throw std::logic_error(every_window.error().message);
        CommandGrant g;
        g.scope_id = scope_id;
        g.windows.push_back(std::move(every_window).value());
        g.context.local = true;
        return g;
    }

    // Held by reference, so the manifests must outlive the resolver. The scopes put into set_ are
    // copies and do not depend on them afterwards.
    const ManifestMap& manifests_;
    ResolvedSet set_;
    std::uint64_t next_scope_id_ = 1;
};

ResolvedSet resolve(const ManifestMap& manifests) {
    Resolver resolver(manifests);
    for (const auto& listed : console_permissions()) resolver.resolve(listed);
    return std::move(resolver).take();
}

}  // namespace

platform::ResolvedSet build_resolved_set() { return resolve(platform::services::manifests()); }

std::shared_ptr<const platform::PermissionChecker> build_permission_checker() {
    auto manifests = platform::services::manifests();
    // Has to run before the next line, which moves the manifests into the checker.
    auto resolved = resolve(manifests);
    return std::make_shared<const platform::PermissionChecker>(std::move(manifests), std::move(resolved));
}

}  // namespace zorvik
