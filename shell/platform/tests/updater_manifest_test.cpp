// The update manifest, version precedence and endpoint templates.
#include <gtest/gtest.h>

#include "services/updater/manifest.hpp"
#include "services/updater/updater_config.hpp"

namespace platform::updater {
namespace {

// Feeds hand-written manifest texts to parse_manifest and checks the parsed fields, the platform
// lookup and the refusal reasons, then checks version order through is_newer and the filling of
// endpoint templates. Two helpers build the inputs: one turns a literal into a SemVer, the other
// wraps a version and a platform key in an otherwise fixed JSON document. The tests share no state
// and can run in any order. A literal that does not parse is recorded as a failure by version(),
// which then hands back a default SemVer, so the calling test goes on.
SemVer version(const char* text) {
    auto parsed = SemVer::parse(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.value() : SemVer{};
}

// Both arguments are pasted in unescaped, so a quote or backslash in them would break the JSON.
// The version appears twice, as its own field and at the end of the url, which lets a test rebuild
// the expected url from the offered text: "v1.1.9" gives a url ending in "sample-v1.1.9".
std::string manifest_text(const std::string& version, const std::string& platform = "linux") {
    return R"({"version":")" + version + R"(","notes":"Fixes","pub_date":"2026-12-01T08:00:00Z",)"
           R"("platforms":{")" + platform + R"(":{"url":"https://updates.test/sample-)" + version +
           R"(","signature":"c2lnbmF0dXJl"}}})";
}

TEST(UpdaterManifest, ReadsTheFieldsAndDecidesAgainstTheRunningVersion) {
    const SemVer running = version("1.1.8");
    struct Case {
        const char* offered;
        bool newer;
    };
    // A leading "v" is accepted, and build metadata does not count, so 1.1.8+build.7 is no newer
    // than 1.1.8. A pre-release ranks below its own release only: 1.1.8-rc.1 is older than 1.1.8,
    // but 1.1.9-alpha is newer because the patch number decides first.
    const Case cases[] = {
        {"1.2.0", true},          {"1.1.9", true},          {"2.0.0", true},         {"v1.1.9", true},
        {"1.1.8", false},         {"1.1.8+build.7", false}, {"1.1.7", false},        {"0.9.99", false},
        {"1.2.0-beta.1", true},   {"1.1.8-rc.1", false},    {"1.1.9-alpha", true},
    };
    for (const auto& c : cases) {
        const auto manifest = parse_manifest(manifest_text(c.offered), "linux", "x86_64");
        ASSERT_TRUE(manifest.ok()) << c.offered << ": " << manifest.error().message;
        EXPECT_EQ(is_newer(manifest->version, running), c.newer) << c.offered;
        // The text keeps the manifest's own spelling, including the "v" and the build part.
        EXPECT_EQ(manifest->version_text, c.offered);
        EXPECT_EQ(manifest->url, std::string("https://updates.test/sample-") + c.offered);
        EXPECT_EQ(manifest->signature, "c2lnbmF0dXJl");
        EXPECT_EQ(manifest->notes, "Fixes");
        EXPECT_EQ(manifest->pub_date, "2026-12-01T08:00:00Z");
        EXPECT_EQ(manifest->raw["version"], c.offered);
    }
}

TEST(UpdaterManifest, PreReleasesOrderBeforeTheirRelease) {
    // Precedence as the console relies on it: 1.0.0-alpha < 1.0.0-alpha.1 < 1.0.0-beta < 1.0.0-beta.2
    // < 1.0.0-beta.11 < 1.0.0-rc.1 < 1.0.0 < 1.0.1.
    const char* ordered[] = {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-beta", "1.0.0-beta.2",
                             "1.0.0-beta.11", "1.0.0-rc.1",  "1.0.0",      "1.0.1"};
    // Neighbours are compared in both directions, so an is_newer that gave one answer for
    // everything would fail. The 8 entries make 7 pairs; beta.2 before beta.11 holds only if
    // numeric parts compare as numbers, since as text "11" sorts before "2".
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_TRUE(is_newer(version(ordered[i + 1]), version(ordered[i]))) << ordered[i + 1] << " > " << ordered[i];
        EXPECT_FALSE(is_newer(version(ordered[i]), version(ordered[i + 1]))) << ordered[i] << " < " << ordered[i + 1];
    }
    EXPECT_FALSE(is_newer(version("1.10.0"), version("1.10.0+other")));
    EXPECT_TRUE(is_newer(version("1.10.0"), version("1.9.0")));  // numbers, not text
}

TEST(UpdaterManifest, FindsThePlatformEntryByTargetOrTargetAndArch) {
    EXPECT_TRUE(parse_manifest(manifest_text("1.2.0", "linux"), "linux", "x86_64").ok());
    EXPECT_TRUE(parse_manifest(manifest_text("1.2.0", "linux-x86_64"), "linux", "x86_64").ok());
    // The architecture matches here and only the target differs, so a shared "x86_64" is not
    // enough to select an entry.
    const auto other = parse_manifest(manifest_text("1.2.0", "windows-x86_64"), "linux", "x86_64");
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error().message, "the update manifest is invalid: it lists no package for the platform \"linux\"");
}

TEST(UpdaterManifest, RefusesBrokenManifestsWithAClearReason) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // Where a row has two faults, the expected reason shows which check comes first: with no
    // version and an empty platform list, the version is reported. A version of the wrong JSON
    // type counts as missing, and so does an empty signature.
    const Case cases[] = {
        {"", "it is not JSON"},
        {"<html>502 Bad Gateway</html>", "it is not JSON"},
        {R"({"version":"1.2.0",)", "it is not JSON"},
        {"[1,2]", "it is not a JSON object"},
        {R"({"platforms":{}})", "\"version\" is missing"},
        {R"({"version":120,"platforms":{}})", "\"version\" is missing"},
        {R"({"version":"1.2","platforms":{"linux":{"url":"https://x/p","signature":"s"}}})", "is not a semantic version"},
        {R"({"version":"1.2.0"})", "\"platforms\" is missing"},
        {R"({"version":"1.2.0","platforms":{}})", "no package for the platform \"linux\""},
        {R"({"version":"1.2.0","platforms":{"linux":"https://x/p"}})", "is not an object"},
        {R"({"version":"1.2.0","platforms":{"linux":{"signature":"s"}}})", "has no \"url\""},
        {R"({"version":"1.2.0","platforms":{"linux":{"url":"https://x/p"}}})", "has no \"signature\""},
        {R"({"version":"1.2.0","platforms":{"linux":{"url":"https://x/p","signature":""}}})", "has no \"signature\""},
    };
    for (const auto& c : cases) {
        const auto manifest = parse_manifest(c.text, "linux", "x86_64");
        ASSERT_FALSE(manifest.ok()) << c.text;
        EXPECT_TRUE(manifest.error().message.starts_with("the update manifest is invalid: ")) << manifest.error().message;
        // Only the prefix is compared exactly; the reason may stand anywhere in the message.
        EXPECT_NE(manifest.error().message.find(c.reason), std::string::npos) << c.text << " -> "
                                                                                << manifest.error().message;
    }
}

TEST(UpdaterManifest, NotesAndDateAreOptional) {
    // The two optional fields are absent in different ways: notes is an explicit null, while
    // pub_date is left out. Both must come out empty without failing the parse.
    const auto manifest = parse_manifest(
        R"({"version":"1.2.0","notes":null,"platforms":{"linux":{"url":"https://x/p","signature":"s"}}})", "linux",
        "x86_64");
    ASSERT_TRUE(manifest.ok()) << manifest.error().message;
    EXPECT_FALSE(manifest->notes);
    EXPECT_FALSE(manifest->pub_date);
}

TEST(UpdaterEndpoint, PutsTheValuesInPlaceOfTheirNames) {
    const std::map<std::string, std::string> values{{"target", "linux"}, {"current_version", "1.1.8"}, {"arch", "x86_64"}};
    EXPECT_EQ(expand_endpoint("https://h/sample-desk/latest_{{target}}.json", values),
              "https://h/sample-desk/latest_linux.json");
    EXPECT_EQ(expand_endpoint("https://h/{{target}}/{{arch}}/{{current_version}}?t={{target}}", values),
              "https://h/linux/x86_64/1.1.8?t=linux");
    // An unknown name keeps its braces. The second part has a known name but no closing braces, so
    // it stays as written too.
    EXPECT_EQ(expand_endpoint("https://h/{{other}}/{{target", values), "https://h/{{other}}/{{target");
}

TEST(UpdaterEndpoint, AcceptsOnlyPlainPlatformNamesAsTarget) {
    for (const char* good : {"linux", "windows", "darwin-aarch64", "linux_x86_64"}) EXPECT_TRUE(is_valid_target(good)) << good;
    // The refused names hold characters with a meaning in a url or its headers, such as path
    // separators, query and fragment marks, percent escapes and line ends. An empty name is
    // refused as well.
    for (const char* bad : {"", "../admin", "linux/../../x", "a?b", "a#b", "linux%2F", "a b", "linux\r\n"}) {
        EXPECT_FALSE(is_valid_target(bad)) << bad;
    }
}

}  // namespace
}  // namespace platform::updater
