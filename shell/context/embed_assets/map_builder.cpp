/*
 * Searches for a hash key under which every asset key gets its own slot. Each candidate hash key
 * splits the asset keys into buckets, and each bucket then needs one displacement pair that sends
 * its members to free slots. If a bucket finds none, the whole attempt is dropped and the next
 * candidate is tried. The hash split and slot formula must stay the same as in path_map_slot, or
 * lookups will miss.
 */
#include "embed_assets/map_builder.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>

#include "pathmap/siphash.hpp"

namespace zorvik::embed {
namespace {

struct KeyHash {
    std::uint32_t g, f1, f2;
};

// With f1 = 7, f2 = 3, the pair {2, 1} and n = 10, mixed is 1 + 14 + 3 = 18, which gives slot 8.
// The sum wraps in 32 bits, as it does in the lookup.
std::uint32_t slot_for(const KeyHash& h, DisplacementPair d, std::size_t n) {
    const std::uint32_t mixed = d.d2 + h.f1 * d.d1 + h.f2;
    return static_cast<std::uint32_t>(mixed % n);
}

// Next candidate hash key: a fixed splitmix64 sequence keeps the output reproducible.
std::uint64_t next_key(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::optional<PerfectHash> try_key(std::uint64_t hash_key, const std::vector<std::string>& keys) {
    const std::size_t n = keys.size();
    // Rounds up, so 11 keys get 3 pairs and a single key gets one.
    const std::size_t pair_count = (n + 4) / 5;
    std::vector<KeyHash> hashes(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Hash128 h = siphash13_128(0, hash_key, keys[i]);
        hashes[i] = {static_cast<std::uint32_t>(h.h1 >> 32), static_cast<std::uint32_t>(h.h1),
                     static_cast<std::uint32_t>(h.h2)};
    }
    std::vector<std::vector<std::size_t>> buckets(pair_count);
    for (std::size_t i = 0; i < n; ++i) buckets[hashes[i].g % pair_count].push_back(i);

    std::vector<std::size_t> order(pair_count);
    std::iota(order.begin(), order.end(), 0);
    // Largest buckets go first, while most slots are still free; a bucket of one fits into
    // whatever gap remains. The stable sort keeps ties in index order, so the result is
    // reproducible.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

    PerfectHash out{hash_key, std::vector<DisplacementPair>(pair_count), std::vector<std::size_t>(n)};
    std::vector<bool> taken(n, false);
    std::vector<std::uint32_t> trial;
    for (const std::size_t b : order) {
        const auto& bucket = buckets[b];
        if (bucket.empty()) break;  // sorted: the rest are empty too
        bool placed = false;
        for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
            for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
                trial.clear();
                bool fits = true;
                for (const std::size_t k : bucket) {
                    const std::uint32_t s = slot_for(hashes[k], {d1, d2}, n);
                    // A slot is unusable if an earlier bucket holds it or another key of this
                    // bucket has just claimed it.
                    if (taken[s] || std::find(trial.begin(), trial.end(), s) != trial.end()) {
                        fits = false;
                        break;
                    }
                    trial.push_back(s);
                }
                if (!fits) continue;
                // Slots are marked as taken only once the whole bucket fits, so a rejected pair
                // leaves nothing to undo.
                out.pairs[b] = {d1, d2};
                for (std::size_t j = 0; j < bucket.size(); ++j) {
                    taken[trial[j]] = true;
                    out.slot_of[bucket[j]] = trial[j];
                }
                placed = true;
            }
        }
        if (!placed) return std::nullopt;
    }
    return out;
}

}  // namespace

PerfectHash build_perfect_hash(const std::vector<std::string>& keys) {
    if (keys.empty()) return {};
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    // Equal keys hash alike under every hash key, so without this check all attempts would run and
    // fail.
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        throw std::invalid_argument("duplicate key in path map");
    std::uint64_t state = 0x7a6f7276696b0001ULL;
    // The state carries over between attempts, so each one tries a different hash key.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        if (auto found = try_key(next_key(state), keys)) return std::move(*found);
    }
    throw std::runtime_error("no perfect hash found for " + std::to_string(keys.size()) + " keys");
}

}  // namespace zorvik::embed
