/*
 * Decides whether a URL may be opened by testing it against the deny and allow patterns of the
 * command's scope records and the global one.
 */
#include "services/opener/url_scope.hpp"

#include <vector>

#include "platform/glob.hpp"

namespace platform::services {
namespace {

bool any_matches(const std::vector<ScopeValue>& values, std::string_view url) {
    for (const auto& value : values) {
        if (!value.is_object()) continue;
        const auto pattern = value.find("url");
        if (pattern == value.end() || !pattern->is_string()) continue;
        const auto glob = Glob::compile(pattern->get<std::string>());
        if (glob && glob->matches(url)) return true;
    }
    return false;
}

}  // namespace

bool url_allowed(std::string_view url, const CallScopes& scopes) {
    // Copied so that the global record can join the same loop.
    std::vector<const ScopeRecord*> records = scopes.command;
    if (scopes.global) records.push_back(scopes.global);
    bool allowed = false;
    for (const ScopeRecord* record : records) {
        if (!record) continue;
        if (any_matches(record->deny, url)) return false;  // a denial wins over every allowance
        // The loop goes on after a match because a later record may still deny the URL. With no
        // records the answer is false.
        allowed = allowed || any_matches(record->allow, url);
    }
    return allowed;
}

}  // namespace platform::services
