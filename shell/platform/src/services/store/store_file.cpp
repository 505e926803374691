/*
 * Loads a store's JSON object from disk and decides what happens to a file it cannot use. The text
 * is read under type and size checks, then parsed; a failure at either stage ends in one reason
 * string. That reason leads to a rename beside the original or, when the rename fails too, to a
 * blocked error that makes later saves refuse to write. A missing file is no failure and yields an
 * empty object.
 */
#include "services/store/store_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace platform::services {
namespace {

struct Unusable {
    std::string why;
};

// The file's text, or why it cannot be a store; nullopt text when there is no file.
struct Read {
    std::optional<std::string> text;
    std::optional<Unusable> unusable;
};

// Both fields stay empty for a missing file; otherwise exactly one of them is set. The limit
// itself is still accepted: with max_bytes 100, a file of 100 bytes is read and one of 101 is
// refused.
Read read_text(const std::filesystem::path& path, std::uint64_t max_bytes) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return {std::nullopt, Unusable{std::string("cannot be examined: ") + std::strerror(errno)}};
    }
    if (S_ISLNK(st.st_mode)) return {std::nullopt, Unusable{"is a symbolic link"}};
    if (!S_ISREG(st.st_mode)) return {std::nullopt, Unusable{"is not a regular file"}};
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes)
        return {std::nullopt, Unusable{"is larger than " + std::to_string(max_bytes) + " bytes"}};

    // O_NOFOLLOW and O_NONBLOCK: the name may have been swapped for a link or a FIFO meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, Unusable{std::string("cannot be read: ") + std::strerror(errno)}};
    std::string text;
    Read result;
    // Checks the opened descriptor, because the lstat above described whatever had the name before
    // open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.unusable = Unusable{"is not a regular file"};
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.unusable = Unusable{std::string("cannot be read: ") + std::strerror(errno)};
                break;
            }
            if (n == 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            // Counts again while reading, since the file can grow after its size was taken; the
            // text passes the limit by at most one buffer before the loop ends.
            if (text.size() > max_bytes) {
                result.unusable = Unusable{"is larger than " + std::to_string(max_bytes) + " bytes"};
                break;
            }
        }
    }
    ::close(fd);
    if (!result.unusable) result.text = std::move(text);
    return result;
}

std::string utc_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    ::gmtime_r(&now, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y%m%dT%H%M%SZ", &tm);
    return out;
}

// Renames the file to a free "<name>.corrupt-<time>[-n]" beside it; the new path, or an error.
Result<std::filesystem::path> keep_aside(const std::filesystem::path& path) {
    const std::string base = path.filename().string() + ".corrupt-" + utc_stamp();
    for (int n = 0; n < 100; ++n) {
        // The first try has no suffix and later ones end in -1 up to -99, so files kept within the
        // same second get different names.
        const auto aside = path.parent_path() / (n == 0 ? base : base + "-" + std::to_string(n));
        // rename would replace an earlier kept file: take a free name.
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        return Error{std::strerror(errno)};
    }
    return Error{"no free name to keep it under"};
}

}  // namespace

StoreFile read_store_file(const std::filesystem::path& path, std::uint64_t max_bytes) {
    StoreFile file;
    auto read = read_text(path, max_bytes);
    if (!read.unusable && !read.text) return file;  // no file yet
    if (!read.unusable) {
        auto parsed = parse_json(*read.text);
        if (!parsed) read.unusable = Unusable{"is not usable JSON: " + parsed.error().message};
        else if (!parsed->is_object()) read.unusable = Unusable{"does not hold a JSON object"};
        else file.data = std::move(parsed).value();
    }
    if (!read.unusable) return file;

    const auto aside = keep_aside(path);
    if (aside) {
        std::fprintf(stderr, "store: %s %s; kept as %s, the store starts empty\n", path.c_str(),
                     read.unusable->why.c_str(), aside->filename().c_str());
    } else {
        // JsonStore::save returns this error before it touches the disk, so the unusable file
        // stays as it is.
        file.blocked = Error{"the store file " + path.string() + " " + read.unusable->why +
                             " and cannot be kept aside (" + aside.error().message + "); it is not overwritten"};
        std::fprintf(stderr, "store: %s\n", file.blocked->message.c_str());
    }
    return file;
}

}  // namespace platform::services
