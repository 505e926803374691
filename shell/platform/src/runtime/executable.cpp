/*
 * Finds the running program's path through /proc and can replace the process with the file now at
 * that path. The path is cached on first use, while the arguments are read again at each restart.
 */
#include "runtime/executable.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace platform::runtime {
namespace {

constexpr std::string_view kDeleted = " (deleted)";

Result<std::filesystem::path> read_own_path() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return Error{"the running executable cannot be found: " + ec.message()};
    // Read after the file was replaced: the kernel marks the old one; the new file has its path.
    std::string text = path.string();
    if (text.ends_with(kDeleted)) text.resize(text.size() - kDeleted.size());
    return std::filesystem::path(text);
}

std::vector<std::string> own_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    // Each argument ends in a NUL, so "a\0\0b\0" gives "a", "" and "b": empty arguments survive,
    // and the last NUL adds none.
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\0', start);
        args.push_back(all.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return args;
}

}  // namespace

Result<std::filesystem::path> executable_path() {
    // Initialised once, even with several threads calling; a failed read is kept as well and not
    // tried again.
    static const Result<std::filesystem::path> path = read_own_path();
    return path;
}

Error exec_executable() {
    const auto path = executable_path();
    if (!path) return path.error();
    auto args = own_arguments();
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until execv.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A successful exec discards unwritten stdio buffers, so they are flushed first.
    std::fflush(nullptr);
    ::execv(path->c_str(), argv.data());
    return Error{"restarting " + path->string() + " failed: " + std::strerror(errno)};
}

}  // namespace platform::runtime
