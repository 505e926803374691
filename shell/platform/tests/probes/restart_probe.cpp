// A stand-in program for the update-and-restart test: at each start it notes its tag (the text after
// the last "PROBE-TAG:" in its own file, its version) and path, then takes the next waiting update
// the way the updater does (manifest, signed release claim, package signature), installs it over
// itself and restarts the way the process service does.
//   restart_probe <dir>    dir/log gets one line per start; dir/pubkey is the update key's setting;
//                          dir/packages/*.json are manifests taken in name order, each naming its
//                          package file in that folder as its url
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/executable.hpp"
#include "services/updater/manifest.hpp"
#include "services/updater/minisign.hpp"
#include "services/updater/package_install.hpp"
#include "services/updater/release_claim.hpp"
#include "services/updater/updater_config.hpp"

namespace fs = std::filesystem;
namespace updater = platform::updater;

namespace {

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void note(const fs::path& dir, const std::string& line) {
    std::ofstream(dir / "log", std::ios::app) << line << "\n";
}

// The verified bytes of the update that `manifest_file` lists for a program running `running`.
platform::Result<std::vector<std::uint8_t>> take_update(const fs::path& dir, const fs::path& manifest_file,
                                                        const platform::SemVer& running) {
    const auto manifest = updater::parse_manifest(read_all(manifest_file), updater::default_target(), updater::build_arch());
    if (!manifest) return manifest.error();
    if (!updater::is_newer(manifest->version, running)) return platform::Error{"nothing newer is listed"};
    const auto key = updater::parse_public_key(read_all(dir / "pubkey"));
    if (!key) return key.error();
    const auto signature = updater::parse_signature(manifest->signature);
    if (!signature) return signature.error();
    if (auto accepted = updater::accept_release(key.value(), signature.value(), manifest->version, running); !accepted) {
        return accepted.error();
    }
    const std::string package = read_all(dir / "packages" / manifest->url);
    std::vector<std::uint8_t> bytes(package.begin(), package.end());
    if (auto verified = updater::verify(key.value(), signature.value(), bytes); !verified) return verified.error();
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const fs::path dir = argv[1];
    const auto self = platform::runtime::executable_path();
    if (!self) return note(dir, "no path: " + self.error().message), 1;

    const std::string image = read_all("/proc/self/exe");
    const auto at = image.rfind("PROBE-TAG:");
    const std::string tag = at == std::string::npos ? "?" : image.substr(at + 10, image.find('\n', at) - at - 10);
    note(dir, "started " + tag + " " + self->string());
    const auto running = platform::SemVer::parse(tag);
    if (!running) return note(dir, "the tag is not a version: " + running.error().message), 1;

    std::vector<fs::path> waiting;
    if (fs::exists(dir / "packages"))
        for (const auto& e : fs::directory_iterator(dir / "packages"))
            if (e.path().extension() == ".json") waiting.push_back(e.path());
    if (waiting.empty()) return 0;
    std::sort(waiting.begin(), waiting.end());
    const auto update = take_update(dir, waiting.front(), running.value());
    fs::remove(waiting.front());
    // A refused update leaves the program running as it is.
    if (!update) return note(dir, "refused: " + update.error().message), 0;

    const auto target = updater::running_executable();
    if (!target) return note(dir, "install failed: " + target.error().message), 1;
    if (auto done = updater::replace_executable(target.value(), update.value()); !done)
        return note(dir, "install failed: " + done.error().message), 1;
    const auto failed = platform::runtime::exec_executable();
    note(dir, "restart failed: " + failed.message);
    return 1;
}
