/*
 * Checks the pattern matcher and the permission decisions built on it. The helpers make grants and
 * callers, a ResolvedSet is filled with them, and a PermissionChecker takes that set over before
 * any check is made. A decision depends on the command name, the window, whether the caller is
 * local or remote, and on whether a denial also matches.
 */
#include "platform/permissions.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

Glob glob(std::string_view p) {
    auto g = Glob::compile(p);
    EXPECT_TRUE(g.ok()) << p;
    return std::move(g).value();
}

TEST(Glob, Matching) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    const Case cases[] = {
        {"*", "", true},           {"*", "main", true},           {"main", "main", true},
        {"main", "Main", false},   {"main", "main ", false},      {"m*n", "main", true},
        {"m*n", "mai", false},     {"?ain", "main", true},        {"?ain", "ain", false},
        {"[ml]ain", "lain", true}, {"[!ml]ain", "lain", false},   {"[a-c]x", "bx", true},
        {"[a-c]x", "dx", false},   {"[]]", "]", true},            {"\\*", "*", true},
        {"\\*", "a", false},       {"https://*", "https://x.y/z", true},
        {"https://*", "http://x", false},                         {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false}, {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const auto& c : cases) EXPECT_EQ(glob(c.pattern).matches(c.text), c.match) << c.pattern << " ~ " << c.text;
}

TEST(Glob, MalformedPatternsDoNotCompile) {
    // In "[!]" and "[]" the bracket counts as a member, so the set is never closed; "abc\\" ends
    // in an escape with nothing after it.
    for (const char* p : {"[abc", "abc\\", "[!]", "[]"}) EXPECT_FALSE(Glob::compile(p).ok()) << p;
}

// With no arguments this is a grant for local callers in any window, without a scope.
CommandGrant grant(bool local = true, std::string window = "*", std::optional<std::uint64_t> scope = {},
                   std::string remote = {}) {
    CommandGrant g;
    g.scope_id = scope;
    g.windows.push_back(glob(window));
    g.context.local = local;
    g.context.remote_url = std::move(remote);
    return g;
}

Caller local(std::string window = "main") { return {window, window, "sample://localhost/", true}; }
Caller remote(std::string url) { return {"main", "main", std::move(url), false}; }

TEST(PermissionChecker, DecisionsFollowTheTables) {
    ResolvedSet set;
    set.allowed["plugin:store|get"].push_back(grant());
    set.allowed["plugin:fs|exists"].push_back(grant());
    // This second grant for the same command carries scope id 1, the key under which
    // command_scopes is filled below.
    set.allowed["plugin:fs|exists"].push_back(grant(true, "*", 1));
    set.allowed["plugin:window|hide"].push_back(grant(true, "main"));
    // Local is false here, so the command is open to matching remote pages and refused to the
    // application's own.
    set.allowed["plugin:web|go"].push_back(grant(false, "*", {}, "https://*.example.org/*"));
    set.allowed["plugin:os|arch"].push_back(grant());
    set.denied["plugin:os|arch"].push_back(grant(true, "login"));
    set.command_scopes[1].allow.push_back({{"path", "$APPDATA/*"}});
    // The subscript alone creates an empty entry. That is enough for a non-null global scope,
    // checked at the end of this test.
    set.global_scopes["fs"];
    // The set is moved in, so all tables must be filled before this. The manifest map is empty,
    // which leaves a local "greet" Unchecked.
    const PermissionChecker checker({}, std::move(set));

    struct Case {
        const char* command;
        Caller caller;
        Decision decision;
    };
    const std::vector<Case> cases = {
        {"plugin:store|get", local(), Decision::Allowed},
        {"plugin:store|get", local("some-new-label"), Decision::Allowed},
        {"plugin:store|get", remote("https://evil.test/"), Decision::Refused},
        {"plugin:store|clear", local(), Decision::Refused},
        {"plugin:store|Get", local(), Decision::Refused},
        {"plugin:window|hide", local("main"), Decision::Allowed},
        {"plugin:window|hide", local("login"), Decision::Refused},
        {"plugin:web|go", remote("https://a.example.org/x"), Decision::Allowed},
        {"plugin:web|go", remote("https://a.example.com/x"), Decision::Refused},
        {"plugin:web|go", local(), Decision::Refused},
        {"plugin:os|arch", local("main"), Decision::Allowed},
        {"plugin:os|arch", local("login"), Decision::Refused},  // the denial wins
        {"greet", local(), Decision::Unchecked},
        {"greet", remote("https://evil.test/"), Decision::Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checker.check(c.command, c.caller).decision, c.decision) << c.command << " from " << c.caller.window;

    // Both grants match, giving two in the list, but only the one with a scope id adds a command
    // scope.
    const auto exists = checker.check("plugin:fs|exists", local());
    EXPECT_EQ(exists.grants.size(), 2u);
    ASSERT_EQ(exists.scopes.command.size(), 1u);
    EXPECT_EQ(exists.scopes.command[0]->allow.at(0), (Json{{"path", "$APPDATA/*"}}));
    ASSERT_NE(exists.scopes.global, nullptr);
    EXPECT_TRUE(exists.scopes.global->allow.empty());
    EXPECT_EQ(checker.check("plugin:store|get", local()).scopes.global, nullptr);
}

TEST(PermissionChecker, AppManifestPutsOwnCommandsUnderTheCheck) {
    ManifestMap manifests;
    // The presence of this key is what counts, its value stays empty. A local "other", which no
    // grant names, is now Refused rather than Unchecked.
    manifests["__app-acl__"];
    ResolvedSet set;
    set.allowed["greet"].push_back(grant(true, "main"));
    const PermissionChecker checker(std::move(manifests), std::move(set));
    EXPECT_EQ(checker.check("greet", local("main")).decision, Decision::Allowed);
    EXPECT_EQ(checker.check("greet", local("login")).decision, Decision::Refused);
    EXPECT_EQ(checker.check("other", local("main")).decision, Decision::Refused);
}

TEST(PermissionChecker, RefusalText) {
    EXPECT_EQ(refusal_text("plugin:store|clear"), "Command plugin:store|clear not allowed by ACL");
}

}  // namespace
}  // namespace platform
