/*
 * Runs the opener, fs, os, process, notification and dialog services, with some of their helpers,
 * on fixed inputs. Much of it concerns scopes: patterns become ScopeRecords, a CallScopes joins a
 * list of command records with an optional global one, and the service weighs the request against
 * both. CallScopes holds pointers, so a record has to outlive the scopes that name it. Results
 * come back through call_service, where an error means the command was refused or failed and
 * handled == false means the service does not take it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/services.hpp"
#include "bridge/page_script.hpp"
#include "services/common/command.hpp"
#include "services/fs/path_scope.hpp"
#include "services/fs/text.hpp"
#include "services/opener/url_scope.hpp"
#include "services/os/os_info.hpp"
#include "services_fake_app.hpp"

namespace platform::services {
namespace {

using platform::testing::call_service;
using platform::testing::FakeApp;

// Wraps each pattern as {"url": pattern}, the shape the opener's scope entries have. With no deny
// list the record only allows.
ScopeRecord url_scope(std::vector<std::string> allow, std::vector<std::string> deny = {}) {
    ScopeRecord r;
    for (auto& u : allow) r.allow.push_back(Json{{"url", u}});
    for (auto& u : deny) r.deny.push_back(Json{{"url", u}});
    return r;
}

TEST(OpenerScope, TheDefaultUrlPatternsDecide) {
    const ScopeRecord global = url_scope({"mailto:*", "tel:*", "http://*", "https://*"});
    // The list of command scopes is empty, so the global record alone decides.
    const CallScopes scopes{{}, &global};
    struct Case {
        const char* url;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"https://test.example.com/path?q=1#x", true},
        {"http://10.0.0.1:8080/", true},
        {"mailto:ops@example.com", true},
        {"tel:+861234567", true},
        {"https://", true},
        {"HTTPS://example.com", false},  // patterns are compared as written
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"sample://localhost/index.html", false},
        {"ftp://example.com", false},
        {" https://example.com", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(url_allowed(c.url, scopes), c.allowed) << c.url;

    // Without any scope nothing is allowed; a denial beats an allowance.
    EXPECT_FALSE(url_allowed("https://example.com", CallScopes{}));
    const ScopeRecord deny = url_scope({}, {"https://blocked.example/*"});
    const CallScopes both{{&deny}, &global};
    EXPECT_FALSE(url_allowed("https://blocked.example/x", both));
    EXPECT_TRUE(url_allowed("https://open.example/x", both));
}

TEST(OpenerService, RefusesAddressesOutsideItsScopeAndBadArguments) {
    FakeApp app;
    auto opener = services::opener();
    const ScopeRecord global = url_scope({"mailto:*", "tel:*", "http://*", "https://*"});
    const CallScopes scopes{{}, &global};
    struct Case {
        const char* command;
        Json args;
        std::string error;
    };
    // The row with "with" uses an address the scope allows, so its error can only come from the
    // extra argument. The reveal rows fail in turn for a relative path, a ".." component and a
    // missing item.
    const std::vector<Case> cases = {
        {"open_url", {{"url", "file:///etc/passwd"}}, "Not allowed to open url file:///etc/passwd"},
        {"open_url", {{"url", "sms:123"}}, "Not allowed to open url sms:123"},
        {"open_url", Json::object(), "command open_url missing required key url"},
        {"open_url", {{"url", 1}}, "expected a string"},
        {"open_url", {{"url", "https://example.com"}, {"with", "/bin/sh"}}, "not supported"},
        {"reveal_item_in_dir", {{"path", "relative/file"}}, "is not absolute"},
        {"reveal_item_in_dir", {{"path", "/tmp/../etc"}}, "holds \"..\""},
        {"reveal_item_in_dir", {{"path", "/nonexistent/sample/item"}}, "does not exist"},
    };
    for (const auto& c : cases) {
        const auto out = call_service(*opener, app, std::string("plugin:opener|") + c.command, c.args, scopes);
        // ASSERT, because the next line dereferences the error. Messages are searched for a part,
        // as some of the expected texts are only fragments.
        ASSERT_TRUE(out.error) << c.args.dump();
        EXPECT_NE(out.error->find(c.error), std::string::npos) << *out.error;
    }
    // Opening a path is not refused by scope: the service does not take the command at all.
    EXPECT_FALSE(call_service(*opener, app, "plugin:opener|open_path", {{"path", "/"}}, scopes).handled);
}

// The counterpart of url_scope for files, with entries of the form {"path": pattern}.
ScopeRecord path_scope(std::vector<std::string> allow, std::vector<std::string> deny = {}) {
    ScopeRecord r;
    for (auto& p : allow) r.allow.push_back(Json{{"path", p}});
    for (auto& p : deny) r.deny.push_back(Json{{"path", p}});
    return r;
}

TEST(FsScope, PathsAgainstTheAppDataPatterns) {
    // A made-up folder: the expected results follow from the text of the paths, not from what is
    // on disk.
    const std::filesystem::path data = "/home/op/.local/share/com.sample.app";
    // A single "*" covers one path component. It admits $APPDATA/app_data.json, but neither
    // $APPDATA itself nor $APPDATA/logs/today.log.
    const ScopeRecord command = path_scope({"$APPDATA/*"});  // the console's command scope 1
    const ScopeRecord empty_global;
    const CallScopes exists_scopes{{&command}, &empty_global};
    const CallScopes no_command{{}, &empty_global};
    const ScopeRecord recursive = path_scope({"$APPDATA", "$APPDATA/**"}, {"$APPDATA/secret/**"});
    // The global record may be absent altogether, given as null, as well as present and empty.
    const CallScopes recursive_scopes{{&recursive}, nullptr};

    struct Case {
        const char* given;
        bool with_command_scope;  // $APPDATA/*
        bool recursive;           // $APPDATA, $APPDATA/**, minus $APPDATA/secret/**
    };
    // The sibling folder "com.sample.app.evil" begins with the same text as the data folder, so
    // comparing bare prefixes would wrongly let it in. The "./" row passes the one-level pattern
    // because that component does not count.
    const std::vector<Case> cases = {
        {"$APPDATA/app_data.json", true, true},
        {"/home/op/.local/share/com.sample.app/app_data.json", true, true},
        {"$APPDATA", false, true},
        {"$APPDATA/", false, true},
        {"$APPDATA/logs/today.log", false, true},
        {"$APPDATA/secret/key", false, false},
        {"$APPDATA/./app_data.json", true, true},
        {"/home/op/.local/share/com.sample.app.evil/x", false, false},
        {"/home/op/.bashrc", false, false},
        {"/etc/passwd", false, false},
    };
    for (const auto& c : cases) {
        const auto path = resolve_fs_path(c.given, data);
        // Resolving and permitting are separate steps: even /etc/passwd resolves here, and only
        // path_allowed turns it down.
        ASSERT_TRUE(path) << c.given << ": " << path.error().message;
        EXPECT_EQ(path_allowed(path.value(), exists_scopes, data), c.with_command_scope) << c.given;
        EXPECT_EQ(path_allowed(path.value(), recursive_scopes, data), c.recursive) << c.given;
        // The empty global scope alone allows nothing.
        EXPECT_FALSE(path_allowed(path.value(), no_command, data)) << c.given;
    }

    // These fail before any scope is consulted: ".." components, relative or empty paths, and
    // names that are not exactly $APPDATA. "$APPDATAX" shows that the variable has to end at a
    // slash or at the end of the text.
    for (const char* refused : {"$APPDATA/../.bashrc", "/home/op/.local/share/com.sample.app/../../x", "relative.txt",
                                "", "$APPDATAX/y", "$HOME/x"}) {
        EXPECT_FALSE(resolve_fs_path(refused, data)) << refused;
    }
}

TEST(FsService, ExistsWithItsScopeAndOtherCommandsRefusedWithoutOne) {
    FakeApp app;
    auto fs = services::fs();
    const auto data = app.app_data_dir();
    // One line ends in "\n" and the other in "\r\n", so the line reader further down meets both
    // endings.
    std::ofstream(data / "app_data.json") << "{\"is_login\":true}\nsecond\r\n";
    std::filesystem::create_directory(data / "sub");

    const ScopeRecord command = path_scope({"$APPDATA/*"});
    const ScopeRecord empty_global;
    const CallScopes exists_scopes{{&command}, &empty_global};
    // Neither a command record nor any global entry, which must allow nothing.
    const CallScopes bare{{}, &empty_global};

    const auto exists = [&](const std::string& path) {
        return call_service(*fs, app, "plugin:fs|exists", {{"path", path}}, exists_scopes);
    };
    EXPECT_EQ(exists("$APPDATA/app_data.json").value, Json(true));
    // Inside the scope a missing file is an ordinary false. Outside it the answer is an error, so
    // the page does not learn whether the file exists.
    EXPECT_EQ(exists((data / "missing.json").string()).value, Json(false));
    EXPECT_NE(exists("/etc/passwd").error.value_or("").find("forbidden path"), std::string::npos);
    // The path would lead back to an allowed file, but ".." is refused as written.
    EXPECT_NE(exists("$APPDATA/sub/../app_data.json").error.value_or("").find("\"..\""), std::string::npos);

    // As the console's permission set stands, only `exists` carries a scope: everything else is refused.
    for (const char* command : {"read_file", "read_text_file", "read_dir", "mkdir", "read_text_file_lines"}) {
        const auto out = call_service(*fs, app, std::string("plugin:fs|") + command, {{"path", "$APPDATA/app_data.json"}}, bare);
        EXPECT_NE(out.error.value_or("").find("forbidden path"), std::string::npos) << command;
    }
    // These two are not taken by the service, so they come back unhandled instead of as a
    // "forbidden path" error.
    EXPECT_FALSE(call_service(*fs, app, "plugin:fs|scope-app-index", Json::object(), bare).handled);
    EXPECT_FALSE(call_service(*fs, app, "plugin:fs|write_file", {{"path", "$APPDATA/x"}}, exists_scopes).handled);

    // With a scope that allows them, the reads work.
    const ScopeRecord wide = path_scope({"$APPDATA/**"});
    const CallScopes wide_scopes{{&wide}, nullptr};
    // The text comes back unchanged, "\r\n" included.
    EXPECT_EQ(call_service(*fs, app, "plugin:fs|read_text_file", {{"path", "$APPDATA/app_data.json"}}, wide_scopes).value,
              Json("{\"is_login\":true}\nsecond\r\n"));
    const auto bytes = call_service(*fs, app, "plugin:fs|read_file", {{"path", "$APPDATA/app_data.json"}}, wide_scopes);
    ASSERT_TRUE(bytes.value && bytes.value->is_array());
    // The file arrives as an array of byte values; the char '{' turns into the JSON number 123.
    EXPECT_EQ(bytes.value->at(0), Json('{'));
    // Neither "a" nor "b" exists yet, so the recursive option is what allows both to be made.
    EXPECT_FALSE(call_service(*fs, app, "plugin:fs|mkdir", {{"path", "$APPDATA/a/b"}, {"options", {{"recursive", true}}}}, wide_scopes).error);
    EXPECT_TRUE(std::filesystem::is_directory(data / "a" / "b"));
    const auto listed = call_service(*fs, app, "plugin:fs|read_dir", {{"path", "$APPDATA"}}, CallScopes{{&wide}, nullptr});
    ASSERT_TRUE(listed.value) << "\"**\" also matches no component at all";
    // app_data.json, sub and the new folder a. The listing does not descend, so a/b is not
    // counted.
    EXPECT_EQ(listed.value->size(), 3u);

    // The first call opens the file and answers with an id, which each later call passes back to
    // get the next line.
    const auto rid = call_service(*fs, app, "plugin:fs|read_text_file_lines", {{"path", "$APPDATA/app_data.json"}}, wide_scopes);
    ASSERT_TRUE(rid.value && rid.value->is_number_unsigned());
    const auto next = [&] { return call_service(*fs, app, "plugin:fs|read_text_file_lines_next", {{"rid", *rid.value}}, wide_scopes); };
    // Lines come without their endings, and null marks the end. Reaching the end also releases the
    // id, so one more call fails as unknown.
    EXPECT_EQ(next().value, Json("{\"is_login\":true}"));
    EXPECT_EQ(next().value, Json("second"));
    EXPECT_EQ(next().value, Json(nullptr));
    EXPECT_NE(next().error.value_or("").find("unknown resource id"), std::string::npos);
}

TEST(FsText, InvalidUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(valid_utf8("plain 平台"), "plain 平台");
    // The literals are split because "b" is a hex digit and would otherwise be read as part of the
    // \xff escape. EF BF BD is U+FFFD, the replacement character, in UTF-8.
    EXPECT_EQ(valid_utf8(std::string("a\xff" "b")), "a\xEF\xBF\xBD" "b");
    // Each bad byte gets its own replacement, so two bytes give two characters here and in the
    // truncated case below.
    EXPECT_EQ(valid_utf8(std::string("\xC0\x80")), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong
    EXPECT_EQ(valid_utf8(std::string("\xE4\xB8")), "\xEF\xBF\xBD\xEF\xBF\xBD");  // cut short
}

TEST(OsService, PageObjectAndCommandsAgree) {
    FakeApp app;
    auto os = services::os();
    const std::string script = os->page_script(app);
    EXPECT_NE(script.find("Object.defineProperty(window, \"__SAMPLE_OS__\""), std::string::npos);
    EXPECT_NE(script.find("Object.freeze("), std::string::npos);
    EXPECT_NE(script.find("\"platform\":\"linux\""), std::string::npos);
    // The script must hold a backslash and an "n", not a real line break, which would cut the
    // string literal in two.
    EXPECT_NE(script.find("\"eol\":\"\\n\""), std::string::npos);
    EXPECT_EQ(call_service(*os, app, "plugin:os|platform", {}).value, Json("linux"));
    EXPECT_EQ(call_service(*os, app, "plugin:os|family", {}).value, Json("unix"));
    EXPECT_EQ(call_service(*os, app, "plugin:os|exe_extension", {}).value, Json(""));
    const auto arch = call_service(*os, app, "plugin:os|arch", {}).value;
    // The value depends on the machine, so the command's answer is compared with the script
    // instead of a constant. dump() adds the quotes.
    EXPECT_NE(script.find("\"arch\":" + arch->dump()), std::string::npos);
    EXPECT_FALSE(call_service(*os, app, "plugin:os|version", {}).value->get<std::string>().empty());
    EXPECT_FALSE(call_service(*os, app, "plugin:os|uptime", {}).handled);

    // The encoding or modifier is cut off and "_" becomes "-". "C" and "POSIX" name no language
    // and so give no tag.
    EXPECT_EQ(bcp47_from_posix_locale("zh_CN.UTF-8"), "zh-CN");
    EXPECT_EQ(bcp47_from_posix_locale("en_US@euro"), "en-US");
    EXPECT_EQ(bcp47_from_posix_locale("C.UTF-8"), std::nullopt);
    EXPECT_EQ(bcp47_from_posix_locale("POSIX"), std::nullopt);
    EXPECT_EQ(bridge::js_literal(Json("\xE2\x80\xA8</script>")), "\"\\u2028<\\/script>\"");
}

TEST(ProcessAndNotification, ArgumentsAndAnswers) {
    FakeApp app;
    auto process = services::process();
    // Text, a fraction and a missing code must each be answered with an error, and the empty
    // exit_code below proves that none of them reached App::exit.
    EXPECT_TRUE(call_service(*process, app, "plugin:process|exit", {{"code", "0"}}).error);
    EXPECT_TRUE(call_service(*process, app, "plugin:process|exit", {{"code", 1.5}}).error);
    EXPECT_TRUE(call_service(*process, app, "plugin:process|exit", Json::object()).error);
    EXPECT_FALSE(app.exit_code.has_value());
    // FakeApp only notes the code, so the test process lives on to check it.
    EXPECT_FALSE(call_service(*process, app, "plugin:process|exit", {{"code", 3}}).error);
    EXPECT_EQ(app.exit_code, 3);
    EXPECT_FALSE(call_service(*process, app, "plugin:process|restart", Json::object()).error);
    EXPECT_TRUE(app.restarted);

    auto notification = services::notification();
    EXPECT_EQ(call_service(*notification, app, "plugin:notification|is_permission_granted", {}).value, Json(true));
    EXPECT_EQ(call_service(*notification, app, "plugin:notification|request_permission", {}).value, Json("granted"));
    // A missing title and one of the wrong type give different messages, so each is checked for
    // its own.
    EXPECT_NE(call_service(*notification, app, "plugin:notification|notify", {{"options", {{"body", "x"}}}}).error.value_or("").find("title is required"),
              std::string::npos);
    EXPECT_NE(call_service(*notification, app, "plugin:notification|notify", {{"options", {{"title", 5}}}}).error.value_or("").find("title must be a string"),
              std::string::npos);
    EXPECT_FALSE(call_service(*notification, app, "plugin:notification|create_channel", {}).handled);
    EXPECT_NE(notification->page_script(app).find("ask('notify'"), std::string::npos);

    auto dialog = services::dialog();
    // The service does not take this command, so the rest of the check concerns the script it
    // gives the page.
    EXPECT_FALSE(call_service(*dialog, app, "plugin:dialog|message", {{"message", "hi"}}).handled);
    EXPECT_NE(dialog->page_script(app).find("plugin:dialog|confirm"), std::string::npos);
}

}  // namespace
}  // namespace platform::services
