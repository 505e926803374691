// Build step: turns the console's build output and the application icon into static data.
// Usage: embed_assets <frontend dir> <icon.ico> <output.cpp>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "embed_assets/assets.hpp"
#include "embed_assets/emit.hpp"
#include "embed_assets/map_builder.hpp"

int main(int argc, char** argv) {
    using namespace zorvik::embed;
    if (argc != 4) {
        std::fprintf(stderr, "usage: embed_assets <frontend dir> <icon.ico> <output.cpp>\n");
        return 2;
    }
    try {
        const CollectedAssets collected = collect_assets(argv[1]);
        std::vector<std::string> keys;
        for (const auto& a : collected.assets) keys.push_back(a.key);
        const PerfectHash map = build_perfect_hash(keys);
        const auto icon = decode_first_icon(argv[2]);

        // Write beside the target and rename, so an interrupted run never leaves a half file.
        const std::filesystem::path out_path = argv[3];
        const std::filesystem::path tmp = out_path.string() + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            emit_cpp(out, collected, map, icon);
            out.flush();
            if (!out) throw std::runtime_error("cannot write " + tmp.string());
        }
        std::filesystem::rename(tmp, out_path);
        std::printf("embedded %zu assets (%zu script hashes)\n", collected.assets.size(),
                    collected.script_hashes.size());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "embed_assets: %s\n", e.what());
        return 1;
    }
}
