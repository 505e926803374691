/*
 * Swaps a program file for new content on platforms other than Windows. replace_executable checks
 * the target, fills a temporary file through write_all and renames it over the target. TempFile
 * owns the descriptor and the name in between, so an early return on any failed step cleans up by
 * itself.
 */
#include "services/updater/package_install.hpp"

#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "runtime/executable.hpp"

namespace platform::updater {
namespace {

Error os_error(const std::string& what, int error) { return Error{what + ": " + std::strerror(error)}; }

// Closes the descriptor and removes the half-written file unless the rename succeeded.
class TempFile {
public:
    TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        close_fd();
        if (!kept_) ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Callable early so that a close error can be reported; setting fd_ to -1 stops the destructor
    // from closing the same number again.
    int close_fd() {
        const int rc = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return rc;
    }
    void keep() { kept_ = true; }

private:
    int fd_;
    std::string path_;
    bool kept_ = false;
};

// write may take just part of the data: if it accepts 4 of 10 bytes, the loop goes on with the
// remaining 6. A call interrupted by a signal is repeated.
Result<void> write_all(int fd, std::span<const std::uint8_t> content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return os_error("writing the new executable failed", errno);
        }
        content = content.subspan(static_cast<std::size_t>(n));
    }
    return ok();
}

}  // namespace

Result<std::filesystem::path> running_executable() { return runtime::executable_path(); }

Result<void> replace_executable(const std::filesystem::path& target, std::span<const std::uint8_t> content) {
    struct stat old_stat {};
    if (::stat(target.c_str(), &old_stat) != 0) {
        return os_error("the executable to replace (" + target.string() + ") cannot be read", errno);
    }
    if (!S_ISREG(old_stat.st_mode)) return Error{"the executable to replace is not a regular file: " + target.string()};

    const auto dir = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    // Created in the target's own directory because rename cannot move a file across file systems.
    // mkostemp replaces the six X characters in place, so pattern holds the real name afterwards.
    std::string pattern = (dir / ("." + target.filename().string() + ".update-XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return os_error("no new file can be created beside " + target.string(), errno);
    TempFile temp(fd, pattern);

    if (auto written = write_all(temp.fd(), content); !written) return written;
    // Keep the old file's permission bits, and make sure the new one can be run by its owner.
    const mode_t mode = (old_stat.st_mode & 07777) | S_IRUSR | S_IXUSR;
    // mkostemp creates the file for its owner alone, without execute permission. An old mode of
    // 0644 becomes 0744 here, and 0755 stays 0755.
    if (::fchmod(temp.fd(), mode) != 0) return os_error("making the new executable runnable failed", errno);
    // Flushed before the rename; otherwise a crash could leave the target's name on a file whose
    // content never reached the disk.
    if (::fsync(temp.fd()) != 0) return os_error("flushing the new executable to disk failed", errno);
    if (temp.close_fd() != 0) return os_error("closing the new executable failed", errno);

    if (::rename(temp.path().c_str(), target.c_str()) != 0) {
        return os_error("putting the new executable in place failed", errno);
    }
    // The temporary name is gone after the rename, so the destructor has nothing left to remove.
    temp.keep();

    // The rename itself must reach the disk too; the new file is already in place if this fails.
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        (void)::fsync(dir_fd);
        ::close(dir_fd);
    }
    return ok();
}

}  // namespace platform::updater

#endif  // !_WIN32
