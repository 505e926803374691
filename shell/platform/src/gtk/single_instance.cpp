#include "gtk/single_instance.hpp"

#include <fcntl.h>
#include <glib-unix.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

namespace platform::gtk {

namespace {

constexpr const char* kLockFile = "instance.lock";
constexpr const char* kSocketFile = "instance.sock";
constexpr const char* kShown = "shown\n";
// A holder that is still starting answers once its loop runs; one that is ending lets the lock go.
constexpr auto kClaimDeadline = std::chrono::seconds(30);
constexpr int kAnswerTimeoutMs = 10000;
constexpr auto kRetryPause = std::chrono::milliseconds(100);

// A file descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The socket's address. A path too long for an address is reached through the folder's open
// descriptor, whose /proc name is short.
struct SocketAddress {
    sockaddr_un addr{};
    Fd folder;

    bool set(const std::filesystem::path& dir) {
        std::string path = (dir / kSocketFile).string();
        if (path.size() >= sizeof(addr.sun_path)) {
            folder = Fd(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!folder) return false;
            path = "/proc/self/fd/" + std::to_string(folder.get()) + "/" + kSocketFile;
        }
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        return true;
    }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&addr); }
};

// Asks the holder to show its windows; true once it says it did.
bool ask_holder(const SocketAddress& address) {
    Fd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!sock || ::connect(sock.get(), address.get(), sizeof(address.addr)) != 0) return false;
    std::string answer;
    char buffer[16];
    while (answer.find('\n') == std::string::npos) {
        pollfd p{sock.get(), POLLIN, 0};
        if (::poll(&p, 1, kAnswerTimeoutMs) <= 0) return false;
        const ssize_t n = ::read(sock.get(), buffer, sizeof buffer);
        if (n <= 0) return false;  // the holder is ending
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    return answer == kShown;
}

Fd listen_at(const SocketAddress& address) {
    ::unlink(address.addr.sun_path);  // left by a holder that ended without removing it
    Fd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!sock) return Fd();
    if (::bind(sock.get(), address.get(), sizeof(address.addr)) != 0 || ::listen(sock.get(), 8) != 0) return Fd();
    ::chmod(address.addr.sun_path, 0600);
    return sock;
}

}  // namespace

struct SingleInstance::Impl {
    Fd lock;
    SocketAddress address;
    Fd listener;
    guint watch = 0;
    std::function<void()> show;

    ~Impl() { unwatch(); }

    void unwatch() {
        if (watch) g_source_remove(watch);
        watch = 0;
    }

    static gboolean on_connection(gint, GIOCondition, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        for (;;) {
            Fd peer(::accept4(self->listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (!peer) break;
            if (self->show) self->show();
            // No signal if that start gave up waiting and went.
            (void)!::send(peer.get(), kShown, std::strlen(kShown), MSG_NOSIGNAL);
        }
        return G_SOURCE_CONTINUE;
    }
};

SingleInstance::SingleInstance(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SingleInstance::~SingleInstance() = default;

Result<std::unique_ptr<SingleInstance>> SingleInstance::claim(const std::filesystem::path& folder) {
    // A folder that cannot hold the lock cannot hold the store either: the program runs as it
    // did before it had a lock, and its store tells what fails.
    const auto unguarded = [] { return std::unique_ptr<SingleInstance>(new SingleInstance(std::make_unique<Impl>())); };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return unguarded();

    auto impl = std::make_unique<Impl>();
    // Close-on-exec: a restart runs the program anew in this process, and it claims the folder again.
    impl->lock = Fd(::open((folder / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!impl->lock || !impl->address.set(folder)) return unguarded();

    const auto deadline = std::chrono::steady_clock::now() + kClaimDeadline;
    for (;;) {
        if (::flock(impl->lock.get(), LOCK_EX | LOCK_NB) == 0) break;
        if (errno != EWOULDBLOCK && errno != EINTR) return unguarded();
        if (ask_holder(impl->address)) return std::unique_ptr<SingleInstance>();
        if (std::chrono::steady_clock::now() > deadline)
            return Error{"another program runs on the data folder " + folder.string() + " and does not answer"};
        std::this_thread::sleep_for(kRetryPause);
    }
    // Without the socket the program still runs; later starts then wait and give up.
    impl->listener = listen_at(impl->address);
    return std::unique_ptr<SingleInstance>(new SingleInstance(std::move(impl)));
}

void SingleInstance::serve(std::function<void()> show) {
    impl_->show = std::move(show);
    if (impl_->listener && !impl_->watch) impl_->watch = g_unix_fd_add(impl_->listener.get(), G_IO_IN, &Impl::on_connection, impl_.get());
}

void SingleInstance::stop_serving() {
    impl_->unwatch();
    impl_->listener.reset();
}

}  // namespace platform::gtk
