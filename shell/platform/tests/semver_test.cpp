/*
 * Checks how SemVer reads, prints and orders versions. Valid texts must split into their parts and
 * print back unchanged, malformed ones must be refused, and an ascending list must compare in
 * order pair by pair. Build metadata is kept when parsing but has no say in precedence.
 */
#include <gtest/gtest.h>

#include "platform/semver.hpp"

namespace platform {
namespace {

TEST(SemVer, ParsesValidVersions) {
    struct Case {
        const char* text;
        std::uint64_t major, minor, patch;
        const char* pre;
        const char* build;
    };
    // The last row holds 2^64 - 1, the largest number a 64-bit field can take. Leading zeros are
    // fine in build metadata ("+001"), though not in a numeric pre-release part.
    const Case cases[] = {
        {"1.1.8", 1, 1, 8, "", ""},
        {"0.0.0", 0, 0, 0, "", ""},
        {"10.20.30", 10, 20, 30, "", ""},
        {"1.0.0-alpha", 1, 0, 0, "alpha", ""},
        {"1.0.0-alpha.1", 1, 0, 0, "alpha.1", ""},
        {"1.0.0-0.3.7", 1, 0, 0, "0.3.7", ""},
        {"1.0.0-x-y-z.--", 1, 0, 0, "x-y-z.--", ""},
        {"1.0.0+20130313144700", 1, 0, 0, "", "20130313144700"},
        {"1.0.0-beta+exp.sha.5114f85", 1, 0, 0, "beta", "exp.sha.5114f85"},
        {"1.0.0+001", 1, 0, 0, "", "001"},
        {"18446744073709551615.0.0", 18446744073709551615ULL, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        const auto v = SemVer::parse(c.text);
        // ASSERT, because the lines below reach through v and need a parsed value.
        ASSERT_TRUE(v.ok()) << c.text << ": " << v.error().message;
        EXPECT_EQ(v->major, c.major) << c.text;
        EXPECT_EQ(v->minor, c.minor) << c.text;
        EXPECT_EQ(v->patch, c.patch) << c.text;
        EXPECT_EQ(v->pre, c.pre) << c.text;
        EXPECT_EQ(v->build, c.build) << c.text;
        EXPECT_EQ(v->to_string(), c.text);
    }
}

TEST(SemVer, RejectsInvalidVersions) {
    // Nothing is trimmed or repaired: a space, a "v", a leading zero, an empty identifier or a
    // non-ASCII letter each spoils the text. 18446744073709551616 is 2^64 and must fail rather
    // than wrap to 0.
    for (const char* text : {"", "1", "1.1", "1.1.8.0", "v1.1.8", " 1.1.8", "1.1.8 ", "01.1.8", "1.01.8", "1.1.08",
                             "1.1.8-", "1.1.8+", "1.1.8-01", "1.1.8-a..b", "1.1.8+a..b", "1.1.8-a_b", "1.-1.8",
                             "1..8", "a.b.c", "18446744073709551616.0.0", "1.1.8-é"}) {
        EXPECT_FALSE(SemVer::parse(text).ok()) << text;
    }
}

// Numeric identifiers compare as numbers, so 1.0.0-2 comes before 1.0.0-10 and beta.2 before
// beta.11, where comparing text would swap them. Numbers rank below words, a longer identifier
// list above its own prefix, and a release above its pre-releases.
TEST(SemVer, OrdersByPrecedence) {
    // Each is lower than the next.
    const char* ascending[] = {"0.9.9",       "1.0.0-0",     "1.0.0-1",      "1.0.0-2",       "1.0.0-10",
                               "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2",
                               "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0",        "1.0.1",         "1.1.8",
                               "1.1.10",      "1.10.0",      "2.0.0"};
    // Compares neighbours only, so the 18 entries give 17 pairs; a new entry has to go in at its
    // sorted place.
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const auto a = SemVer::parse(ascending[i]).value();
        const auto b = SemVer::parse(ascending[i + 1]).value();
        EXPECT_TRUE(a < b) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_TRUE(b > a) << ascending[i + 1] << " > " << ascending[i];
        EXPECT_EQ(compare(a, a), 0);
    }
    EXPECT_TRUE(same_precedence(SemVer::parse("1.1.8+a").value(), SemVer::parse("1.1.8+b").value()));
    EXPECT_TRUE(same_precedence(SemVer::parse("1.1.8").value(), SemVer::parse("1.1.8+build.5").value()));
}

}  // namespace
}  // namespace platform
