/*
 * Decides whether a path given by a page lies within the scopes of its call. The given text is
 * first resolved to an absolute, normalised path, which is then tested against the scope records.
 * Paths and patterns expand $APPDATA with the same data folder and are compared component by
 * component, so a wildcard cannot reach across a slash unless it is "**".
 */
#include "services/fs/path_scope.hpp"

#include <vector>

#include "platform/glob.hpp"

namespace platform::services {
namespace {

constexpr std::string_view kAppData = "$APPDATA";

// "$APPDATA/x" -> "<data folder>/x"; other text stays as it is.
std::optional<std::string> expand(std::string_view text, const std::filesystem::path& app_data) {
    if (!text.starts_with(kAppData)) return std::string(text);
    const std::string_view rest = text.substr(kAppData.size());
    if (!rest.empty() && rest.front() != '/') return std::nullopt;  // "$APPDATAX" is no variable
    // Without this, an unknown data folder would turn "$APPDATA/x" into "/x", a path at the root.
    if (app_data.empty()) return std::nullopt;
    return app_data.string() + std::string(rest);
}

// Compares whole components, so a name such as "a..b" passes.
bool has_parent_component(const std::filesystem::path& path) {
    for (const auto& part : path)
        if (part == "..") return true;
    return false;
}

std::vector<std::string> components(const std::filesystem::path& path) {
    std::vector<std::string> out;
    for (const auto& part : path) {
        const std::string s = part.string();
        // Dropping empty parts makes "/data/" and "/data" equal.
        if (s.empty() || s == ".") continue;
        out.push_back(s);
    }
    return out;
}

bool match_components(const std::vector<std::string>& pattern, std::size_t p, const std::vector<std::string>& path,
                      std::size_t i) {
    if (p == pattern.size()) return i == path.size();
    if (pattern[p] == "**") {
        for (std::size_t k = i; k <= path.size(); ++k)
            if (match_components(pattern, p + 1, path, k)) return true;
        return false;
    }
    if (i == path.size()) return false;
    const auto glob = Glob::compile(pattern[p]);
    if (!glob || !glob->matches(path[i])) return false;
    return match_components(pattern, p + 1, path, i + 1);
}

bool matches(std::string_view pattern_text, const std::filesystem::path& path, const std::filesystem::path& app_data) {
    const auto expanded = expand(pattern_text, app_data);
    if (!expanded) return false;
    const std::filesystem::path pattern(*expanded);
    // A relative pattern, or one holding "..", matches nothing.
    if (!pattern.is_absolute() || has_parent_component(pattern)) return false;
    return match_components(components(pattern), 0, components(path), 0);
}

bool any_matches(const std::vector<ScopeValue>& values, const std::filesystem::path& path,
                 const std::filesystem::path& app_data) {
    for (const auto& value : values) {
        if (!value.is_object()) continue;
        const auto pattern = value.find("path");
        if (pattern != value.end() && pattern->is_string() && matches(pattern->get<std::string>(), path, app_data))
            return true;
    }
    return false;
}

}  // namespace

Result<std::filesystem::path> resolve_fs_path(std::string_view given, const std::filesystem::path& app_data) {
    const std::string shown(given);
    if (given.empty()) return Error{"an empty path is not allowed"};
    const auto expanded = expand(given, app_data);
    if (!expanded) return Error{"the path `" + shown + "` names an unknown base folder"};
    const std::filesystem::path path(*expanded);
    if (!path.is_absolute()) return Error{"the path `" + shown + "` must be absolute or start with $APPDATA"};
    // Must come before normalising, which would fold "/d/a/../b" into "/d/b" and hide the "..".
    if (has_parent_component(path)) return Error{"the path `" + shown + "` holds \"..\", which is not allowed"};
    // Works on the text alone, so the path need not exist yet, as for a folder about to be
    // created.
    return path.lexically_normal();
}

bool path_allowed(const std::filesystem::path& path, const CallScopes& scopes, const std::filesystem::path& app_data) {
    std::vector<const ScopeRecord*> records = scopes.command;
    if (scopes.global) records.push_back(scopes.global);
    bool allowed = false;
    // The loop goes on after a match, because a later record may still deny the path. With no
    // matching allow entry the answer stays false.
    for (const ScopeRecord* record : records) {
        if (!record) continue;
        if (any_matches(record->deny, path, app_data)) return false;  // a denial wins
        allowed = allowed || any_matches(record->allow, path, app_data);
    }
    return allowed;
}

}  // namespace platform::services
