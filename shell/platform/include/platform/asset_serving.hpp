#pragma once
// What the shell's page scheme answers for a request path.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset_source.hpp"

namespace platform {

struct ServedAsset {
    std::string key;                 // the asset key that answered, e.g. "/index.html"
    std::string mime;                // media type
    std::vector<std::uint8_t> body;  // decompressed content
};

// Looks the path up as itself, with ".html", with "/index.html", then "index.html".
// Nothing only when not even the page is in the table.
std::optional<ServedAsset> serve_asset(const AssetSource& assets, std::string_view request_path);

// Media type from the content's signature, else from the requested path's extension.
std::string media_type(std::string_view request_path, const std::vector<std::uint8_t>& content);

}  // namespace platform
