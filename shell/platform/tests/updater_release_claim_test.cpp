// What a release's signed trusted comment claims, as the release signing step writes it and the
// updater reads it.
#include <gtest/gtest.h>

#include "services/updater/release_claim.hpp"
#include "updater_test_support.hpp"

namespace platform::updater {
namespace {

using namespace platform::updater_testing;

// Signs a small package through the release signing step and checks that the trusted comment it
// writes is read back as the same version and target. The reading rules and the acceptance rules
// are then tested with tables: comment texts go to read_release_claim, and ready-made claims go to
// check_release with an offered version, a running version and a platform. An empty error string
// marks a row that must succeed. Only the first test touches the disk and runs commands; the table
// tests work on values in memory.
SemVer version(const char* text) {
    auto parsed = SemVer::parse(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.value() : SemVer{};
}

TEST(UpdaterReleaseClaim, TheSigningStepWritesTheDocumentedCommentAndTheUpdaterReadsIt) {
    TempDir dir;
    const KeyPair keys = KeyPair::make(dir.path(), "release");
    const fs::path package = dir / "zorvik";
    write_bytes(package, "package bytes");
    // A version with both a pre-release and a build part shows that hyphens, dots and the plus
    // sign pass through signing and reading unchanged.
    const auto signature = parse_signature(keys.sign_release(package, "1.2.0-rc.1+build.7", "linux-aarch64"));
    ASSERT_TRUE(signature.ok()) << signature.error().message;
    // The file field is put together from the package's name, version and target: the file on disk
    // is just "zorvik".
    EXPECT_EQ(signature->trusted_comment,
              "file:zorvik-1.2.0-rc.1+build.7-linux-aarch64 version:1.2.0-rc.1+build.7 target:linux-aarch64");
    const auto claim = read_release_claim(signature->trusted_comment);
    ASSERT_TRUE(claim.ok()) << claim.error().message;
    EXPECT_EQ(claim->version.to_string(), "1.2.0-rc.1+build.7");
    EXPECT_EQ(claim->target, "linux-aarch64");

    // Values the comment could not carry are refused before anything is signed.
    for (const auto& [v, t] : std::vector<std::pair<std::string, std::string>>{
             {"1.2", "linux-x86_64"}, {"1.2.0 target:linux-x86_64", "linux-x86_64"}, {"1.2.0", "linux"},
             {"1.2.0", "linux-x86_64 version:9.9.9"}}) {
        // The successful signing above left a signature file. Without this removal the check that
        // no file exists would fail for the wrong reason; in later rounds there is normally
        // nothing to remove, which is no error.
        fs::remove(package.string() + ".minisig");
        // The script is run directly because the test needs its exit status. The values stand in
        // single quotes so that one with a space arrives as a single argument: "1.2.0
        // target:linux-x86_64" must be refused as a version, not split by the shell. A row must
        // therefore not contain a single quote itself.
        const std::string command = "bash " + quoted(repo_file("scripts/sign-release.sh")) + " -s " +
                                    quoted(keys.secret_file) + " " + quoted(package) + " '" + v + "' '" + t +
                                    "' >/dev/null 2>&1";
        EXPECT_NE(std::system(command.c_str()), 0) << v << " / " << t;
        EXPECT_FALSE(fs::exists(package.string() + ".minisig")) << v << " / " << t;
    }
}

TEST(UpdaterReleaseClaim, CommentsThatDoNotNameOneVersionAndOneTargetAreRefused) {
    // Fields are separated by spaces or tabs, in any order, and unrelated fields or words are
    // passed over. A version inside the file field or in free text does not count, and a field
    // with no value counts as missing. A repeated field is refused, so neither its first nor its
    // last value wins.
    const struct {
        const char* comment;
        const char* error;  // empty: read as version 2.0.0 for linux-x86_64
    } cases[] = {
        {"version:2.0.0 target:linux-x86_64", ""},
        {"target:linux-x86_64\tfile:zorvik-2.0.0-linux-x86_64  version:2.0.0 ", ""},
        {"timestamp:1765000000\tfile:zorvik hashed version:2.0.0 target:linux-x86_64", ""},
        {"", "the update signature's trusted comment names no version and no target"},
        {"timestamp:1765000000\tfile:zorvik-2.0.0\thashed", "the update signature's trusted comment names no version and no target"},
        {"zorvik 2.0.0 for linux-x86_64", "the update signature's trusted comment names no version and no target"},
        {"version:2.0.0", "the update signature's trusted comment names no target"},
        {"version:2.0.0 target:", "the update signature's trusted comment names no target"},
        {"target:linux-x86_64 version:", "the update signature's trusted comment names no version"},
        {"version:2.0.0 target:linux-x86_64 version:9.9.9", "the update signature's trusted comment names the version twice"},
        {"version:2.0.0 target:linux-x86_64 target:windows-x86_64", "the update signature's trusted comment names the target twice"},
        {"version:2.0 target:linux-x86_64",
         "the update signature's trusted comment names the version \"2.0\", which is not a semantic version"},
    };
    for (const auto& c : cases) {
        const auto claim = read_release_claim(c.comment);
        if (*c.error == '\0') {
            ASSERT_TRUE(claim.ok()) << c.comment << ": " << claim.error().message;
            EXPECT_EQ(claim->version.to_string(), "2.0.0") << c.comment;
            EXPECT_EQ(claim->target, "linux-x86_64") << c.comment;
        } else {
            ASSERT_FALSE(claim.ok()) << c.comment;
            // The whole message is compared here, so a change of wording in the reader needs the
            // same change in the table.
            EXPECT_EQ(claim.error().message, c.error) << c.comment;
        }
    }
}

TEST(UpdaterReleaseClaim, OnlyTheOfferedNewerVersionForThisTargetPasses) {
    // A claim must name exactly this platform, be newer than the running version and equal the
    // offered version. The row signed as 1.1.8 but offered as 1.2.0 breaks the last two rules, and
    // its message shows that the running version is compared first. Equality includes the build
    // part: 1.2.0+a does not match 1.2.0+b, although neither ranks above the other.
    const struct {
        const char* signed_version;
        const char* target;
        const char* offered;
        const char* error;  // empty: accepted against running 1.1.8 on linux-x86_64
    } cases[] = {
        {"1.2.0", "linux-x86_64", "1.2.0", ""},
        {"1.2.0-beta.2", "linux-x86_64", "1.2.0-beta.2", ""},
        {"1.1.9+build.3", "linux-x86_64", "1.1.9+build.3", ""},
        {"1.2.0", "linux-aarch64", "1.2.0", "the update package is signed for linux-aarch64, not for this program's platform linux-x86_64"},
        {"1.2.0", "linux", "1.2.0", "the update package is signed for linux, not for this program's platform linux-x86_64"},
        {"1.1.8", "linux-x86_64", "1.2.0", "the update package is signed as version 1.1.8, which is not newer than the running version 1.1.8"},
        {"1.1.8+rebuilt", "linux-x86_64", "1.1.8+rebuilt",
         "the update package is signed as version 1.1.8+rebuilt, which is not newer than the running version 1.1.8"},
        {"1.1.8-rc.1", "linux-x86_64", "1.1.8-rc.1",
         "the update package is signed as version 1.1.8-rc.1, which is not newer than the running version 1.1.8"},
        {"1.2.0", "linux-x86_64", "1.3.0", "the update package is signed as version 1.2.0, but the manifest offers version 1.3.0"},
        {"1.2.0+a", "linux-x86_64", "1.2.0+b", "the update package is signed as version 1.2.0+a, but the manifest offers version 1.2.0+b"},
    };
    for (const auto& c : cases) {
        // The offered version comes before the running one. Both are SemVer values, so swapping
        // them would still compile.
        const auto checked =
            check_release(ReleaseClaim{version(c.signed_version), c.target}, version(c.offered), version("1.1.8"), "linux-x86_64");
        if (*c.error == '\0') {
            EXPECT_TRUE(checked.ok()) << c.signed_version << ": " << checked.error().message;
        } else {
            ASSERT_FALSE(checked.ok()) << c.signed_version << " " << c.target << " offered " << c.offered;
            EXPECT_EQ(checked.error().message, c.error);
        }
    }
}

}  // namespace
}  // namespace platform::updater
