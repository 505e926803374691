#include "services/store/atomic_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace platform::services {
namespace {

std::string errno_text(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release_and_close() { const int r = ::close(fd_); fd_ = -1; return r; }

private:
    int fd_;
};

Result<void> write_all(int fd, std::string_view content, const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Error{errno_text("cannot write", path, errno)};
        }
        done += static_cast<std::size_t>(n);
    }
    return ok();
}

std::string temporary_prefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".tmp-";
}

// A name no other writer in this or another process picks at the same time: the prefix, the
// writer's process id, a counter.
std::filesystem::path temporary_beside(const std::filesystem::path& target) {
    static std::atomic<unsigned long> counter{0};
    const std::string name =
        temporary_prefix(target) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    return target.parent_path() / name;
}

}  // namespace

void remove_stale_temporaries(const std::filesystem::path& target) {
    const std::string prefix = temporary_prefix(target);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash) continue;
        // A number that does not fit a process id is no temporary of ours: leave the file.
        pid_t pid = 0;
        const auto [stop, failed] = std::from_chars(rest.data(), rest.data() + dash, pid);
        if (failed != std::errc{} || stop != rest.data() + dash) continue;
        // Only files of writers that are gone: another running instance may be writing its own.
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

namespace {

// Missing folders are made for the user alone: stores hold what other users must not read.
Result<void> create_private_folders(const std::filesystem::path& folder) {
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        struct stat st {};
        if (::stat(made.c_str(), &st) == 0) continue;
        if (::mkdir(made.c_str(), S_IRWXU) != 0 && errno != EEXIST)
            return Error{errno_text("cannot create folder", made, errno)};
    }
    return ok();
}

}  // namespace

Result<void> write_file_atomically(const std::filesystem::path& target, std::string_view content) {
    const auto folder = target.parent_path();
    if (auto made = create_private_folders(folder); !made) return made;

    // Never through a link or over something that is not a file (a FIFO, a folder, a device).
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return Error{"cannot replace " + target.string() + ": it is not a regular file; it is left as it is"};

    const auto temp = temporary_beside(target);
    {
        Fd file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (file.get() < 0) return Error{errno_text("cannot create", temp, errno)};
        auto written = write_all(file.get(), content, temp);
        if (written && ::fsync(file.get()) != 0) written = Error{errno_text("cannot flush", temp, errno)};
        if (written && file.release_and_close() != 0) written = Error{errno_text("cannot close", temp, errno)};
        if (!written) {
            ::unlink(temp.c_str());
            return written;
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Error{errno_text("cannot replace", target, err)};
    }
    // The rename itself must reach the disk, or a power cut could bring back the old name.
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return ok();
}

}  // namespace platform::services
