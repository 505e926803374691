/*
 * Computes the slot for a key at run time, using the same hash split and formula as the build-time
 * search that placed the keys.
 */
#include "pathmap/path_map.hpp"

#include "pathmap/siphash.hpp"

namespace zorvik {

std::optional<std::size_t> path_map_slot(std::uint64_t hash_key, std::span<const DisplacementPair> pairs,
                                         std::size_t entry_count, std::string_view key) noexcept {
    // Both sizes are divisors below, so an empty map must return before the remainders are taken.
    if (pairs.empty() || entry_count == 0) return std::nullopt;
    const Hash128 h = siphash13_128(0, hash_key, key);
    const auto g = static_cast<std::uint32_t>(h.h1 >> 32);
    const auto f1 = static_cast<std::uint32_t>(h.h1);
    const auto f2 = static_cast<std::uint32_t>(h.h2);
    const DisplacementPair& d = pairs[g % pairs.size()];
    const std::uint32_t mixed = d.d2 + f1 * d.d1 + f2;  // wraps in 32 bits by design
    return mixed % entry_count;
}

}  // namespace zorvik
