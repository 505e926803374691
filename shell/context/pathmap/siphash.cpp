/*
 * Hashes a byte string under a key given as two 64-bit words. compress seeds four state words from
 * the key and absorbs the data eight bytes at a time, closing with a block that carries the
 * length. The two public functions then perturb that state, run the finalisation rounds and fold
 * the words together, once for 64 bits and twice for 128. The state is local to a call, so calls
 * share nothing.
 */
#include "pathmap/siphash.hpp"

#include <cstring>

namespace zorvik {
namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int b) noexcept { return (x << b) | (x >> (64 - b)); }

struct State {
    std::uint64_t v0, v1, v2, v3;

    void round() noexcept {
        v0 += v1; v1 = rotl(v1, 13); v1 ^= v0; v0 = rotl(v0, 32);
        v2 += v3; v3 = rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = rotl(v1, 17); v1 ^= v2; v2 = rotl(v2, 32);
    }
    void rounds(int n) noexcept {
        for (int i = 0; i < n; ++i) round();
    }
    void absorb(std::uint64_t m, int c_rounds) noexcept {
        v3 ^= m;
        rounds(c_rounds);
        v0 ^= m;
    }
    std::uint64_t fold() const noexcept { return v0 ^ v1 ^ v2 ^ v3; }
};

std::uint64_t load_le(const unsigned char* p, std::size_t n) noexcept {
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < n; ++i) m |= std::uint64_t{p[i]} << (8 * i);
    return m;
}

// Initialises and compresses the whole message; `wide` selects the 128-bit variant's tweaks.
State compress(std::uint64_t k0, std::uint64_t k1, std::string_view data, int c_rounds, bool wide) noexcept {
    State s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
            k1 ^ 0x7465646279746573ULL};
    if (wide) s.v1 ^= 0xee;
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t n = data.size();
    const std::size_t full = n & ~std::size_t{7};
    for (std::size_t i = 0; i < full; i += 8) s.absorb(load_le(p + i, 8), c_rounds);
    // The tail is at most 7 bytes, which leaves the top byte free for the length mod 256. For 11
    // bytes, full is 8 and this is 11 << 56 with the last three bytes below it; for 16 bytes the
    // tail is empty, yet the block is still absorbed.
    const std::uint64_t last = (std::uint64_t{n & 0xff} << 56) | load_le(p + full, n - full);
    s.absorb(last, c_rounds);
    return s;
}

}  // namespace

Hash128 siphash128(std::uint64_t k0, std::uint64_t k1, std::string_view data, int c_rounds,
                   int d_rounds) noexcept {
    State s = compress(k0, k1, data, c_rounds, true);
    s.v2 ^= 0xee;
    s.rounds(d_rounds);
    Hash128 out;
    out.h1 = s.fold();
    // The second word continues from the state that gave the first, so the order of these steps is
    // part of the result.
    s.v1 ^= 0xdd;
    s.rounds(d_rounds);
    out.h2 = s.fold();
    return out;
}

std::uint64_t siphash64(std::uint64_t k0, std::uint64_t k1, std::string_view data, int c_rounds,
                        int d_rounds) noexcept {
    State s = compress(k0, k1, data, c_rounds, false);
    s.v2 ^= 0xff;
    s.rounds(d_rounds);
    return s.fold();
}

}  // namespace zorvik
