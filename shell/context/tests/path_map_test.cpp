/*
 * Tests a perfect-hash string map from both ends. embed::build_perfect_hash picks a hash key, a
 * pair table and a slot for each string, and PathMap must find the same slots again from that key
 * and those pairs. BuiltMap joins the two by storing the entries in slot order. SipHash is checked
 * separately against fixed numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "embed_assets/map_builder.hpp"
#include "pathmap/path_map.hpp"
#include "pathmap/siphash.hpp"

namespace zorvik {
namespace {

TEST(SipHash, MatchesReferenceValues) {
    // Published SipHash-2-4 values for key 00..0f and message 00..(n-1).
    const std::uint64_t k0 = 0x0706050403020100ULL, k1 = 0x0f0e0d0c0b0a0908ULL;
    // The key bytes 00 to 0f are read as two little-endian words, so byte 07 is the top byte of
    // k0. The last two arguments are the round counts.
    std::string msg;
    EXPECT_EQ(siphash64(k0, k1, msg, 2, 4), 0x726fdb47dd0e0e31ULL);
    // Fifteen bytes make one full 8-byte block and a 7-byte tail.
    for (int i = 0; i < 15; ++i) msg.push_back(static_cast<char>(i));
    EXPECT_EQ(siphash64(k0, k1, msg, 2, 4), 0xa129ca6149be45e5ULL);
    const Hash128 wide = siphash128(k0, k1, "", 2, 4);
    EXPECT_EQ(wide.h1, 0xe6a825ba047f81a3ULL);
    EXPECT_EQ(wide.h2, 0x930255c71472f66dULL);

    // SipHash-1-3 with zero keys, as a widely deployed string hash computes it.
    EXPECT_EQ(siphash64(0, 0, "a", 1, 3), 0x407448d2b89b1813ULL);
    // The lengths 1, 8, 16 and 11 cover a lone tail, one and two full blocks, and a block followed
    // by a tail.
    EXPECT_EQ(siphash64(0, 0, "abcdefgh", 1, 3), 0x3f7b849c0b8e35eaULL);
    EXPECT_EQ(siphash64(0, 0, "abcdefghijklmnop", 1, 3), 0x94f60d3d29e6a312ULL);
    EXPECT_EQ(siphash64(0, 0, "hello world", 1, 3), 0xb1b1f2e707e4ac8aULL);
}

// Returns n distinct keys, always the same for a given n. The size is checked before each extra
// push, and the final resize trims the four fixed names when n is smaller, so n = 1 gives just
// "/index.html".
std::vector<std::string> fixture_keys(std::size_t n) {
    std::vector<std::string> keys = {"/index.html", "/index.html.gz", "/logo.png", "/logo.svg"};
    for (std::size_t i = 0; keys.size() < n; ++i) {
        keys.push_back("/static/js/chunk-" + std::to_string(i) + ".js");
        if (keys.size() < n) keys.push_back("/static/js/chunk-" + std::to_string(i) + ".js.gz");
        if (keys.size() < n && i % 3 == 0) keys.push_back("/static/css/style-" + std::to_string(i) + ".css");
    }
    keys.resize(n);
    return keys;
}

// Keeps the hash tables and entries together. The tests hold this object and the key list alive
// for as long as they use the map.
struct BuiltMap {
    embed::PerfectHash hash;
    std::vector<PathMapEntry<int>> entries;
    PathMap<int> map() const { return {hash.hash_key, hash.pairs, entries}; }
};

// Places key i in the slot the builder chose and stores i as its value, so a lookup can be traced
// back to the original key.
BuiltMap build(const std::vector<std::string>& keys) {
    BuiltMap b{embed::build_perfect_hash(keys), std::vector<PathMapEntry<int>>(keys.size())};
    for (std::size_t i = 0; i < keys.size(); ++i) b.entries[b.hash.slot_of[i]] = {keys[i], static_cast<int>(i)};
    return b;
}

TEST(PathMap, EveryKeyLandsOnItsOwnEntry) {
    for (const std::size_t n : {1u, 2u, 5u, 6u, 37u, 379u}) {
        const auto keys = fixture_keys(n);
        const BuiltMap b = build(keys);
        // One pair per five keys, rounded up: 5 keys need 1 pair, 6 need 2 and 379 need 76.
        ASSERT_EQ(b.hash.pairs.size(), (n + 4) / 5) << n;
        std::set<std::size_t> slots(b.hash.slot_of.begin(), b.hash.slot_of.end());
        EXPECT_EQ(slots.size(), n) << "slots must be distinct";
        const auto map = b.map();
        for (std::size_t i = 0; i < n; ++i) {
            const auto* e = map.find(keys[i]);
            ASSERT_NE(e, nullptr) << keys[i];
            EXPECT_EQ(e->value, static_cast<int>(i));
            // The slot computed at lookup must be the builder's own, using the same key, pairs and
            // table size.
            EXPECT_EQ(path_map_slot(map.hash_key, map.pairs, n, keys[i]), b.hash.slot_of[i]);
        }
    }
}

TEST(PathMap, AbsentKeysOnOccupiedSlotsAreReportedAbsent) {
    const auto keys = fixture_keys(379);
    const BuiltMap b = build(keys);
    const auto map = b.map();
    // Every slot of a minimal perfect hash is occupied, so each of these lands on some entry; the
    // comparison must reject them. Include near misses: other case, same length, prefixes.
    const std::vector<std::string> absent = {"/INDEX.HTML", "/index.htm", "/index.html/", "/login", "/login.html",
                                             "/login/index.html", "index.html", "/", "", "/static/js/chunk-0.JS",
                                             "/static/js/chunk-9999.js", "/logo.svh"};
    std::size_t same_length_hits = 0;
    for (const auto& key : absent) {
        const auto slot = path_map_slot(map.hash_key, map.pairs, map.entries.size(), key);
        ASSERT_TRUE(slot.has_value());
        EXPECT_FALSE(map.entries[*slot].key.empty());
        // Counts misses that a length comparison alone would not catch; the search below continues
        // from this count.
        if (map.entries[*slot].key.size() == key.size()) ++same_length_hits;
        EXPECT_EQ(map.find(key), nullptr) << key;
    }
    // Search for absent keys whose slot holds a key of the very same length, so the byte comparison
    // (not the length check) has to tell them apart.
    for (int i = 0; same_length_hits < 5 && i < 100000; ++i) {
        // ".jx" is as long as ".js" but no fixture key ends in it, so each candidate is absent
        // while its length can still match a stored key.
        std::string key = "/static/js/chunk-" + std::to_string(i) + ".jx";
        const auto slot = *path_map_slot(map.hash_key, map.pairs, map.entries.size(), key);
        if (map.entries[slot].key.size() != key.size()) continue;
        ++same_length_hits;
        EXPECT_EQ(map.find(key), nullptr) << key;
    }
    // Fails if the search ran out of candidates, since the byte comparison would then have been
    // tested too little.
    EXPECT_GE(same_length_hits, 5u);
}

TEST(PathMap, EmptyMapHasNoPairsAndFindsNothing) {
    // No keys means (0 + 4) / 5 = 0 pairs, so a lookup must report absence without reading a pair
    // or an entry.
    const BuiltMap b = build({});
    EXPECT_TRUE(b.hash.pairs.empty());
    EXPECT_EQ(b.map().find("/index.html"), nullptr);
    EXPECT_EQ(b.map().find(""), nullptr);
}

TEST(PathMap, BuildIsDeterministicAndRejectsDuplicates) {
    const auto keys = fixture_keys(100);
    const auto a = embed::build_perfect_hash(keys);
    const auto b = embed::build_perfect_hash(keys);
    EXPECT_EQ(a.hash_key, b.hash_key);
    EXPECT_EQ(a.slot_of, b.slot_of);
    // Equal strings hash alike under every key, so no choice of key could give them separate
    // slots; the builder must throw.
    EXPECT_THROW(embed::build_perfect_hash({"/a", "/b", "/a"}), std::invalid_argument);
}

}  // namespace
}  // namespace zorvik
