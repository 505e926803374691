/*
 * Gathers the frontend files for embedding. A sorted walk fixes the list of files, then a pool of
 * threads reads and compresses them, each result going to the index its file has in that list.
 * Script hashes are taken afterwards on one thread, from the original bytes. The order of the
 * output therefore depends on the walk alone and not on which thread finishes first.
 */
#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <brotli/encode.h>
#include <sodium.h>

#include "embed_assets/assets.hpp"

namespace zorvik::embed {
namespace fs = std::filesystem;
namespace {

struct Found {
    std::string key;
    fs::path path;
};

void walk(const fs::path& dir, const std::string& prefix, std::vector<Found>& out) {
    std::vector<fs::directory_entry> children;
    for (const auto& e : fs::directory_iterator(dir)) children.push_back(e);
    // Names are compared within one directory, not as whole keys: directory "app" sorts before
    // "app.js", so "/app/x" precedes "/app.js" although '.' is less than '/'.
    std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
        return a.path().filename().string() < b.path().filename().string();
    });
    for (const auto& e : children) {
        const std::string key = prefix + "/" + e.path().filename().string();
        if (e.is_directory()) {
            // The prefix starts empty, so a file x in directory a gets the key "/a/x". Directories
            // themselves produce no entry.
            walk(e.path(), key, out);
        } else if (e.is_regular_file()) {
            out.push_back({key, e.path()});
        }
    }
}

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::vector<std::uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

// The streaming encoder, so that even an empty file gets a stream header with the 22-bit window
// (the one-shot call writes a fixed minimal stream for empty input).
std::vector<std::uint8_t> compress_asset(const std::vector<std::uint8_t>& bytes) {
    struct Deleter {
        void operator()(BrotliEncoderState* s) const noexcept { BrotliEncoderDestroyInstance(s); }
    };
    std::unique_ptr<BrotliEncoderState, Deleter> enc(BrotliEncoderCreateInstance(nullptr, nullptr, nullptr));
    if (!enc) throw std::runtime_error("brotli encoder could not be created");
    BrotliEncoderSetParameter(enc.get(), BROTLI_PARAM_QUALITY, BROTLI_MAX_QUALITY);
    BrotliEncoderSetParameter(enc.get(), BROTLI_PARAM_LGWIN, 22);
    BrotliEncoderSetParameter(enc.get(), BROTLI_PARAM_SIZE_HINT, static_cast<std::uint32_t>(bytes.size()));
    std::vector<std::uint8_t> out;
    const std::uint8_t* next_in = bytes.data();
    std::size_t avail_in = bytes.size();
    std::uint8_t piece[1 << 16];
    // The body runs at least once, so empty input still yields a stream. FINISH is repeated until
    // the encoder has handed over its last byte, because one 64 KiB piece may not hold all the
    // output.
    do {
        std::uint8_t* next_out = piece;
        std::size_t avail_out = sizeof piece;
        if (!BrotliEncoderCompressStream(enc.get(), BROTLI_OPERATION_FINISH, &avail_in, &next_in, &avail_out,
                                         &next_out, nullptr))
            throw std::runtime_error("brotli compression failed");
        out.insert(out.end(), piece, next_out);
    } while (!BrotliEncoderIsFinished(enc.get()));
    return out;
}

std::string script_hash(const std::vector<std::uint8_t>& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, bytes.data(), bytes.size());
    // 32 digest bytes become 44 Base64 characters, and the length macro adds one for the
    // terminating zero. With prefix and quotes the result has 53 characters.
    char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return "'sha256-" + std::string(b64) + "'";
}

CollectedAssets collect_assets(const fs::path& dir) {
    // Must come before the hashing below. A positive result means the library was already
    // initialised, so only a negative one is an error.
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
    if (!fs::is_directory(dir)) throw std::runtime_error("not a directory: " + dir.string());
    std::vector<Found> found;
    walk(dir, "", found);

    CollectedAssets out;
    // Sized before the threads start: workers write to separate elements and the vectors never
    // reallocate, so no lock is needed.
    out.assets.resize(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) out.assets[i].key = found[i].key;

    // Highest-quality brotli is slow; files are independent, so compress them in parallel.
    std::atomic<std::size_t> next{0};
    std::vector<std::string> errors(found.size());
    std::vector<std::vector<std::uint8_t>> originals(found.size());
    auto work = [&] {
        // The atomic increment hands each index to exactly one worker, and a worker stops at the
        // first index past the end.
        for (std::size_t i; (i = next++) < found.size();) {
            try {
                originals[i] = read_file(found[i].path);
                out.assets[i].stored = compress_asset(originals[i]);
            } catch (const std::exception& e) {
                // An exception leaving a thread function would terminate the program, so its text
                // is kept for the calling thread.
                errors[i] = e.what();
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the outer max still gives one
    // thread.
    const unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    pool.clear();  // joins
    // Safe to read only after the join. With several failures, the first in walk order is the one
    // thrown.
    for (const auto& e : errors)
        if (!e.empty()) throw std::runtime_error(e);

    for (std::size_t i = 0; i < found.size(); ++i)
        if (ends_with(found[i].key, ".js")) out.script_hashes.push_back(script_hash(originals[i]));
    return out;
}

}  // namespace zorvik::embed
