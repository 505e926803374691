#pragma once
// Static data that embed_assets generates at build time from the console's build output and the
// application icon. Everything here is constant-initialised and read-only.
#include <cstdint>
#include <span>

#include "pathmap/path_map.hpp"
#include "platform/asset_source.hpp"

namespace zorvik {

using AssetMap = PathMap<std::span<const std::uint8_t>>;
using PageHashMap = PathMap<std::span<const platform::SourceHash>>;

inline constexpr std::uint32_t kDefaultWindowIconSide = 32;

namespace embedded {

extern const AssetMap kAssetMap;                                  // key -> brotli stream
extern const std::span<const platform::SourceHash> kScriptHashes;  // one per script, in walk order
extern const PageHashMap kPageHashMap;                            // page key -> its own hashes
extern const std::span<const std::uint8_t, 4 * kDefaultWindowIconSide * kDefaultWindowIconSide> kDefaultWindowIcon;

}  // namespace embedded
}  // namespace zorvik
