/*
 * Tests asset embedding at two levels: the embed:: functions called directly, and the finished
 * tool run as a separate process whose exit status and generated source are examined. The fixture
 * builds a small dist tree in a temporary directory before each test and deletes it afterwards.
 * Tests put their outputs and broken icons beside dist, not inside it, so these never become
 * assets.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "asset_table.hpp"
#include "embed_assets/assets.hpp"

namespace zorvik {
namespace {

namespace fs = std::filesystem;

class EmbedToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Tests within one
        // process reuse the path, and the removal clears whatever an interrupted run left behind.
        dir_ = fs::temp_directory_path() / ("zorvik-embed-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        write("dist/index.html", "<!doctype html><script type=module src=/static/js/b.js></script>");
        write("dist/static/js/b.js", "console.log('b')");
        write("dist/static/js/a.js", "");
        // The explicit length keeps the final zero byte; built from the literal alone, the string
        // would stop there and hold three bytes.
        write("dist/static/js/a.js.gz", std::string("\x1f\x8b\x08\x00", 4));
        write("dist/static/css/c.css", "body{}");
        write("dist/Z.txt", "capital first in byte order");
        // An empty directory must produce no key; the expected list has only the six files.
        fs::create_directories(dir_ / "dist/empty-dir");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Parent directories come first because ofstream does not create them. The temporary stream
    // closes at the end of its statement, so the content is written before the next step reads it.
    void write(const std::string& rel, const std::string& content) {
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel, std::ios::binary) << content;
    }
    std::string read(const fs::path& p) {
        const auto b = embed::read_file(p);
        return {b.begin(), b.end()};
    }
    // The tool takes the asset directory, the icon and the output path, in that order. Quotes keep
    // a path with spaces together as one argument, and a zero return means success.
    int run_tool(const fs::path& out) {
        const std::string cmd = std::string("'") + ZORVIK_EMBED_TOOL + "' '" + (dir_ / "dist").string() + "' '" +
                                kIcon + "' '" + out.string() + "' >/dev/null 2>&1";
        return std::system(cmd.c_str());
    }

    fs::path dir_;
    const std::string kIcon = std::string(TEST_SOURCE_DIR) + "/../icons/icon.ico";
};

TEST_F(EmbedToolTest, CollectsEveryRegularFileInByteOrderWithScriptHashes) {
    const auto c = embed::collect_assets(dir_ / "dist");
    std::vector<std::string> keys;
    for (const auto& a : c.assets) keys.push_back(a.key);
    // "Z" (0x5A) sorts before "i" (0x69) in byte order, and "/static/js/a.js" comes before
    // "/static/js/a.js.gz" because it is a prefix of it.
    EXPECT_EQ(keys, (std::vector<std::string>{"/Z.txt", "/index.html", "/static/css/c.css", "/static/js/a.js",
                                              "/static/js/a.js.gz", "/static/js/b.js"}));
    for (const auto& a : c.assets) {
        // Dropping the leading slash matters: joining an absolute path with / would discard the
        // dist directory on the left.
        const auto original = embed::read_file(dir_ / "dist" / a.key.substr(1));
        EXPECT_EQ(decompress_stream(a.stored), original) << a.key;
        // Stream header: WBITS in the first bits, 1 then 5 (22 - 17), least significant first.
        ASSERT_FALSE(a.stored.empty());
        EXPECT_EQ(a.stored[0] & 0x0F, 0x0B) << a.key << " is not a 22-bit-window stream";
    }
    // Walk order: a.js (empty) then b.js; the .gz twin is not a script.
    ASSERT_EQ(c.script_hashes.size(), 2u);
    // This is the SHA-256 of empty input, as a.js has no bytes.
    EXPECT_EQ(c.script_hashes[0], "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
    // 32 hash bytes make 44 base64 characters; with "sha256-" (7) and two quotes that is 53.
    EXPECT_EQ(c.script_hashes[1].size(), 53u);
    EXPECT_EQ(c.script_hashes[1], embed::script_hash({'c', 'o', 'n', 's', 'o', 'l', 'e', '.', 'l', 'o', 'g', '(', '\'',
                                                      'b', '\'', ')'}));
}

TEST_F(EmbedToolTest, ToolWritesDeterministicSourceAndFailsOnBadInput) {
    // The two runs differ only in the output name, so equal text also shows that the output path
    // does not leak into the source.
    ASSERT_EQ(run_tool(dir_ / "one.cpp"), 0);
    ASSERT_EQ(run_tool(dir_ / "two.cpp"), 0);
    const std::string one = read(dir_ / "one.cpp");
    EXPECT_EQ(one, read(dir_ / "two.cpp"));
    for (const char* key : {"/index.html", "/static/js/b.js", "/static/js/a.js.gz", "/Z.txt"})
        EXPECT_NE(one.find(std::string(key)), std::string::npos) << key;  // keys are printable in the key blob
    EXPECT_NE(one.find("kEntries[6]"), std::string::npos);
    EXPECT_NE(one.find("{kPairs, 2}"), std::string::npos);  // ceil(6 / 5)
    EXPECT_NE(one.find("kPageHashMap{0ull, {}, {}}"), std::string::npos);
    EXPECT_NE(one.find("'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='"), std::string::npos);

    write("not.ico", "plain text");
    const std::string bad_icon = std::string("'") + ZORVIK_EMBED_TOOL + "' '" + (dir_ / "dist").string() + "' '" +
                                 (dir_ / "not.ico").string() + "' '" + (dir_ / "three.cpp").string() + "' 2>/dev/null";
    EXPECT_NE(std::system(bad_icon.c_str()), 0);
    // A failed run must leave no output file that a later build step could pick up.
    EXPECT_FALSE(fs::exists(dir_ / "three.cpp"));
    const std::string no_dir = std::string("'") + ZORVIK_EMBED_TOOL + "' /nonexistent/dist '" + kIcon + "' '" +
                               (dir_ / "four.cpp").string() + "' 2>/dev/null";
    EXPECT_NE(std::system(no_dir.c_str()), 0);
}

TEST_F(EmbedToolTest, DefaultWindowIconIsTheFirstIcoImageAsRgba) {
    const auto rgba = embed::decode_first_icon(kIcon);
    ASSERT_EQ(rgba.size(), 4096u);
    // Rows are 32 pixels of 4 bytes, so px(2, 16) starts at byte (16 * 32 + 2) * 4 = 2056.
    auto px = [&](int x, int y) { return &rgba[(y * 32 + x) * 4]; };
    EXPECT_EQ(px(0, 0)[3], 0) << "rounded corner is transparent";
    EXPECT_EQ(px(2, 16)[3], 255);
    EXPECT_EQ(px(2, 16)[0], 0x41);  // the mark's blue, not premultiplied
    EXPECT_EQ(px(2, 16)[1], 0x65);
    EXPECT_EQ(px(2, 16)[2], 0xD7);
    EXPECT_EQ(px(16, 10)[0], 0xFF) << "the Z's top bar is white";

    write("not.ico", "plain text");
    EXPECT_THROW(embed::decode_first_icon(dir_ / "not.ico"), std::runtime_error);
    // A 1x1 icon entry whose image is a BMP, not a PNG.
    std::string bmp_ico("\0\0\1\0\1\0\1\1\0\0\1\0\x20\0\x08\0\0\0\x16\0\0\0BMxxxxxx", 30);
    // The explicit length of 30 keeps the embedded zeros: 6 header bytes, a 16-byte entry and 8
    // image bytes. The image offset 0x16 is 22, just past the entry, so the image itself has to be
    // the reason for the refusal.
    write("bmp.ico", bmp_ico);
    EXPECT_THROW(embed::decode_first_icon(dir_ / "bmp.ico"), std::runtime_error);
}

}  // namespace
}  // namespace zorvik
