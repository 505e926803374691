#pragma once
// A perfect-hash map from text keys to values, laid out as static data: one keyed hash picks a
// displacement pair, the pair picks the slot, one comparison confirms the key. No probing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zorvik {

struct DisplacementPair {
    std::uint32_t d1 = 0;
    std::uint32_t d2 = 0;
};

template <typename V>
struct PathMapEntry {
    std::string_view key;
    V value;
};

// The slot a key hashes to in a map of `entry_count` entries; nothing when the map has no pairs
// or no entries. The key may still be absent: the caller compares the slot's key.
std::optional<std::size_t> path_map_slot(std::uint64_t hash_key, std::span<const DisplacementPair> pairs,
                                         std::size_t entry_count, std::string_view key) noexcept;

template <typename V>
struct PathMap {
    std::uint64_t hash_key = 0;
    std::span<const DisplacementPair> pairs;
    std::span<const PathMapEntry<V>> entries;

    const PathMapEntry<V>* find(std::string_view key) const noexcept {
        const auto slot = path_map_slot(hash_key, pairs, entries.size(), key);
        if (!slot) return nullptr;
        const PathMapEntry<V>& e = entries[*slot];
        return e.key == key ? &e : nullptr;
    }
};

}  // namespace zorvik
