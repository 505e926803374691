/*
 * Pins down which commands are granted and with which scopes. The resolved set is compared with a
 * hand-written table, then matched against the service manifests, and finally the checker is asked
 * about callers with different labels and origins. A grant may carry a scope id that leads into
 * command_scopes, while global_scopes are kept per service. Any change to the granted commands, or
 * to how often one is granted, has to be repeated in kExpectedGrants.
 */
#include "permission_set.hpp"

#include "platform/services.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace zorvik {
namespace {

using platform::Caller;
using platform::Decision;
using platform::Json;

// The granted commands per service, with the count of identical grants where it is not one.
const std::map<std::string, std::string> kExpectedGrants = {
    {"app", "default_window_icon name version platform_version"},
    {"event", "emit emit_to listen unlisten"},
    {"fs", "exists:2 mkdir read_dir read_file read_text_file read_text_file_lines read_text_file_lines_next "
           "scope-app-index scope-app-recursive"},
    {"image", "from_bytes from_path new rgba size"},
    {"menu", "append create_default get insert is_checked is_enabled items new popup prepend remove remove_at "
             "set_accelerator set_as_app_menu set_as_help_menu_for_nsapp set_as_window_menu "
             "set_as_windows_menu_for_nsapp set_checked set_enabled set_icon set_text text"},
    {"notification", "batch cancel check_permissions create_channel delete_channel get_active get_pending "
                     "is_permission_granted list_channels notify permission_state register_action_types "
                     "register_listener remove_active request_permission:2 show"},
    {"opener", "open_url reveal_item_in_dir"},
    {"os", "arch:2 exe_extension family hostname locale os_type:2 platform version:2"},
    {"path", "basename dirname extname is_absolute join normalize resolve resolve_directory"},
    {"process", "exit restart:2"},
    {"resources", "close"},
    {"store", "delete get load save set"},
    {"tray", "get_by_id new remove_by_id set_icon set_icon_as_template set_menu set_show_menu_on_left_click "
             "set_temp_dir_path set_title set_tooltip set_visible"},
    {"updater", "check download download_and_install install"},
    {"webview", "create_webview create_webview_window get_all_webviews internal_toggle_devtools:2 "
                "set_webview_size webview_position webview_size:2"},
    {"window", "available_monitors:2 close create current_monitor:2 cursor_position:2 get_all_windows:2 hide "
               "inner_position:2 inner_size:2 internal_toggle_maximize:2 is_closable:2 is_decorated:2 "
               "is_enabled:2 is_focused:2 is_fullscreen:2 is_maximizable:2 is_maximized:2 is_minimizable:2 "
               "is_minimized:3 is_resizable:2 is_visible:3 maximize minimize monitor_from_point:2 "
               "outer_position:2 outer_size:2 primary_monitor:2 scale_factor:2 set_always_on_top set_focus "
               "set_position show start_dragging theme:2 title:2 toggle_maximize unminimize"},
};

// Expands the table into full command keys with their grant counts. Under "fs", "exists:2" becomes
// "plugin:fs|exists" with 2, and "mkdir" becomes "plugin:fs|mkdir" with 1.
std::map<std::string, std::size_t> expected_counts() {
    std::map<std::string, std::size_t> out;
    for (const auto& [service, list] : kExpectedGrants) {
        std::istringstream in(list);
        // Words are split at whitespace, so the joined string pieces in the table need a space at
        // each seam; without it two commands would merge into one key.
        for (std::string word; in >> word;) {
            const auto colon = word.find(':');
            const std::size_t n = colon == std::string::npos ? 1 : std::stoul(word.substr(colon + 1));
            // With no colon in the word, the position is npos and substr keeps the whole word.
            out["plugin:" + service + "|" + word.substr(0, colon)] = n;
        }
    }
    return out;
}

TEST(PermissionSet, ResolvesToExactlyTheGrantedTable) {
    const auto set = build_resolved_set();
    std::map<std::string, std::size_t> got;
    for (const auto& [key, list] : set.allowed) {
        got[key] = list.size();
        for (const auto& g : list) {
            // Each grant covers every window through the single pattern "*", names no webviews and
            // applies to the local context. That is why the decisions further down turn on where
            // the caller comes from, not on its window label.
            ASSERT_EQ(g.windows.size(), 1u) << key;
            EXPECT_EQ(g.windows[0].pattern(), "*");
            EXPECT_TRUE(g.webviews.empty());
            EXPECT_TRUE(g.context.local);
            // Only this command has a grant with a scope id; its two grants are examined after the
            // loop.
            if (key != "plugin:fs|exists") {
                EXPECT_FALSE(g.scope_id) << key;
            }
        }
    }
    // Comparing whole maps works in both directions: a missing command, an extra one or a changed
    // count each fail.
    EXPECT_EQ(got, expected_counts());
    EXPECT_TRUE(set.denied.empty());

    const auto& exists = set.allowed.at("plugin:fs|exists");
    // The order of the two grants matters here: the first is unscoped, and the second refers to
    // command scope 1.
    EXPECT_FALSE(exists[0].scope_id);
    EXPECT_EQ(exists[1].scope_id, std::optional<std::uint64_t>(1));
    ASSERT_EQ(set.command_scopes.size(), 1u);
    // The outer braces are the vector and the inner ones a single object with the member "path".
    // $APPDATA is still unexpanded at this stage.
    EXPECT_EQ(set.command_scopes.at(1).allow, (std::vector<Json>{{{"path", "$APPDATA/*"}}}));
    EXPECT_TRUE(set.command_scopes.at(1).deny.empty());

    // The fs entry is present although both its lists are empty. That differs from having no
    // entry, and the checker test relies on it when it expects a non-null global scope.
    ASSERT_EQ(set.global_scopes.size(), 2u);
    EXPECT_TRUE(set.global_scopes.at("fs").allow.empty());
    EXPECT_TRUE(set.global_scopes.at("fs").deny.empty());
    EXPECT_EQ(set.global_scopes.at("opener").allow,
              (std::vector<Json>{{{"url", "mailto:*"}}, {{"url", "tel:*"}}, {{"url", "http://*"}}, {{"url", "https://*"}}}));
    EXPECT_TRUE(set.global_scopes.at("opener").deny.empty());
}

TEST(PermissionSet, EveryGrantNamesACommandOfAManifestAndEveryConsoleCallIsGranted) {
    const auto manifests = platform::services::manifests();
    const auto set = build_resolved_set();
    // A granted key "plugin:<service>|<command>" comes from a permission of the service's manifest.
    for (const auto& [key, grants] : set.allowed) {
        // "plugin:" is 7 characters long. In "plugin:fs|exists" the bar is at index 9, so the
        // service is the 2 characters from index 7, "fs", and the command is what follows the bar.
        const auto bar = key.find('|');
        const std::string service = key.substr(7, bar - 7), command = key.substr(bar + 1);
        // A service not listed under its plain name is looked up again with the "core:" prefix.
        const auto m = manifests.find(manifests.contains(service) ? service : "core:" + service);
        ASSERT_NE(m, manifests.end()) << key;
        // One permission that allows the command is enough, whichever one it is.
        bool named = false;
        for (const auto& [id, p] : m->second.permissions)
            named = named || std::find(p.commands_allow.begin(), p.commands_allow.end(), command) != p.commands_allow.end();
        EXPECT_TRUE(named) << key;
    }
    // What the console's pages send.
    for (const char* sent : {"plugin:store|load", "plugin:store|set", "plugin:store|save", "plugin:store|delete",
                             "plugin:store|get", "plugin:webview|create_webview_window", "plugin:window|get_all_windows",
                             "plugin:window|close", "plugin:window|hide", "plugin:window|show",
                             "plugin:window|minimize", "plugin:window|toggle_maximize", "plugin:window|start_dragging",
                             "plugin:updater|check", "plugin:updater|download", "plugin:updater|install",
                             "plugin:process|restart", "plugin:opener|open_url", "plugin:event|listen"})
        EXPECT_TRUE(set.allowed.contains(sent)) << sent;
}

TEST(PermissionSet, DecisionsForTheConsole) {
    const auto checker = build_permission_checker();
    const Caller main{"main", "main", "zorvik://localhost/", true};
    const Caller login{"login", "login", "zorvik://localhost/login", true};
    const Caller other{"report-42", "report-42", "zorvik://localhost/x", true};
    // Carries the same labels as main and differs only in its URL and final flag, so a different
    // answer must come from the origin and not from the window.
    const Caller outsider{"main", "main", "https://example.org/", false};
    struct Case {
        const char* command;
        Caller caller;
        Decision decision;
    };
    // The table covers three outcomes. A plugin command without a grant is refused even when its
    // service has other grants, as with store|clear. A granted one is allowed from any local
    // window, including the otherwise unmentioned report-42. A command without the plugin prefix,
    // such as greet, is left unchecked for local callers but refused for the outsider.
    const std::vector<Case> cases = {
        {"plugin:store|clear", main, Decision::Refused},
        {"plugin:store|clear", login, Decision::Refused},
        {"plugin:dialog|message", main, Decision::Refused},
        {"plugin:dialog|confirm", login, Decision::Refused},
        {"plugin:dialog|ask", main, Decision::Refused},
        {"plugin:dialog|open", main, Decision::Refused},
        {"plugin:dialog|save", main, Decision::Refused},
        {"plugin:window|set_title", main, Decision::Refused},
        {"plugin:opener|open_path", login, Decision::Refused},
        {"plugin:store|get", main, Decision::Allowed},
        {"plugin:store|load", login, Decision::Allowed},
        {"plugin:webview|create_webview_window", other, Decision::Allowed},
        {"plugin:window|hide", other, Decision::Allowed},
        {"plugin:updater|check", main, Decision::Allowed},
        {"plugin:process|restart", main, Decision::Allowed},
        {"plugin:fs|scope-app-index", main, Decision::Allowed},
        {"plugin:store|get", outsider, Decision::Refused},
        {"plugin:opener|open_url", outsider, Decision::Refused},
        {"greet", main, Decision::Unchecked},
        {"greet", other, Decision::Unchecked},
        {"greet", outsider, Decision::Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checker->check(c.command, c.caller).decision, c.decision) << c.command << " from " << c.caller.url;

    const auto exists = checker->check("plugin:fs|exists", main);
    // Both grants are returned, but only one has a scope id, so a single command scope follows.
    EXPECT_EQ(exists.grants.size(), 2u);
    ASSERT_EQ(exists.scopes.command.size(), 1u);
    EXPECT_EQ(exists.scopes.command[0]->allow, (std::vector<Json>{{{"path", "$APPDATA/*"}}}));
    // A global scope that exists but is empty is reported as an object with empty lists, not as
    // null.
    ASSERT_NE(exists.scopes.global, nullptr);
    EXPECT_TRUE(exists.scopes.global->allow.empty());

    const auto read = checker->check("plugin:fs|read_file", main);
    // The only grant for read_file has no scope id, so the path entry attached to exists must not
    // show up here.
    EXPECT_TRUE(read.scopes.command.empty());

    const auto open = checker->check("plugin:opener|open_url", login);
    ASSERT_NE(open.scopes.global, nullptr);
    // These are the mailto, tel, http and https patterns, and the login window gets them too
    // because global scopes belong to the service.
    EXPECT_EQ(open.scopes.global->allow.size(), 4u);
}

}  // namespace
}  // namespace zorvik
