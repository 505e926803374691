// Store files that cannot be used: kept aside, never overwritten or written through; JSON bounds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "runtime/envelope.hpp"
#include "services/store/atomic_file.hpp"
#include "services/store/store_file.hpp"
#include "services/store/store_registry.hpp"
#include "services/store/store_service.hpp"
#include "services_fake_app.hpp"

namespace platform::services {
namespace {

namespace fs = std::filesystem;
using platform::testing::call_service;
using platform::testing::FakeApp;
using platform::testing::TempDir;

// The whole file as raw bytes, NULs included. A path that cannot be opened gives an empty string
// rather than an error, so a missing file shows up as a failed comparison.
std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line of a test can already read the file. An existing file is truncated.
void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Wraps `inner` in `depth` arrays: nested(2) is "[[1]]". Built as text, so depths that a parser
// refuses can be made too.
std::string nested(std::size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// The files beside `store` whose names say they are the kept-aside store.
std::vector<fs::path> kept_aside(const fs::path& store) {
    // Goes through the parent folder, which must exist. The order of the result is unspecified, so
    // callers check the count before using an element.
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(store.parent_path()))
        if (e.path().filename().string().starts_with(store.filename().string() + ".corrupt-")) out.push_back(e.path());
    return out;
}

// Loads "app_data.json" through the service, sets a key and saves, as the sign-in page does.
std::optional<std::string> load_set_save(JsonStoreService& service, FakeApp& app) {
    // The first command that fails ends the sequence and its error text is returned; nullopt means
    // that all three worked. Load comes first because set and save need the rid it answers.
    const auto loaded = call_service(service, app, "plugin:store|load", {{"path", "app_data.json"}});
    if (loaded.error) return loaded.error;
    const Json rid = *loaded.value;
    if (auto set = call_service(service, app, "plugin:store|set", {{"rid", rid}, {"key", "is_login"}, {"value", true}});
        set.error)
        return set.error;
    // Save is explicit, so the file can be checked as soon as this returns, without waiting for a
    // delayed write.
    return call_service(service, app, "plugin:store|save", {{"rid", rid}}).error;
}

TEST(StoreFile, AnUnusableFileIsKeptAsideWithALogLineAndTheStoreStartsEmpty) {
    // The length is given because the first byte is a NUL: built from the plain literal, the
    // string would be empty.
    const std::string garbage("\x00\xff\xfe binary \x01\x02", 14);
    const struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        // False for the FIFO and the folder: a folder has no bytes to read, and opening a FIFO for
        // reading would wait for a writer.
        bool regular;  // the kept file's content can be compared
        std::string content;
    } cases[] = {
        {"binary garbage", [&](const fs::path& p) { write_text(p, garbage); }, true, garbage},
        {"not an object", [](const fs::path& p) { write_text(p, "[1, 2, 3]"); }, true, "[1, 2, 3]"},
        {"cut short", [](const fs::path& p) { write_text(p, R"({"is_login": tr)"); }, true, R"({"is_login": tr)"},
        {"too deep", [](const fs::path& p) { write_text(p, "{\"a\":" + nested(100'000) + "}"); }, true,
         "{\"a\":" + nested(100'000) + "}"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false, ""},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each case gives it an empty data folder, so the count of kept-aside files
        // below starts at zero.
        FakeApp app;
        JsonStoreService service;
        const fs::path file = app.app_data_dir() / "app_data.json";
        // The bad entry has to be in place before the first load, because that is when the store
        // reads its file.
        c.make(file);
        ::testing::internal::CaptureStderr();
        const auto error = load_set_save(service, app);
        const std::string log = ::testing::internal::GetCapturedStderr();
        ASSERT_FALSE(error) << *error;
        const auto aside = kept_aside(file);
        ASSERT_EQ(aside.size(), 1u);
        // The log must give the exact name of the kept file, since that name is how a user finds
        // the old data again.
        EXPECT_NE(log.find("kept as " + aside[0].filename().string()), std::string::npos) << log;
        if (c.regular) {
            EXPECT_EQ(read_all(aside[0]), c.content);
        }
        // After the save the original name holds a new plain file, also where a FIFO or a folder
        // stood before.
        EXPECT_TRUE(fs::is_regular_file(file));
        // A braced list whose elements are all pairs starting with a string becomes a JSON object.
        // The extra parentheses keep the macro from splitting the list at its commas.
        EXPECT_EQ(Json::parse(read_all(file)), (Json{{"is_login", true}}));
    }
}

TEST(StoreFile, ASymlinkIsNeitherReadThroughNorWrittenThrough) {
    FakeApp app;
    JsonStoreService service;
    TempDir elsewhere;
    // The target lies in a second temporary folder and holds valid JSON, so a load that followed
    // the link would succeed and show "from elsewhere".
    const fs::path target = elsewhere.path() / "secret.json";
    write_text(target, R"({"is_login": "from elsewhere"})");
    const fs::path file = app.app_data_dir() / "app_data.json";
    fs::create_symlink(target, file);

    ::testing::internal::CaptureStderr();
    const auto loaded = call_service(service, app, "plugin:store|load", {{"path", "app_data.json"}});
    ::testing::internal::GetCapturedStderr();
    const auto got = call_service(service, app, "plugin:store|get", {{"rid", *loaded.value}, {"key", "is_login"}});
    // Get answers [value, exists]; null with false means the key was not taken from the link's
    // target.
    EXPECT_EQ(*got.value, (Json{nullptr, false}));
    ASSERT_FALSE(load_set_save(service, app));
    EXPECT_EQ(read_all(target), R"({"is_login": "from elsewhere"})");
    const auto aside = kept_aside(file);
    // One entry although the path was loaded twice: the link was moved aside by the first load,
    // and the second found nothing more to move.
    ASSERT_EQ(aside.size(), 1u);
    // The link itself was renamed, not a copy of what it points to.
    EXPECT_TRUE(fs::is_symlink(aside[0]));
    EXPECT_FALSE(fs::is_symlink(file));
}

TEST(StoreFile, AFileThatTurnsIntoALinkOrAFifoAfterLoadingIsNotWrittenOver) {
    TempDir dir;
    const fs::path file = dir.path() / "app_data.json";
    const fs::path target = dir.path() / "other.json";
    write_text(target, "{}");
    fs::create_symlink(target, file);
    // Calls the writer directly, with no load before it that would move the link aside, so the
    // writer's own check of the path is what refuses.
    const auto linked = write_file_atomically(file, R"({"a":1})");
    ASSERT_FALSE(linked);
    EXPECT_NE(linked.error().message.find("not a regular file"), std::string::npos) << linked.error().message;
    EXPECT_EQ(read_all(target), "{}");
    EXPECT_TRUE(fs::is_symlink(file));
}

TEST(StoreFile, ALargeFileIsKeptAsideUnread) {
    TempDir dir;
    const fs::path file = dir.path() / "app_data.json";
    // The padding alone is 2000 bytes, twice the bound passed below. The JSON is valid, so size is
    // the only reason to set it aside.
    write_text(file, R"({"is_login": true, "pad": ")" + std::string(2000, 'x') + "\"}");
    ::testing::internal::CaptureStderr();
    const StoreFile read = read_store_file(file, 1000);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read.data, Json::object());
    EXPECT_FALSE(read.blocked);
    EXPECT_EQ(kept_aside(file).size(), 1u);
    EXPECT_NE(log.find("larger than 1000 bytes"), std::string::npos) << log;
    // Within the bound it is read as usual.
    write_text(file, R"({"is_login": true})");
    // The name was free again after the first file was moved, so this read sees only the small new
    // file.
    EXPECT_EQ(read_store_file(file, 1000).data, (Json{{"is_login", true}}));
}

TEST(StoreFile, NamesOfStaleTemporariesThatDoNotParseAreLeftAlone) {
    TempDir dir;
    const fs::path file = dir.path() / "app_data.json";
    // Each breaks the process id in the name differently: a number too large for 64 bits, a letter
    // after the digit, no digits before the second dash, and 2147483648, one more than a signed
    // 32-bit id can hold.
    const std::vector<std::string> odd = {".app_data.json.tmp-99999999999999999999-1", ".app_data.json.tmp-1x-1",
                                          ".app_data.json.tmp--1", ".app_data.json.tmp-2147483648-1"};
    for (const auto& name : odd) write_text(dir.path() / name, "x");
    // A real leftover of a writer that is gone (no process has id 2^22 + 1 on a default system).
    write_text(dir.path() / ".app_data.json.tmp-4194305-0", "x");
    remove_stale_temporaries(file);
    for (const auto& name : odd) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
    EXPECT_FALSE(fs::exists(dir.path() / ".app_data.json.tmp-4194305-0"));
}

// Stores hold sign-in state: only the user reads them, also where an older version wrote 0644.
TEST(StoreFile, StoresAndTheirNewFoldersAreTheUsersAlone) {
    TempDir dir;
    // Neither "new" nor "sub" exists yet, so the write has to create both, and their modes are
    // checked below.
    const auto file = dir.path() / "new/sub/app_data.json";
    const auto old = dir.path() / "old.json";
    write_text(old, "{}");
    ::chmod(old.c_str(), 0644);
    for (const auto& path : {file, old}) {
        ASSERT_TRUE(write_file_atomically(path, "{\"is_login\":true}\n")) << path;
        // The mask 07777 also covers the setuid, setgid and sticky bits, so the mode must be
        // exactly 0600 with nothing added.
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << path;
    }
    for (const auto& folder : {dir.path() / "new", dir.path() / "new/sub"}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
    }
}

TEST(StoreFile, SavingDeepValuesCostsNoIndentationPerLevel) {
    TempDir dir;
    const fs::path file = dir.path() / "app_data.json";
    // Compact text takes 40,000 bytes for the leaf, 1,000 for the brackets and a few for quotes
    // and key, which fits under 42,000. Even one space per level would add 1 + 2 + ... + 500 =
    // 125,250 bytes on the opening side alone.
    const std::string leaf(40'000, 'v');
    JsonStore store(file, Json::object(), SaveRunner{}, std::nullopt);
    // 500 arrays plus the store's own object make 501 levels, within the limit of 512, so the file
    // can be read back below.
    store.set("deep", Json::parse(nested(500, "\"" + leaf + "\"")));
    ASSERT_TRUE(store.save());
    EXPECT_LT(fs::file_size(file), 42'000u);
    EXPECT_EQ(read_store_file(file).data["deep"], Json::parse(nested(500, "\"" + leaf + "\"")));
}

TEST(StoreFile, StorePathsStayOutOfTheWebViewsDataFolder) {
    const fs::path base = "/data/app";
    for (const char* refused : {"webview/x.json", "./webview/Local Storage/x", "webview", "a/../webview/x"}) {
        EXPECT_FALSE(resolve_store_path(base, refused)) << refused;
    }
    // Only the top-level folder with exactly that name is reserved: a longer name that starts the
    // same way, or the same name further down, is allowed.
    for (const char* allowed : {"app_data.json", "webviews.json", "sub/webview/x.json"})
        EXPECT_TRUE(resolve_store_path(base, allowed)) << allowed;
}

// The sv literals keep their full length: "app_data.json\0x"sv has 15 characters, while a plain C
// string would end after 13 and look like a valid name.
TEST(StorePath, NamesThatAreNoFileOfTheirOwnAreRefused) {
    const fs::path base = "/data/app";
    using namespace std::string_view_literals;
    // A NUL ends the name the system sees: "app_data.json\0x" would be a second store of app_data.json.
    for (const auto refused : {"app_data.json\0x"sv, "x\0/../../e.json"sv, "."sv, "sub/."sv, "./"sv, ""sv})
        EXPECT_FALSE(resolve_store_path(base, refused)) << refused;
    EXPECT_EQ(resolve_store_path(base, "./a.json").value(), fs::path("/data/app/a.json"));
}

TEST(JsonDepth, TheChannelRefusesJsonDeeperThanTheLimit) {
    const auto envelope = [](std::size_t depth) {
        return R"({"cmd":"plugin:store|set","args":{"value":)" + nested(depth) + "}}";
    };
    // 510 arrays inside the two outer objects make 512 levels, exactly the limit, which must still
    // pass.
    EXPECT_TRUE(runtime::parse_request(envelope(kMaxJsonDepth - 2)));  // the envelope and args are two levels
    const auto deep = runtime::parse_request(envelope(100'000));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().message, "malformed command message: JSON nested deeper than 512 levels");
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(runtime::parse_request(R"({"cmd":"x","args":{"t":")" + std::string(2000, '[') + "\"}}"));
    // The escaped quote does not end the string, so its three brackets do not count. What remains
    // is array, object, array: 3.
    EXPECT_EQ(json_depth(R"(["\"[[[", {"a": [1]}])"), 3u);
}

}  // namespace
}  // namespace platform::services
