#pragma once
// The console's assets as the shell reads them: a perfect-hash map of brotli streams in static data.
#include <memory>

#include "embedded_data.hpp"
#include "platform/asset_source.hpp"

namespace zorvik {

class AssetTable final : public platform::AssetSource {
public:
    // Refers to the given data; copies none of it. The data must outlive the table.
    AssetTable(AssetMap assets, std::span<const platform::SourceHash> script_hashes, PageHashMap page_hashes) noexcept
        : assets_(assets), script_hashes_(script_hashes), page_hashes_(page_hashes) {}

    // The table compiled into this executable.
    static std::unique_ptr<AssetTable> embedded();

    std::optional<std::vector<std::uint8_t>> lookup(std::string_view key) const override;
    std::vector<platform::AssetEntry> entries() const override;
    std::vector<platform::SourceHash> page_hashes(std::string_view page_key) const override;

    const AssetMap& map() const noexcept { return assets_; }

private:
    AssetMap assets_;
    std::span<const platform::SourceHash> script_hashes_;
    PageHashMap page_hashes_;
};

// Decompresses one whole brotli stream, reading and writing in 4 KiB pieces into a buffer that
// starts with room for the stored size. Nothing when the stream is corrupt or ends early.
std::optional<std::vector<std::uint8_t>> decompress_stream(std::span<const std::uint8_t> stored);

}  // namespace zorvik
