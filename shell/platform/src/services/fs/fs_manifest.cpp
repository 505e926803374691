// The file service's permission manifest: a permission pair per command, scope permissions per
// base directory, grouping permissions and permission sets.
#include "services/common/command_table.hpp"
#include "services/common/manifest_parts.hpp"
#include "services/fs/fs_manifest.hpp"

namespace platform::services {
namespace {

// Wraps a pattern in the object form that the matcher in path_scope.cpp reads; it skips scope
// values that are not objects.
ScopeValue path(std::string p) { return Json{{"path", std::move(p)}}; }

// The file service's base directories and the path variables they stand for.
struct BaseDir {
    // Becomes part of the permission identifiers, as in "scope-appdata-index", so renaming a
    // folder here renames every permission and set built from it.
    const char* name;
    // Only "app" has more than one. All its variables feed the same three scope permissions, so
    // "scope-app" holds ten patterns: two for each of five variables.
    std::vector<const char*> variables;
};

// The list is built on first use and lives until the program ends, so the returned reference stays
// valid.
const std::vector<BaseDir>& base_dirs() {
    static const std::vector<BaseDir> dirs = {
        {"app", {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}},
        {"appcache", {"$APPCACHE"}}, {"appconfig", {"$APPCONFIG"}}, {"appdata", {"$APPDATA"}},
        {"applocaldata", {"$APPLOCALDATA"}}, {"applog", {"$APPLOG"}}, {"audio", {"$AUDIO"}},
        {"cache", {"$CACHE"}}, {"config", {"$CONFIG"}}, {"data", {"$DATA"}}, {"desktop", {"$DESKTOP"}},
        {"document", {"$DOCUMENT"}}, {"download", {"$DOWNLOAD"}}, {"exe", {"$EXE"}}, {"font", {"$FONT"}},
        {"home", {"$HOME"}}, {"localdata", {"$LOCALDATA"}}, {"log", {"$LOG"}}, {"picture", {"$PICTURE"}},
        {"public", {"$PUBLIC"}}, {"resource", {"$RESOURCE"}}, {"runtime", {"$RUNTIME"}}, {"temp", {"$TEMP"}},
        {"template", {"$TEMPLATE"}}, {"video", {"$VIDEO"}},
    };
    return dirs;
}

// Allows several commands through one permission. The commands keep their underscores, since they
// are command names and not permission slugs.
PermissionEntry grouping(std::string id, std::string description, std::string_view commands) {
    PermissionEntry e;
    e.identifier = std::move(id);
    e.description = std::move(description);
    e.commands_allow = words(commands);
    return e;
}

// Expects a manifest that command_manifest has already filled: the default set must exist, because
// its permission list is replaced through it near the end.
void add_fs_extras(PluginManifest& m) {
    for (const auto& dir : base_dirs()) {
        const std::string d = dir.name;
        std::vector<ScopeValue> top, index, recursive;
        // Each variable is converted to a std::string here so that the + below joins text; two
        // character pointers cannot be added.
        for (const std::string v : dir.variables) {
            top.insert(top.end(), {path(v), path(v + "/*")});
            index.push_back(path(v));
            recursive.insert(recursive.end(), {path(v), path(v + "/**")});
        }
        add(m, scope_permission("scope-" + d, "Allows the top level of the " + d + " folder.", std::move(top)));
        add(m, scope_permission("scope-" + d + "-index", "Allows the " + d + " folder itself.", std::move(index)));
        add(m, scope_permission("scope-" + d + "-recursive", "Allows everything below the " + d + " folder.",
                                std::move(recursive)));
        // Pairs a command grouping with a scope permission, by name only. For "appdata",
        // set("read", ...) adds "allow-appdata-read", made of "read-all" and "scope-appdata". The
        // groupings may therefore be added after this loop, but their identifiers must match the
        // ones used here. Braced initialisers run left to right, so the description reads group
        // before it is moved into the list.
        const auto set = [&](std::string what, std::string group, std::string scope) {
            add(m, PermissionGroup{"allow-" + d + "-" + what, "Allows " + group + " in the " + d + " folder.",
                                   {std::move(group), std::move(scope)}});
        };
        set("read", "read-all", "scope-" + d);
        set("read-recursive", "read-all", "scope-" + d + "-recursive");
        set("write", "write-all", "scope-" + d);
        set("write-recursive", "write-all", "scope-" + d + "-recursive");
        set("meta", "read-meta", "scope-" + d + "-index");
        set("meta-recursive", "read-meta", "scope-" + d + "-recursive");
    }
    // Every folder's read and read-recursive sets refer to this identifier, so a command added
    // here becomes part of all of them.
    add(m, grouping("read-all", "Every reading command.",
                    "read_dir read_file read open read_text_file read_text_file_lines read_text_file_lines_next "
                    "seek stat lstat fstat exists watch unwatch"));
    add(m, grouping("read-dirs", "Reads directories.", "read_dir stat lstat fstat exists"));
    add(m, grouping("read-files", "Reads files.",
                    "read_file read open read_text_file read_text_file_lines read_text_file_lines_next seek stat "
                    "lstat fstat exists"));
    add(m, grouping("read-meta", "Reads metadata.", "read_dir stat lstat fstat exists size"));
    add(m, grouping("write-all", "Every writing command.",
                    "mkdir create copy_file remove rename truncate ftruncate write write_file write_text_file"));
    // The same list as "write-all" without mkdir, so it lets a page change files but not create
    // folders.
    add(m, grouping("write-files", "Writes files.",
                    "create copy_file remove rename truncate ftruncate write write_file write_text_file"));
    add(m, grouping("scope", "An empty permission for changing the global scope.", ""));
    // These two name scope permissions among their commands; no command bears those names.
    add(m, grouping("create-app-specific-dirs", "Creates the application-specific folders.", "mkdir scope-app-index"));
    add(m, grouping("read-app-specific-dirs-recursive", "Reads the application-specific folders recursively.",
                    "read_dir read_file read_text_file read_text_file_lines read_text_file_lines_next exists "
                    "scope-app-recursive"));
    for (const char* os : {"linux", "windows"}) {
        PermissionEntry deny;
        deny.identifier = std::string("deny-webview-data-") + os;
        deny.description = std::string("Denies the web view's data folder on ") + os + ".";
        add(m, std::move(deny));
    }
    // The members repeat the identifiers the loop above builds from the system names; a system
    // added there has to be added here as well.
    add(m, PermissionGroup{"deny-default", "Denies the web view's data folders.",
                           {"deny-webview-data-linux", "deny-webview-data-windows"}});
    // Only the list is replaced; the set keeps the identifier and description that
    // command_manifest gave it. The entries mix two permissions with one permission set,
    // "deny-default".
    m.default_set->permissions = {"create-app-specific-dirs", "read-app-specific-dirs-recursive", "deny-default"};
    m.global_scope_schema = Json::parse(R"({
      "$schema": "http://json-schema.org/draft-07/schema#",
      "title": "FsScopeEntry",
      "description": "A path the file service may reach; base-directory variables such as $APPDATA are expanded.",
      "anyOf": [
        {"type": "string"},
        {"type": "object", "required": ["path"], "properties": {"path": {"type": "string"}}}
      ]
    })");
}

}  // namespace

// The served names come from the service's table and the unserved ones are listed by hand, so a
// command that gains a handler should leave this list. The default set starts empty, as it is made
// of grouping permissions rather than single commands.
PluginManifest fs_manifest_for(std::vector<std::string> served) {
    PluginManifest m = command_manifest({
        .served = std::move(served),
        .unserved = words("copy_file create fstat ftruncate lstat open read remove rename seek size stat truncate "
                          "unwatch watch write write_file write_text_file"),
        .no_defaults = true,
        .description = "Reads the application-specific folders recursively and creates them; denies the web view's data.",
    });
    // Has to follow command_manifest, which creates the default set that this call fills.
    add_fs_extras(m);
    return m;
}

}  // namespace platform::services
