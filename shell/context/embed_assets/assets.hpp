#pragma once
// The embedding tool's core: what it reads from the console's build output and the icon file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zorvik::embed {

struct Asset {
    std::string key;                   // "/" + path relative to the frontend directory
    std::vector<std::uint8_t> stored;  // one brotli stream of the file's bytes
};

struct CollectedAssets {
    std::vector<Asset> assets;               // in walk order
    std::vector<std::string> script_hashes;  // "'sha256-…'" for every .js, in walk order
};

// Every regular file under `dir`, walked depth first in byte order of names so the output does not
// depend on the file system's listing order. Throws std::runtime_error on I/O failure.
CollectedAssets collect_assets(const std::filesystem::path& dir);

// Brotli, one stream, 22-bit window.
std::vector<std::uint8_t> compress_asset(const std::vector<std::uint8_t>& bytes);

// "'sha256-" + standard padded Base64 of the SHA-256 digest + "'".
std::string script_hash(const std::vector<std::uint8_t>& bytes);

// The first image of an .ico file, decoded to 32x32 straight RGBA (4,096 bytes).
std::vector<std::uint8_t> decode_first_icon(const std::filesystem::path& ico);

std::vector<std::uint8_t> read_file(const std::filesystem::path& path);

}  // namespace zorvik::embed
