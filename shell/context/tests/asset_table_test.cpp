/*
 * Tests the asset table in two settings: small tables made in memory with the build tool's own
 * functions, and the table compiled into this build. SmallTable compresses the sample files,
 * computes the perfect hash and places the entries by slot, and its table() hands the result to
 * AssetTable. The tests then check lookup, slot order, page hashes and damaged streams. Entries
 * point into the SmallTable's buffers, so it has to outlive the table, and reseat must follow a
 * change to the stored bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "asset_table.hpp"
#include "embed_assets/assets.hpp"
#include "embed_assets/map_builder.hpp"

namespace zorvik {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Text with some repetition and some noise, so the stream is several 4 KiB pieces in and out.
Bytes sample_content(std::size_t n, unsigned seed) {
    Bytes out(n);
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        // Every seventh byte is noise, taken from the top of the generator's word because the low
        // bits of such a generator repeat quickly. The rest are letters that change every 13
        // bytes, which keeps the text compressible. Unsigned arithmetic wraps, so a given seed
        // produces the same content everywhere.
        out[i] = (i % 7 == 0) ? static_cast<std::uint8_t>(x >> 24) : static_cast<std::uint8_t>('a' + (i / 13) % 26);
    }
    return out;
}

// A small table built the way the build tool builds one, held in memory.
class SmallTable {
public:
    explicit SmallTable(std::map<std::string, Bytes> files,
                        std::map<std::string, std::vector<std::string>> per_page = {})
        : files_(std::move(files)) {
        for (const auto& [key, content] : files_) {
            keys_.push_back(key);
            stored_.push_back(embed::compress_asset(content));
        }
        const auto hash = embed::build_perfect_hash(keys_);
        pairs_ = hash.pairs;
        hash_key_ = hash.hash_key;
        entries_.resize(keys_.size());
        // keys_ and stored_ run in the map's sorted order, while entries_ must follow the hash:
        // key i goes to slot_of[i]. The vectors are complete by now, because growing them later
        // could invalidate what the entries refer to.
        for (std::size_t i = 0; i < keys_.size(); ++i) entries_[hash.slot_of[i]] = {keys_[i], stored_[i]};

        script_texts_ = {"'sha256-one'", "'sha256-two'"};
        for (const auto& t : script_texts_) scripts_.push_back({platform::SourceHash::Kind::Script, t});
        for (const auto& [page, texts] : per_page) {
            page_keys_.push_back(page);
            auto& list = page_lists_.emplace_back();
            for (const auto& t : texts) list.push_back({platform::SourceHash::Kind::Style, t});
        }
        // Also runs with no pages at all, which gives the empty page map that one of the tests
        // needs.
        const auto page_hash = embed::build_perfect_hash(page_keys_);
        page_pairs_ = page_hash.pairs;
        page_entries_.resize(page_keys_.size());
        for (std::size_t i = 0; i < page_keys_.size(); ++i)
            page_entries_[page_hash.slot_of[i]] = {page_keys_[i], page_lists_[i]};
        page_hash_key_ = page_hash.hash_key;
    }

    AssetTable table() const {
        return AssetTable({hash_key_, pairs_, entries_}, scripts_, {page_hash_key_, page_pairs_, page_entries_});
    }
    const std::map<std::string, Bytes>& files() const { return files_; }
    std::vector<Bytes>& stored() { return stored_; }
    void reseat() {  // after editing stored(), point the entries at the new bytes
        // An entry's span keeps its old length when the vector behind it shrinks, so without this
        // a truncated stream would still be read in full. Entries are matched by key because slot
        // order differs from key order.
        for (auto& e : entries_)
            for (std::size_t i = 0; i < keys_.size(); ++i)
                if (e.key == keys_[i]) e.value = stored_[i];
    }
    // An unknown key gives keys_.size(), which is no valid index into stored(); callers pass only
    // keys they have put in.
    std::size_t index_of(const std::string& key) const {
        return static_cast<std::size_t>(std::find(keys_.begin(), keys_.end(), key) - keys_.begin());
    }

private:
    std::map<std::string, Bytes> files_;
    std::vector<std::string> keys_;
    std::vector<Bytes> stored_;
    std::uint64_t hash_key_ = 0;
    std::vector<DisplacementPair> pairs_;
    std::vector<PathMapEntry<std::span<const std::uint8_t>>> entries_;
    std::vector<std::string> script_texts_;
    std::vector<platform::SourceHash> scripts_;
    std::vector<std::string> page_keys_;
    std::vector<std::vector<platform::SourceHash>> page_lists_;
    std::uint64_t page_hash_key_ = 0;
    std::vector<DisplacementPair> page_pairs_;
    std::vector<PathMapEntry<std::span<const platform::SourceHash>>> page_entries_;
};

// The sizes are chosen for the decoder: no content, a few bytes, and content that spans several
// pieces. The empty file must be found with an empty value, which is different from not being
// found.
std::map<std::string, Bytes> sample_files() {
    return {{"/index.html", bytes_of("<!doctype html><title>Zorvik</title>")},
            {"/static/js/index-Bp-8Kvle.js", sample_content(50000, 1)},
            {"/empty.txt", {}},
            {"/logo.svg", bytes_of("<svg/>")},
            {"/big.css", Bytes(300000, 'x')}};  // output far larger than the stored stream
}

TEST(AssetTable, LookupDecompressesEveryEntryAndIsCaseSensitive) {
    SmallTable t(sample_files());
    const AssetTable table = t.table();
    for (const auto& [key, content] : t.files()) {
        const auto got = table.lookup(key);
        ASSERT_TRUE(got.has_value()) << key;
        EXPECT_EQ(*got, content) << key;
    }
    // The hash yields a slot for keys outside the table too, so a lookup has to compare the key
    // itself. These differ from a stored key by case, by a missing last letter and by a missing
    // leading slash; the last one is simply not there.
    EXPECT_FALSE(table.lookup("/INDEX.HTML").has_value());
    EXPECT_FALSE(table.lookup("/index.htm").has_value());
    EXPECT_FALSE(table.lookup("index.html").has_value());
    EXPECT_FALSE(table.lookup("/login").has_value());
}

TEST(AssetTable, EntriesAreTheStoredStreamsInSlotOrderWithoutCopies) {
    SmallTable t(sample_files());
    const AssetTable table = t.table();
    const auto entries = table.entries();
    ASSERT_EQ(entries.size(), t.files().size());
    for (std::size_t slot = 0; slot < entries.size(); ++slot) {
        const auto& e = entries[slot];
        // Compares addresses, not contents, since a copy would have equal bytes.
        EXPECT_EQ(e.stored.data(), table.map().entries[slot].value.data()) << "not a view of the stored bytes";
        // Recomputing the slot from the key proves that the position in the list is the one a
        // lookup would go to.
        EXPECT_EQ(path_map_slot(table.map().hash_key, table.map().pairs, entries.size(), e.key), slot);
        const auto original = t.files().at(std::string(e.key));
        EXPECT_EQ(decompress_stream(e.stored), original);
        // Tiny files are left out because a stream's framing can outweigh what compression saves.
        // Of the samples, only the script and the style sheet are long enough.
        if (original.size() > 100) {
            EXPECT_LT(e.stored.size(), original.size()) << "stored bytes are compressed";
        }
    }
}

// The order matters as well as the content: the shared script hashes come first and the page's own
// follow. An unknown page and an empty name are no error and get the script hashes alone.
TEST(AssetTable, PageHashesAreTheScriptHashesThenThePagesOwn) {
    SmallTable t(sample_files(), {{"/index.html", {"'sha256-page'"}}});
    const AssetTable table = t.table();
    auto texts = [](const std::vector<platform::SourceHash>& hs) {
        std::vector<std::string> out;
        for (const auto& h : hs) out.emplace_back(h.text);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(texts(table.page_hashes("/index.html")), (V{"'sha256-one'", "'sha256-two'", "'sha256-page'"}));
    EXPECT_EQ(texts(table.page_hashes("/other.html")), (V{"'sha256-one'", "'sha256-two'"}));
    EXPECT_EQ(texts(table.page_hashes("")), (V{"'sha256-one'", "'sha256-two'"}));

    SmallTable no_pages(sample_files());
    EXPECT_EQ(texts(no_pages.table().page_hashes("/index.html")), (V{"'sha256-one'", "'sha256-two'"}));
}

// Damages four of the five streams in different ways and expects each to be reported as absent,
// with no partial content. The fifth stays intact to show that damage in one entry does not affect
// another.
TEST(AssetTable, CorruptOrTruncatedStreamIsAbsent) {
    SmallTable t(sample_files());
    const std::size_t js = t.index_of("/static/js/index-Bp-8Kvle.js");
    const std::size_t html = t.index_of("/index.html");
    const std::size_t css = t.index_of("/big.css");
    const std::size_t empty = t.index_of("/empty.txt");
    const Bytes intact_js = t.stored()[js];
    t.stored()[js].resize(intact_js.size() / 2);           // ends early, across piece boundaries
    for (auto& b : t.stored()[html]) b ^= 0x5a;            // garbage
    t.stored()[css].resize(t.stored()[css].size() - 1);    // last byte missing
    // Even an empty file is stored as a non-empty stream, so zero stored bytes count as damage and
    // must not pass for empty content.
    t.stored()[empty].clear();                             // no stream at all
    t.reseat();
    const AssetTable table = t.table();
    EXPECT_FALSE(table.lookup("/static/js/index-Bp-8Kvle.js").has_value());
    EXPECT_FALSE(table.lookup("/index.html").has_value());
    EXPECT_FALSE(table.lookup("/big.css").has_value());
    EXPECT_FALSE(table.lookup("/empty.txt").has_value());
    EXPECT_TRUE(table.lookup("/logo.svg").has_value()) << "other entries still decode";
}

// The table compiled into this build, checked against the directory it was made from.
TEST(EmbeddedTable, HoldsEveryFileOfTheFrontendDirectory) {
    // Going through the directory finds missing or changed files; comparing the counts afterwards
    // also finds entries that have no file.
    const auto table = AssetTable::embedded();
    const std::filesystem::path dist = ZORVIK_DIST_DIR;
    std::size_t files = 0, scripts = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dist)) {
        if (!e.is_regular_file()) continue;
        ++files;
        // generic_string writes forward slashes on Windows too, as the table's keys do.
        const std::string key = "/" + std::filesystem::relative(e.path(), dist).generic_string();
        if (key.ends_with(".js")) ++scripts;
        const auto got = table->lookup(key);
        ASSERT_TRUE(got.has_value()) << key;
        EXPECT_EQ(*got, embed::read_file(e.path())) << key;
    }
    EXPECT_EQ(table->entries().size(), files);
    // One displacement pair serves up to five keys, rounded up: 10 files give 14 / 5 = 2 pairs and
    // 11 files give 15 / 5 = 3.
    EXPECT_EQ(table->map().pairs.size(), (files + 4) / 5);
    const auto hashes = table->page_hashes("/index.html");
    // One hash for each .js file and none beyond them, so the page adds no hashes of its own in
    // this build.
    EXPECT_EQ(hashes.size(), scripts);
    for (const auto& h : hashes) {
        EXPECT_EQ(h.kind, platform::SourceHash::Kind::Script);
        // A SHA-256 digest is 32 bytes, or 44 characters in Base64. With "sha256-" (7) and the two
        // quotes, that makes 53.
        EXPECT_EQ(h.text.size(), 53u);
    }
    EXPECT_EQ(table->page_hashes("/not-a-page").size(), scripts);
    EXPECT_TRUE(table->lookup("/index.html").has_value());
    EXPECT_FALSE(table->lookup("/INDEX.HTML").has_value());
}

}  // namespace
}  // namespace zorvik
