/*
 * Checks how a requested path becomes a stored key, a media type and a body, using a small
 * in-memory source in place of real assets. Table-driven tests run serve_asset and media_type over
 * many paths, and the last test covers the decoding helpers directly. FakeSource also logs each
 * key it is asked for, which lets one test pin the order of the fallbacks and not just the result.
 * Each test builds its own source, so no log carries over.
 */
#include <gtest/gtest.h>

#include <map>

#include "assets/path_text.hpp"
#include "platform/asset_serving.hpp"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The length is given because the data contains NUL bytes, where construction from a plain literal
// would stop. Here it is 8 signature bytes, 4 length bytes and the 4 letters IHDR, 16 in all.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
const std::string kGzip("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10);
const std::string kWoff2 = "wOF2\0\1\0\0";

// An in-memory source that records what was asked for.
class FakeSource final : public AssetSource {
public:
    // The transparent comparator std::less<> lets find take a string_view without building a
    // string.
    explicit FakeSource(std::map<std::string, Bytes, std::less<>> files) : files_(std::move(files)) {}
    std::optional<Bytes> lookup(std::string_view key) const override {
        // Logged before the search, so misses appear as well as the final hit.
        asked.emplace_back(key);
        const auto it = files_.find(key);
        if (it == files_.end()) return std::nullopt;
        return it->second;
    }
    std::vector<AssetEntry> entries() const override { return {}; }
    std::vector<SourceHash> page_hashes(std::string_view) const override { return {}; }
    // Mutable because lookup is const in the interface yet has to record its calls.
    mutable std::vector<std::string> asked;

private:
    std::map<std::string, Bytes, std::less<>> files_;
};

// Keys are stored in decoded form, with a real space or é, while the cases request them
// percent-encoded. The .gz entry beside /index.html is there to show that it is served only when
// asked for by name.
FakeSource console_table() {
    return FakeSource({
        {"/index.html", bytes("<!doctype html><html></html>")},
        {"/index.html.gz", bytes(kGzip)},
        {"/static/js/index-Bp-8Kvle.js", bytes("import './x.js'")},
        {"/static/css/index-1.css", bytes("body{}")},
        {"/static/woff2/font-1.woff2", bytes(kWoff2)},
        {"/logo.png", bytes(kPng)},
        {"/logo.svg", bytes("<svg xmlns='http://www.w3.org/2000/svg'/>")},
        {"/docs/index.html", bytes("<p>docs</p>")},
        {"/about.html", bytes("<p>about</p>")},
        {"/static/js/a b.js", bytes("1")},
        {"/static/js/\xEF\xBF\xBD.js", bytes("2")},
        {"/static/js/\xC3\xA9.js", bytes("3")},
        {"/data.json", bytes("{}")},
        {"/sprite.svg", bytes(kPng)},  // an SVG request is never sniffed
    });
}

TEST(AssetServing, FallbacksAndMediaTypes) {
    struct Case {
        const char* path;
        const char* key;
        const char* mime;
    };
    // For /about the plain key misses and /about.html hits; for /docs both of those miss and
    // /docs/index.html hits. When all miss, /index.html answers, yet the type still comes from the
    // request, as missing.js shows. Empty and "." segments are dropped, and a bad escape such as
    // %zz stays as text.
    const Case cases[] = {
        {"/", "/index.html", "text/html"},
        {"", "/index.html", "text/html"},
        {"/index.html", "/index.html", "text/html"},
        {"/login", "/index.html", "text/html"},
        {"/my/info", "/index.html", "text/html"},
        {"/my/info/", "/index.html", "text/html"},
        {"/static/js/index-Bp-8Kvle.js", "/static/js/index-Bp-8Kvle.js", "text/javascript"},
        {"/static/css/index-1.css", "/static/css/index-1.css", "text/css"},
        {"/static/woff2/font-1.woff2", "/static/woff2/font-1.woff2", "application/font-woff"},
        {"/logo.png", "/logo.png", "image/png"},
        {"/logo.svg", "/logo.svg", "image/svg+xml"},
        {"/sprite.svg", "/sprite.svg", "image/svg+xml"},
        {"/index.html.gz", "/index.html.gz", "application/gzip"},
        {"/data.json", "/data.json", "application/json"},
        {"/docs", "/docs/index.html", "text/html"},
        {"/docs/", "/docs/index.html", "text/html"},
        {"/about", "/about.html", "text/html"},
        {"/INDEX.HTML", "/index.html", "text/html"},   // keys are case-sensitive: falls back to the page
        {"/static/js/missing.js", "/index.html", "text/javascript"},  // type follows the requested path
        {"/static/js/a%20b.js", "/static/js/a b.js", "text/javascript"},
        {"/static/js/%C3%A9.js", "/static/js/\xC3\xA9.js", "text/javascript"},
        {"/static/js/%FF.js", "/static/js/\xEF\xBF\xBD.js", "text/javascript"},  // invalid UTF-8 -> U+FFFD
        {"/static//js/./a%20b.js", "/static/js/a b.js", "text/javascript"},
        {"/%zz", "/index.html", "text/html"},
    };
    const FakeSource source = console_table();
    for (const auto& c : cases) {
        const auto served = serve_asset(source, c.path);
        // ASSERT ends the test here on a miss, because the next lines dereference the result.
        ASSERT_TRUE(served.has_value()) << c.path;
        EXPECT_EQ(served->key, c.key) << c.path;
        EXPECT_EQ(served->mime, c.mime) << c.path;
    }
}

TEST(AssetServing, TriesTheCandidatesInOrder) {
    const FakeSource source = console_table();
    ASSERT_TRUE(serve_asset(source, "/login/").has_value());
    // The trailing slash is gone before the first lookup. Comparing the whole list also proves
    // that no key is asked for twice and that the search ends at the page.
    EXPECT_EQ(source.asked, (std::vector<std::string>{"/login", "/login.html", "/login/index.html", "/index.html"}));
}

TEST(AssetServing, PagesGoOutAsUtf8TextAndBinaryAssetsUnchanged) {
    const FakeSource source({{"/index.html", bytes("ok \xFF\xFE end")}, {"/logo.png", bytes(kPng + "\xFF")}});
    // Each invalid byte becomes its own three-byte U+FFFD, so the two bytes here turn into six.
    // The PNG below ends in the same kind of byte and must come back untouched.
    EXPECT_EQ(serve_asset(source, "/")->body, bytes("ok \xEF\xBF\xBD\xEF\xBF\xBD end"));
    EXPECT_EQ(serve_asset(source, "/logo.png")->body, bytes(kPng + "\xFF"));
}

TEST(AssetServing, NothingWhenEvenThePageIsMissing) {
    // Without /index.html there is no last fallback, so an unknown path gives no result, while a
    // key that exists is still served.
    const FakeSource source({{"/app.js", bytes("1")}});
    EXPECT_FALSE(serve_asset(source, "/login").has_value());
    EXPECT_TRUE(serve_asset(source, "/app.js").has_value());
}

TEST(MediaType, SignatureElseExtension) {
    struct Case {
        const char* path;
        std::string content;
        const char* mime;
    };
    // Empty content matches no signature, so those rows test the extension alone. Rows with
    // content show that a known signature beats the extension, as with PNG bytes in a.txt, except
    // for .svg. Extensions are case-sensitive: a.JS gets the text/html default, as an unlisted or
    // missing extension does.
    const Case cases[] = {
        {"a.css", "", "text/css"},           {"a.less", "", "text/css"},
        {"a.sass", "", "text/css"},          {"a.styl", "", "text/css"},
        {"a.csv", "", "text/csv"},           {"a.html", "", "text/html"},
        {"a.ico", "", "image/vnd.microsoft.icon"},
        {"a.js", "", "text/javascript"},     {"a.mjs", "", "text/javascript"},
        {"a.json", "", "application/json"},  {"a.jsonld", "", "application/ld+json"},
        {"a.mp4", "", "video/mp4"},          {"a.bin", "", "application/octet-stream"},
        {"a.rtf", "", "application/rtf"},    {"a.svg", "", "image/svg+xml"},
        {"a.txt", "", "text/plain"},         {"a.wasm", "", "text/html"},
        {"noext", "", "text/html"},          {"a.JS", "", "text/html"},
        {"js", "", "text/javascript"},  // no "." at all: the whole path is the extension
        {"a.txt", kPng, "image/png"},        {"a.js", kGzip, "application/gzip"},
        {"a.woff2", kWoff2, "application/font-woff"},
        {"a.woff", "wOFF", "application/font-woff"},
        {"a", "\xFF\xD8\xFF\xE0", "image/jpeg"},
        {"a", "GIF89a", "image/gif"},
        {"a", std::string("RIFF\0\0\0\0WEBP", 12), "image/webp"},
        {"a", "%PDF-1.7", "application/pdf"},
        {"a.svg", kPng, "image/svg+xml"},
        {"a.html", "<!doctype html>", "text/html"},
        {"a.js", "plain text", "text/javascript"},
    };
    // EXPECT lets the loop go on after a mismatch, and the path in the message tells which row
    // failed.
    for (const auto& c : cases) EXPECT_EQ(media_type(c.path, bytes(c.content)), c.mime) << c.path;
}

TEST(PathText, PercentDecodingAndLossyUtf8) {
    // %2F decodes to a slash like any other byte. %zz has no hex digits and %4 is cut short, so
    // both stay as written.
    EXPECT_EQ(assets::percent_decode("a%20b%2Fc%zz%4"), "a b/c%zz%4");
    // Hex digits are accepted in either case, even mixed within one sequence.
    EXPECT_EQ(assets::percent_decode("%e4%B8%ad"), "\xE4\xB8\xAD");
    const std::string r = "\xEF\xBF\xBD";
    EXPECT_EQ(assets::utf8_lossy("plain"), "plain");
    EXPECT_EQ(assets::utf8_lossy("\xE4\xB8\xAD\xF0\x9F\x98\x80"), "\xE4\xB8\xAD\xF0\x9F\x98\x80");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    EXPECT_EQ(assets::utf8_lossy("a\xFF" "b"), "a" + r + "b");
    EXPECT_EQ(assets::utf8_lossy("\xE4\xB8"), r);              // truncated sequence: one replacement
    EXPECT_EQ(assets::utf8_lossy("\xC0\x80"), r + r);          // overlong
    EXPECT_EQ(assets::utf8_lossy("\xED\xA0\x80"), r + r + r);  // surrogate
    EXPECT_EQ(assets::utf8_lossy("\xF4\x90\x80\x80"), r + r + r + r);  // beyond U+10FFFF
    // The cut-off sequence becomes one replacement, and the x that interrupts it is kept, not
    // swallowed.
    EXPECT_EQ(assets::utf8_lossy("\xE4\xB8x"), r + "x");
}

}  // namespace
}  // namespace platform
