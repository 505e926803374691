/*
 * Serves embedded assets by key from static data. A lookup finds the entry in the perfect-hash map
 * and decompresses its brotli stream into a new buffer on each call; nothing is cached. Listing
 * hands out the streams still compressed. A corrupt stream gives an empty result, but running out
 * of memory while decompressing ends the process.
 */
#include "asset_table.hpp"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <new>

#include <brotli/decode.h>

namespace zorvik {
namespace {

constexpr std::size_t kPiece = 4096;

struct DecoderDeleter {
    void operator()(BrotliDecoderState* s) const noexcept { BrotliDecoderDestroyInstance(s); }
};

[[noreturn]] void out_of_memory(std::size_t bytes) {
    std::fprintf(stderr, "memory allocation of %zu bytes failed\n", bytes);
    std::abort();
}

}  // namespace

std::optional<std::vector<std::uint8_t>> decompress_stream(std::span<const std::uint8_t> stored) {
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> dec(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!dec) out_of_memory(sizeof(void*));
    std::vector<std::uint8_t> out;
    std::size_t want = stored.size();
    try {
        out.reserve(stored.size());
        std::uint8_t piece[kPiece];
        std::size_t offset = 0;
        const std::uint8_t* next_in = nullptr;
        std::size_t avail_in = 0;
        for (;;) {
            // Refills only once the decoder has used up the last piece: a 5,000-byte stream goes
            // in as 4,096 and then 904 bytes.
            if (avail_in == 0 && offset < stored.size()) {
                next_in = stored.data() + offset;
                avail_in = std::min(kPiece, stored.size() - offset);
                offset += avail_in;
            }
            std::uint8_t* next_out = piece;
            std::size_t avail_out = kPiece;
            const BrotliDecoderResult r =
                BrotliDecoderDecompressStream(dec.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
            // Set before the insert, so that if growing the buffer fails the message names the
            // size that was needed.
            want = out.size() + (kPiece - avail_out);
            out.insert(out.end(), piece, next_out);
            switch (r) {
                case BROTLI_DECODER_RESULT_SUCCESS:
                    return out;
                // The output piece is full. Unread input stays in next_in and avail_in, and the
                // next turn offers an empty piece.
                case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                    break;
                case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
                    // An empty stored span also ends here, since even an empty file has a stream
                    // of at least one byte.
                    if (avail_in == 0 && offset >= stored.size()) return std::nullopt;  // ended early
                    break;
                case BROTLI_DECODER_RESULT_ERROR:
                default:
                    return std::nullopt;
            }
        }
    } catch (const std::bad_alloc&) {
        out_of_memory(want);
    }
}

std::unique_ptr<AssetTable> AssetTable::embedded() {
    return std::make_unique<AssetTable>(embedded::kAssetMap, embedded::kScriptHashes, embedded::kPageHashMap);
}

std::optional<std::vector<std::uint8_t>> AssetTable::lookup(std::string_view key) const {
    const auto* entry = assets_.find(key);
    // An absent key and a stream that does not decode look the same to the caller; an empty file
    // gives a present but empty vector.
    if (!entry) return std::nullopt;
    return decompress_stream(entry->value);
}

std::vector<platform::AssetEntry> AssetTable::entries() const {
    std::vector<platform::AssetEntry> out;
    out.reserve(assets_.entries.size());
    for (const auto& e : assets_.entries) out.push_back({e.key, e.value});
    return out;
}

std::vector<platform::SourceHash> AssetTable::page_hashes(std::string_view page_key) const {
    // The script hashes come first and go to every page, even one with no entry of its own.
    std::vector<platform::SourceHash> out(script_hashes_.begin(), script_hashes_.end());
    if (const auto* page = page_hashes_.find(page_key)) out.insert(out.end(), page->value.begin(), page->value.end());
    return out;
}

}  // namespace zorvik
