#pragma once
// Finds a hash key and displacement pairs that send every key to a slot of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "pathmap/path_map.hpp"

namespace zorvik::embed {

struct PerfectHash {
    std::uint64_t hash_key = 0;
    std::vector<DisplacementPair> pairs;  // ceil(n / 5) of them; none for an empty key set
    std::vector<std::size_t> slot_of;     // slot_of[i] is the slot of keys[i]
};

// Deterministic for the same keys. Keys must be distinct.
PerfectHash build_perfect_hash(const std::vector<std::string>& keys);

}  // namespace zorvik::embed
