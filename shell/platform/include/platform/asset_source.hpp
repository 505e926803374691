#pragma once
// How the shell reads the web assets compiled into the executable.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SourceHash {
    enum class Kind { Script, Style };
    Kind kind = Kind::Script;
    std::string_view text;  // e.g. 'sha256-…' with the quotes
};

struct AssetEntry {
    std::string_view key;                  // "/index.html"
    std::span<const std::uint8_t> stored;  // compressed, as stored
};

class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual void prepare() {}
    // Decompressed content of `key`, or nothing when absent or undecodable.
    virtual std::optional<std::vector<std::uint8_t>> lookup(std::string_view key) const = 0;
    virtual std::vector<AssetEntry> entries() const = 0;
    virtual std::vector<SourceHash> page_hashes(std::string_view page_key) const = 0;
};

}  // namespace platform
