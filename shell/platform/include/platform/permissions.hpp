#pragma once
// The permission checker: decides, per call, whether a page may run a shell command.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/glob.hpp"
#include "platform/json.hpp"

namespace platform {

using ScopeValue = Json;  // bool, number, string, list or map, as the manifests write them

struct ScopeRecord {
    std::vector<ScopeValue> allow;
    std::vector<ScopeValue> deny;
};

struct ExecutionContext {
    bool local = true;          // content served by the shell's own scheme
    std::string remote_url;     // glob over page URLs when not local
};

struct CommandGrant {
    std::optional<std::uint64_t> scope_id;
    std::vector<Glob> windows;
    std::vector<Glob> webviews;
    ExecutionContext context;
};

struct ResolvedSet {
    std::map<std::string, std::vector<CommandGrant>, std::less<>> allowed;
    std::map<std::string, std::vector<CommandGrant>, std::less<>> denied;
    std::map<std::uint64_t, ScopeRecord> command_scopes;
    std::map<std::string, ScopeRecord, std::less<>> global_scopes;
};

struct PermissionEntry {
    std::string identifier;
    std::optional<std::string> description;
    std::vector<std::string> commands_allow;
    std::vector<std::string> commands_deny;
    std::optional<std::vector<ScopeValue>> scope_allow;
    std::optional<std::vector<ScopeValue>> scope_deny;
};

struct PermissionGroup {
    std::string identifier;
    std::string description;
    std::vector<std::string> permissions;
};

struct PluginManifest {
    std::optional<PermissionGroup> default_set;
    std::map<std::string, PermissionEntry, std::less<>> permissions;
    std::map<std::string, PermissionGroup, std::less<>> permission_sets;
    std::optional<Json> global_scope_schema;
};

using ManifestMap = std::map<std::string, PluginManifest, std::less<>>;

// Who is calling: labels of the window and web view, and whether the page is the shell's own content.
struct Caller {
    std::string window;
    std::string webview;
    std::string url;     // the calling document's URL
    bool local = false;  // served by the shell's own scheme
};

// What a service gets with an admitted call.
struct CallScopes {
    std::vector<const ScopeRecord*> command;  // from the matching grants' scope ids
    const ScopeRecord* global = nullptr;      // the service's global scope, if any
};

enum class Decision { Allowed, Refused, Unchecked };

struct CheckResult {
    Decision decision = Decision::Refused;
    std::vector<const CommandGrant*> grants;  // matching grants when allowed
    CallScopes scopes;
};

class PermissionChecker {
public:
    PermissionChecker(ManifestMap manifests, ResolvedSet resolved);
    CheckResult check(std::string_view command, const Caller& caller) const;
    const ResolvedSet& resolved() const { return resolved_; }
    const ManifestMap& manifests() const { return manifests_; }

private:
    ManifestMap manifests_;
    ResolvedSet resolved_;
};

// "Command plugin:store|clear not allowed by ACL"
std::string refusal_text(std::string_view command);

}  // namespace platform
