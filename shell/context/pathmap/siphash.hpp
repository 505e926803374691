#pragma once
// Keyed SipHash over a byte string: the path map's hash (1 compression round, 3 finalisation
// rounds, 128-bit output). The round counts are parameters so the core can be checked against
// the published 2-4 reference values.
#include <cstdint>
#include <string_view>

namespace zorvik {

struct Hash128 {
    std::uint64_t h1 = 0;  // first output word
    std::uint64_t h2 = 0;  // second output word
};

Hash128 siphash128(std::uint64_t k0, std::uint64_t k1, std::string_view data, int c_rounds,
                   int d_rounds) noexcept;
std::uint64_t siphash64(std::uint64_t k0, std::uint64_t k1, std::string_view data, int c_rounds,
                        int d_rounds) noexcept;

inline Hash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, std::string_view data) noexcept {
    return siphash128(k0, k1, data, 1, 3);
}

}  // namespace zorvik
