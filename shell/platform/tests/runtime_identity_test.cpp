/*
 * Checks which addresses an Identity built from a word accepts as the application's own. Page
 * addresses must carry its exact scheme and host, blob addresses must embed such a page's origin,
 * and an Identity built without a word must claim neither of the page addresses it is shown.
 */
#include <gtest/gtest.h>

#include "platform/identity.hpp"

using platform::Identity;

TEST(Identity, OwnPagesAreTheSchemeAndTheHost) {
    const Identity id = Identity::from_word("app");
    struct Case {
        const char* uri;
        bool own;
    };
    const Case cases[] = {
        {"app://localhost", true},
        {"app://localhost/", true},
        {"app://localhost/index.html?x=1#/a", true},
        {"app://localhost?x", true},
        {"app://localhost#top", true},
        // Another host under the shell's scheme is not the shell's page.
        {"app://evil.invalid/x", false},
        {"app://localhost.evil.invalid/", false},
        {"app://localhost@evil.invalid/", false},
        {"app://user@localhost/", false},
        {"app://localhost:8080/", false},
        {"app://", false},
        {"app:/localhost/", false},
        // Other schemes, and the shell's name inside them.
        {"apps://localhost/", false},
        {"http://localhost/", false},
        {"blob:app://localhost/6f1c", false},
        {"about:blank", false},
        {"data:text/html,app://localhost/", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(id.is_own_uri(c.uri), c.own) << c.uri;
}

TEST(Identity, OwnBlobsAreMadeByOwnPages) {
    const Identity id = Identity::from_word("app");
    // A blob address carries its maker's origin after "blob:", so that inner origin decides. The
    // prefix alone, or a page address without it, is not enough.
    EXPECT_TRUE(id.is_own_blob("blob:app://localhost/6f1c-22"));
    EXPECT_FALSE(id.is_own_blob("blob:app://evil.invalid/6f1c"));
    EXPECT_FALSE(id.is_own_blob("blob:http://127.0.0.1/6f1c"));
    EXPECT_FALSE(id.is_own_blob("app://localhost/6f1c"));
    EXPECT_FALSE(id.is_own_blob("blob:"));
}

TEST(Identity, NoSchemeOwnsNothing) {
    Identity id;
    // A prefix glued together from an empty scheme would be "://localhost", which this address
    // starts with, so the missing scheme has to be refused in its own right.
    EXPECT_FALSE(id.is_own_uri("://localhost/"));
    EXPECT_FALSE(id.is_own_uri(""));
}
