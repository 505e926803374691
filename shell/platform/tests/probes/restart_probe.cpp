// A stand-in program for the update-and-restart test: at each start it notes its tag (the text after
// the last "PROBE-TAG:" in its own file) and path, then installs the next waiting package over
// itself the way the updater does and restarts the way the process service does.
//   restart_probe <dir>    dir/log gets one line per start; dir/packages/* are installed in name order
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/executable.hpp"
#include "services/updater/package_install.hpp"

namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void note(const fs::path& dir, const std::string& line) {
    std::ofstream(dir / "log", std::ios::app) << line << "\n";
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

    std::vector<fs::path> waiting;
    if (fs::exists(dir / "packages"))
        for (const auto& e : fs::directory_iterator(dir / "packages")) waiting.push_back(e.path());
    if (waiting.empty()) return 0;
    std::sort(waiting.begin(), waiting.end());
    const std::string package = read_all(waiting.front());
    fs::remove(waiting.front());

    const auto target = platform::updater::running_executable();
    if (!target) return note(dir, "install failed: " + target.error().message), 1;
    const std::vector<std::uint8_t> bytes(package.begin(), package.end());
    if (auto done = platform::updater::replace_executable(target.value(), bytes); !done)
        return note(dir, "install failed: " + done.error().message), 1;
    const auto failed = platform::runtime::exec_executable();
    note(dir, "restart failed: " + failed.message);
    return 1;
}
