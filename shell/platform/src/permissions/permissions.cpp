// The permission checker: the decision for one call, from the resolved set alone.
#include "platform/permissions.hpp"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";
// The manifest key that, when present, puts the application's own commands under the check too.
constexpr std::string_view kAppAclKey = "__app-acl__";
// The platform's internal command that fetches a message channel's data; it carries no
// application data of its own and is never checked.
constexpr std::string_view kChannelFetchCommand = "plugin:__channel__|fetch";

// "store" for "plugin:store|get".
std::string_view service_of(std::string_view command) {
    if (!command.starts_with(kPluginPrefix)) return {};
    command.remove_prefix(kPluginPrefix.size());
    return command.substr(0, command.find('|'));
}

bool context_fits(const ExecutionContext& context, const Caller& caller) {
    if (context.local) return caller.local;
    if (caller.local) return false;
    // Remote patterns are rare (none in the shipped set), so they are compiled at the call.
    const auto pattern = Glob::compile(context.remote_url);
    return pattern.ok() && pattern.value().matches(caller.url);
}

bool any_matches(const std::vector<Glob>& patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const Glob& g) { return g.matches(label); });
}

bool grant_fits(const CommandGrant& grant, const Caller& caller) {
    if (!context_fits(grant.context, caller)) return false;
    return any_matches(grant.webviews, caller.webview) || any_matches(grant.windows, caller.window);
}

std::vector<const CommandGrant*> fitting(const std::vector<CommandGrant>& grants, const Caller& caller) {
    std::vector<const CommandGrant*> out;
    for (const auto& g : grants)
        if (grant_fits(g, caller)) out.push_back(&g);
    return out;
}

}  // namespace

PermissionChecker::PermissionChecker(ManifestMap manifests, ResolvedSet resolved)
    : manifests_(std::move(manifests)), resolved_(std::move(resolved)) {}

CheckResult PermissionChecker::check(std::string_view command, const Caller& caller) const {
    CheckResult result;
    if (!command.starts_with(kPluginPrefix)) {
        // The application's own commands are checked only when a manifest declares them. Pages
        // that the shell did not serve never reach any command, checked or not.
        if (!manifests_.contains(kAppAclKey)) {
            result.decision = caller.local ? Decision::Unchecked : Decision::Refused;
            return result;
        }
    } else if (command == kChannelFetchCommand) {
        result.decision = caller.local ? Decision::Unchecked : Decision::Refused;
        return result;
    }

    if (const auto denied = resolved_.denied.find(command); denied != resolved_.denied.end()) {
        if (!fitting(denied->second, caller).empty()) return result;  // refused
    }

    const auto allowed = resolved_.allowed.find(command);
    if (allowed == resolved_.allowed.end()) return result;
    result.grants = fitting(allowed->second, caller);
    if (result.grants.empty()) return result;

    result.decision = Decision::Allowed;
    for (const CommandGrant* grant : result.grants) {
        if (!grant->scope_id) continue;
        const auto scope = resolved_.command_scopes.find(*grant->scope_id);
        if (scope == resolved_.command_scopes.end()) continue;
        auto& command_scopes = result.scopes.command;
        if (std::find(command_scopes.begin(), command_scopes.end(), &scope->second) == command_scopes.end())
            command_scopes.push_back(&scope->second);
    }
    if (const auto global = resolved_.global_scopes.find(service_of(command)); global != resolved_.global_scopes.end())
        result.scopes.global = &global->second;
    return result;
}

std::string refusal_text(std::string_view command) {
    return "Command " + std::string(command) + " not allowed by ACL";
}

}  // namespace platform
