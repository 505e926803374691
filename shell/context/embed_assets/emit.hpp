#pragma once
// Writes the embedded data as a C++ translation unit that defines the symbols of embedded_data.hpp.
#include <cstdint>
#include <ostream>
#include <vector>

#include "embed_assets/assets.hpp"
#include "embed_assets/map_builder.hpp"

namespace zorvik::embed {

void emit_cpp(std::ostream& out, const CollectedAssets& collected, const PerfectHash& map,
              const std::vector<std::uint8_t>& icon_rgba);

}  // namespace zorvik::embed
