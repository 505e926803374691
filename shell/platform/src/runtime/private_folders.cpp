#include "runtime/private_folders.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform::runtime {

namespace fs = std::filesystem;

namespace {

void keep_first(Result<void>& first, const std::string& what, const fs::path& path, const std::error_code& ec) {
    if (first) first = Error{what + " " + path.string() + ": " + ec.message()};
}

// Folders: the owner's rights only; files: the owner's bits kept, the rest taken away.
void tighten(const fs::path& path, const struct stat& st, Result<void>& first) {
    const mode_t mode = st.st_mode & 07777;
    const mode_t wanted = S_ISDIR(st.st_mode) ? S_IRWXU : (mode & ~(S_IRWXG | S_IRWXO | S_ISUID | S_ISGID));
    if (mode == wanted || ::chmod(path.c_str(), wanted) == 0) return;
    keep_first(first, "cannot make private", path, std::error_code(errno, std::generic_category()));
}

}  // namespace

Result<void> make_private(const fs::path& root) {
    Result<void> first = ok();
    // Missing folders are made private from the start (the parents too: they are the user's own
    // data and cache homes when those do not exist yet).
    fs::path made;
    struct stat st {};
    for (const auto& part : root) {
        made /= part;
        if (::stat(made.c_str(), &st) == 0) continue;
        if (::mkdir(made.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            keep_first(first, "cannot create", made, std::error_code(errno, std::generic_category()));
            return first;
        }
    }
    if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Error{"not a folder: " + root.string()};
    tighten(root, st, first);

    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (::lstat(it->path().c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
        if (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) tighten(it->path(), st, first);
    }
    if (ec) keep_first(first, "cannot read", root, ec);
    return first;
}

}  // namespace platform::runtime
