// The catalogue of permissions that the shell's services define: one manifest per service,
// generated from the compact tables below rather than written out record by record.
//
// Every service command yields an "allow-" and a "deny-" permission; a manifest's default set
// bundles the allow-permissions of the commands its service exposes by default. The file service
// adds scope permissions per base directory, grouping permissions and permission sets; the opener
// adds its default URL scope.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "permission_set.hpp"

namespace zorvik {
namespace {

using platform::Json;
using platform::ManifestMap;
using platform::PermissionEntry;
using platform::PermissionGroup;
using platform::PluginManifest;
using platform::ScopeValue;

// Splits on runs of whitespace. A table text built from adjacent literals therefore needs a space
// at the end of each piece but the last, or two command names would join into one. Empty text
// gives an empty list, which the file service's blank defaults and the "scope" grouping rely on.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// "read_text_file" -> "read-text-file"
std::string slug(std::string command) {
    for (char& c : command)
        if (c == '_') c = '-';
    return command;
}

// One row describes one service. The pointers refer to string literals, so the table can be
// constexpr and nothing has to be freed. Command names keep their underscores here; slug derives
// the identifiers from them.
struct ServiceTable {
    // The manifest's key, and so the part of a qualified permission name before its last colon.
    const char* key;
    const char* commands;  // space-separated
    // These names are not checked against `commands`: one that is missing there becomes an allow-
    // member with no permission behind it, and resolving the default set then throws.
    const char* defaults;  // commands whose allow-permission the default set bundles; "*" for all
    const char* default_description;
};

// Every manifest but "core" (which only bundles the others' defaults), in key order.
constexpr ServiceTable kServices[] = {
    {"core:app",
     "default_window_icon name version platform_version app_show app_hide set_app_theme",
     "name version platform_version", "Default core plugins set which includes: name, version and platform version."},
    {"core:event", "emit emit_to listen unlisten", "*", "Default core plugins set for events."},
    {"core:image", "from_bytes from_path new rgba size", "*", "Default core plugins set for images."},
    {"core:menu",
     "append create_default get insert is_checked is_enabled items new popup prepend remove remove_at "
     "set_accelerator set_as_app_menu set_as_help_menu_for_nsapp set_as_window_menu set_as_windows_menu_for_nsapp "
     "set_checked set_enabled set_icon set_text text",
     "*", "Default core plugins set for menus."},
    {"core:path", "basename dirname extname is_absolute join normalize resolve resolve_directory", "*",
     "Default core plugins set for paths."},
    {"core:resources", "close", "*", "Default core plugins set for resources."},
    {"core:tray",
     "get_by_id new remove_by_id set_icon set_icon_as_template set_menu set_show_menu_on_left_click "
     "set_temp_dir_path set_title set_tooltip set_visible",
     "*", "Default core plugins set for the tray icon."},
    {"core:webview",
     "clear_all_browsing_data create_webview create_webview_window get_all_webviews internal_toggle_devtools "
     "print reparent set_webview_background_color set_webview_focus set_webview_position set_webview_size "
     "set_webview_zoom webview_close webview_hide webview_position webview_show webview_size",
     "get_all_webviews webview_position webview_size internal_toggle_devtools",
     "Default core plugins set for web views."},
    {"core:window",
     "available_monitors center close create current_monitor cursor_position destroy get_all_windows hide "
     "inner_position inner_size internal_toggle_maximize is_closable is_decorated is_enabled is_focused "
     "is_fullscreen is_maximizable is_maximized is_minimizable is_minimized is_resizable is_visible maximize "
     "minimize monitor_from_point outer_position outer_size primary_monitor request_user_attention "
     "scale_factor set_always_on_bottom set_always_on_top set_background_color set_badge_count "
     "set_badge_label set_closable set_content_protected set_cursor_grab set_cursor_icon set_cursor_position "
     "set_cursor_visible set_decorations set_effects set_enabled set_focus set_focusable set_fullscreen "
     "set_icon set_ignore_cursor_events set_max_size set_maximizable set_min_size set_minimizable "
     "set_overlay_icon set_position set_progress_bar set_resizable set_shadow set_size set_size_constraints "
     "set_skip_taskbar set_theme set_title set_title_bar_style set_visible_on_all_workspaces show "
     "start_dragging theme title toggle_maximize unmaximize unminimize",
     "available_monitors current_monitor cursor_position get_all_windows inner_position inner_size "
     "internal_toggle_maximize is_closable is_decorated is_enabled is_focused is_fullscreen is_maximizable "
     "is_maximized is_minimizable is_minimized is_resizable is_visible monitor_from_point outer_position "
     "outer_size primary_monitor scale_factor theme title",
     "Default core plugins set for windows."},
    {"dialog", "ask confirm message open save", "*", "Enables the message, question and file dialogs."},
    {"fs",
     "copy_file create exists fstat ftruncate lstat mkdir open read read_dir read_file read_text_file "
     "read_text_file_lines read_text_file_lines_next remove rename seek size stat truncate unwatch watch write "
     "write_file write_text_file",
     "", "Reads the application-specific folders recursively and creates them; denies the web view's data."},
    {"notification",
     "batch cancel check_permissions create_channel delete_channel get_active get_pending is_permission_granted "
     "list_channels notify permission_state register_action_types register_listener remove_active "
     "request_permission show",
     "*", "Allows checking and requesting the notification permission and sending notifications."},
    {"opener", "open_path open_url reveal_item_in_dir", "open_url reveal_item_in_dir",
     "Opens http(s), mailto and tel addresses with the default handler and reveals items in the file manager."},
    {"os", "arch exe_extension family hostname locale os_type platform version",
     "arch exe_extension family locale os_type platform version",
     "Reads the operating system's information, except the host name."},
    {"process", "exit restart", "*", "Exits and restarts the application."},
    {"store",
     "clear delete entries get get_store has keys length load reload reset save set values", "*",
     "Every operation of the key-value stores."},
    {"updater", "check download download_and_install install", "*", "Checks for, downloads and installs updates."},
};

// Builds one half of a command's pair. For read_text_file with allow set, the identifier becomes
// allow-read-text-file, while the description and commands_allow keep read_text_file, the spelling
// the resolver puts into its command keys. The other command list stays empty.
PermissionEntry command_permission(const std::string& command, bool allow) {
    PermissionEntry e;
    e.identifier = (allow ? "allow-" : "deny-") + slug(command);
    e.description = std::string(allow ? "Enables" : "Denies") + " the " + command +
                    " command without any pre-configured scope.";
    (allow ? e.commands_allow : e.commands_deny).push_back(command);
    return e;
}

void add(PluginManifest& m, PermissionEntry e) {
    // The key is taken before the entry is moved, so it does not depend on what the move leaves
    // behind.
    auto id = e.identifier;
    m.permissions.emplace(std::move(id), std::move(e));
}

// Sets live in a map of their own. The resolver searches it before the permissions, so a set hides
// a permission of the same name.
void add(PluginManifest& m, PermissionGroup g) {
    auto id = g.identifier;
    m.permission_sets.emplace(std::move(id), std::move(g));
}

// Turns one row into a manifest: two permissions for each command, then a default set that names
// the allow- half of the exposed ones. The row for core:resources gives allow-close, deny-close
// and a default set of allow-close. default_set is filled even when the row's defaults are blank,
// and the file service's and opener's extras dereference it without a check.
PluginManifest service_manifest(const ServiceTable& t) {
    PluginManifest m;
    const auto commands = words(t.commands);
    for (const auto& c : commands) {
        add(m, command_permission(c, true));
        add(m, command_permission(c, false));
    }
    PermissionGroup defaults{"default", t.default_description, {}};
    // string_view makes this a comparison of text; == on the bare pointers would compare
    // addresses. Either branch yields a vector that the loop keeps alive, a copy of `commands` in
    // the "*" case. The os row shows the other case: eight commands make sixteen permissions, but
    // only seven defaults, since hostname is left out.
    for (const auto& c : std::string_view(t.defaults) == "*" ? commands : words(t.defaults))
        defaults.permissions.push_back("allow-" + slug(c));
    m.default_set = std::move(defaults);
    return m;
}

ScopeValue path(std::string p) { return Json{{"path", std::move(p)}}; }

// The file service's base directories and the path variables they stand for.
struct BaseDir {
    const char* name;
    // Only "app" has more than one: it stands for five folders, and a scope permission made from
    // it covers them together.
    std::vector<const char*> variables;
};

// Built on the first call and shared by later ones; the language guarantees a single
// initialisation even when threads arrive together. The rows hold vectors, so this table cannot be
// constexpr as kServices is.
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

// Leaves both command lists empty. That is what makes the resolver add the patterns to the
// service's global scope instead of tying them to particular commands.
PermissionEntry scope_permission(std::string id, std::string description, std::vector<ScopeValue> allow) {
    PermissionEntry e;
    e.identifier = std::move(id);
    e.description = std::move(description);
    e.scope_allow = std::move(allow);
    return e;
}

// The counterpart of scope_permission: one identifier that allows several commands and has no
// scope of its own. Blank `commands` give a permission that allows none.
PermissionEntry grouping(std::string id, std::string description, std::string_view commands) {
    PermissionEntry e;
    e.identifier = std::move(id);
    e.description = std::move(description);
    e.commands_allow = words(commands);
    return e;
}

// Each of the 25 base directories gets three scope permissions and six sets that pair one of those
// scopes with a command grouping, 75 permissions and 150 sets in all. The sets hold their members
// as names, which are looked up only on resolving, so they can be added before the groupings they
// mention. Expects the manifest as service_manifest returns it.
void add_fs_extras(PluginManifest& m) {
    for (const auto& dir : base_dirs()) {
        const std::string d = dir.name;
        std::vector<ScopeValue> top, index, recursive;
        for (const std::string v : dir.variables) {
            top.insert(top.end(), {path(v), path(v + "/*")});
            index.push_back(path(v));
            recursive.insert(recursive.end(), {path(v), path(v + "/**")});
        }
        add(m, scope_permission("scope-" + d, "Allows the top level of the " + d + " folder.", std::move(top)));
        add(m, scope_permission("scope-" + d + "-index", "Allows the " + d + " folder itself.", std::move(index)));
        add(m, scope_permission("scope-" + d + "-recursive", "Allows everything below the " + d + " folder.",
                                std::move(recursive)));
        // The description reads `group` before the member list moves it. Braces guarantee this
        // left-to-right order, which the arguments of an ordinary call would not. With d = "home",
        // the first call below makes allow-home-read with the members read-all and scope-home.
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
    // The sets above name read-all, write-all and read-meta as plain strings. Renaming one of
    // these groupings without its uses makes resolving such a set throw.
    add(m, grouping("read-all", "Every reading command.",
                    "read_dir read_file read open read_text_file read_text_file_lines read_text_file_lines_next "
                    "seek stat lstat fstat exists watch unwatch"));
    add(m, grouping("read-dirs", "Reads directories.", "read_dir stat lstat fstat exists"));
    // The commands of read-all without read_dir, watch and unwatch.
    add(m, grouping("read-files", "Reads files.",
                    "read_file read open read_text_file read_text_file_lines read_text_file_lines_next seek stat "
                    "lstat fstat exists"));
    // The commands of read-dirs with size added.
    add(m, grouping("read-meta", "Reads metadata.", "read_dir stat lstat fstat exists size"));
    add(m, grouping("write-all", "Every writing command.",
                    "mkdir create copy_file remove rename truncate ftruncate write write_file write_text_file"));
    // The commands of write-all without mkdir.
    add(m, grouping("write-files", "Writes files.",
                    "create copy_file remove rename truncate ftruncate write write_file write_text_file"));
    // Changes nothing when listed alone. Listed together with a scope, it passes that scope on to
    // the service's global scope, because the resolver sends a permission without commands there.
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
    add(m, PermissionGroup{"deny-default", "Denies the web view's data folders.",
                           {"deny-webview-data-linux", "deny-webview-data-windows"}});
    // Replaces the member list rather than extending it; the fs row has blank defaults, so nothing
    // is lost, and the row's description stays.
    m.default_set->permissions = {"create-app-specific-dirs", "read-app-specific-dirs-recursive", "deny-default"};
    // Parsed while the manifests are being built, so a slip in this text shows at run time and not
    // in compilation. The schema takes a bare string as well as an object with a path.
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

// Extends the default set where the file service's extras replace it: open_url and
// reveal_item_in_dir stay, and the address patterns join them as a third member. That permission
// has no commands, so on resolving its four patterns go to the opener's global scope.
void add_opener_extras(PluginManifest& m) {
    std::vector<ScopeValue> urls;
    for (const char* u : {"mailto:*", "tel:*", "http://*", "https://*"}) urls.push_back(Json{{"url", u}});
    add(m, scope_permission("allow-default-urls", "Allows mailto, tel, http and https addresses.", std::move(urls)));
    m.default_set->permissions.push_back("allow-default-urls");
    // An entry needs either url or path. `app` is optional, and its empty schema accepts a value
    // of any type.
    m.global_scope_schema = Json::parse(R"({
      "$schema": "http://json-schema.org/draft-07/schema#",
      "title": "OpenerScopeEntry",
      "description": "An address pattern (url) or a path the opener may open.",
      "anyOf": [
        {"type": "object", "required": ["url"], "properties": {"url": {"type": "string"}, "app": {}}},
        {"type": "object", "required": ["path"], "properties": {"path": {"type": "string"}, "app": {}}}
      ]
    })");
}

}  // namespace

// Builds a new map on each call: 17 manifests from the table rows, and "core", which has a default
// set but no permissions of its own.
platform::ManifestMap build_manifests() {
    ManifestMap manifests;
    PluginManifest core;
    // These members carry a manifest key, so the resolver leaves "core" to find them:
    // core:path:default splits at its last colon into core:path and default. A new "core:" row in
    // the table has to be named here as well, or core:default will not include it.
    core.default_set = PermissionGroup{"default", "Default core plugins set.",
                                       {"core:path:default", "core:event:default", "core:window:default",
                                        "core:webview:default", "core:app:default", "core:image:default",
                                        "core:resources:default", "core:menu:default", "core:tray:default"}};
    manifests.emplace("core", std::move(core));
    for (const auto& t : kServices) {
        auto m = service_manifest(t);
        // The extras work on the manifest before it is moved into the map. They are picked by key,
        // so renaming either row without this test would silently drop them.
        if (std::string_view(t.key) == "fs") add_fs_extras(m);
        if (std::string_view(t.key) == "opener") add_opener_extras(m);
        manifests.emplace(t.key, std::move(m));
    }
    return manifests;
}

}  // namespace zorvik
