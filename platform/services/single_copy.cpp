#include "platform/services/single_copy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/services/file_util.h"
#include "platform/services/settings_store.h"

namespace kes::services {
namespace {

// The whole protocol: one line each way, "raise" or "raise TOKEN", then "ok".
constexpr std::string_view kRaise = "raise";
constexpr char kReply[] = "ok\n";
// A token is printable, without blanks, and short.
constexpr std::size_t kMaxToken = 200;
constexpr std::size_t kMaxRequest = kRaise.size() + 1 + kMaxToken + 1;

// Whether `line` (so far) can still become a request.
bool could_be_request(std::string_view line) {
    const std::size_t head = std::min(line.size(), kRaise.size());
    if (line.substr(0, head) != kRaise.substr(0, head)) return false;
    if (line.size() > kRaise.size() && line[kRaise.size()] != ' ' && line[kRaise.size()] != '\n') return false;
    for (std::size_t i = kRaise.size() + 1; i < line.size(); ++i)
        if ((line[i] <= ' ' || line[i] > '~') && !(line[i] == '\n' && i + 1 == line.size())) return false;
    return line.size() <= kMaxRequest;
}

// The token of a whole request line ("raise\n" or "raise TOKEN\n"); nullopt for anything else.
std::optional<std::string> request_token(std::string_view line) {
    if (line.empty() || line.back() != '\n' || !could_be_request(line)) return std::nullopt;
    if (line.size() == kRaise.size() + 1) return std::string();
    const std::string_view token = line.substr(kRaise.size() + 1, line.size() - kRaise.size() - 2);
    if (token.empty()) return std::nullopt;
    return std::string(token);
}
constexpr int kPeerPatienceMs = 1000;
constexpr size_t kMaxPending = 8;

std::string runtime_folder(const std::string& application) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string config = user_config_folder();
    const std::string fallback = config.empty() ? std::string() : config + "/" + application;
    if (runtime == nullptr || runtime[0] != '/') return fallback;
    // Only a folder of this user that nobody else can enter: in any other, another user could
    // hold our lock, so that the program never starts, or answer in our socket's place.
    struct stat st {};
    if (lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0777) == 0700 &&
        access(runtime, W_OK) == 0) {
        return runtime;
    }
    std::fprintf(stderr, "XDG_RUNTIME_DIR=%s is not a private folder of this user (mode 0700); using %s instead\n",
                 runtime, fallback.empty() ? "no folder" : fallback.c_str());
    return fallback;
}

// A handle on a folder that only names it; systems without O_PATH open it for reading.
#ifdef O_PATH
constexpr int kFolderOnly = O_PATH;
#else
constexpr int kFolderOnly = O_RDONLY;
#endif

// A socket address for `path`. A path too long for sun_path is reached through an open
// descriptor of its folder, /proc/self/fd/N/name, so a deep home folder still works. A path that
// starts with a zero byte is a name in the abstract namespace.
class SocketAddress {
public:
    explicit SocketAddress(const std::string& path) {
        std::memset(&address_, 0, sizeof address_);
        address_.sun_family = AF_UNIX;
        if (!path.empty() && path[0] == '\0') {
            if (path.size() > sizeof address_.sun_path) return;
            std::memcpy(address_.sun_path, path.data(), path.size());
            // An abstract name is exactly its bytes, with no end marker.
            size_ = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
            ok_ = true;
            return;
        }
        std::string name = path;
        if (name.size() >= sizeof address_.sun_path) {
            folder_fd_ = open(detail::parent_folder(path).c_str(), kFolderOnly | O_DIRECTORY | O_CLOEXEC);
            if (folder_fd_ < 0) return;
            name = "/proc/self/fd/" + std::to_string(folder_fd_) + path.substr(path.rfind('/'));
            if (name.size() >= sizeof address_.sun_path) return;
        }
        std::memcpy(address_.sun_path, name.c_str(), name.size() + 1);
        ok_ = true;
    }
    ~SocketAddress() {
        if (folder_fd_ >= 0) close(folder_fd_);
    }
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    bool ok() const { return ok_; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t size() const { return size_; }

private:
    sockaddr_un address_{};
    socklen_t size_ = sizeof(sockaddr_un);
    int folder_fd_ = -1;
    bool ok_ = false;
};

bool same_user(int fd) {
    struct ucred cred {};
    socklen_t length = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return false;
    return cred.uid == geteuid();
}

// Waits for `events` on fd until `deadline_ms`; false on timeout or error.
bool wait_for(int fd, short events, long long deadline_ms) {
    for (;;) {
        const long long left = deadline_ms - detail::now_ms();
        if (left <= 0) return false;
        struct pollfd p {
            fd, events, 0
        };
        const int n = poll(&p, 1, static_cast<int>(left));
        if (n > 0) return (p.revents & events) != 0;
        if (n < 0 && errno != EINTR) return false;
    }
}

// A connection to whatever listens at `socket_path` as this user, made by `deadline_ms`; -1
// when none.
int connect_to_user(const std::string& socket_path, long long deadline_ms) {
    const SocketAddress address(socket_path);
    if (!address.ok()) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int rc = connect(fd, address.get(), address.size());
    if (rc != 0 && (errno == EINPROGRESS || errno == EAGAIN)) {
        int error = 0;
        socklen_t length = sizeof error;
        if (wait_for(fd, POLLOUT, deadline_ms) && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
            error == 0) {
            rc = 0;
        }
    }
    if (rc == 0 && same_user(fd)) return fd;
    close(fd);
    return -1;
}

// Connects to `socket_path`, sends `request` and reads one reply line until `deadline_ms`.
std::optional<std::string> exchange_until(const std::string& socket_path, std::string_view request,
                                          long long deadline_ms) {
    const int fd = connect_to_user(socket_path, deadline_ms);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> reply;
    if ((request.empty() ||
         send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()))) {
        reply.emplace();
        while (reply->find('\n') == std::string::npos && reply->size() < 64 && wait_for(fd, POLLIN, deadline_ms)) {
            char buffer[16];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EINTR))) break;
            if (n > 0) reply->append(buffer, static_cast<size_t>(n));
        }
    }
    close(fd);
    return reply;
}

}  // namespace

SingleCopy::SingleCopy(std::string application) : SingleCopy(application, runtime_folder(application)) {}

SingleCopy::SingleCopy(std::string application, std::string folder)
    : application_(std::move(application)), folder_(std::move(folder)) {
    if (folder_.empty()) {
        // Nowhere private for a lock file: a name in the abstract namespace, which the kernel
        // frees with its process, is the lock and the listener at once.
        socket_path_ = std::string(1, '\0') + application_ + "-" + std::to_string(geteuid());
        return;
    }
    lock_path_ = folder_ + "/" + application_ + ".lock";
    socket_path_ = folder_ + "/" + application_ + ".socket";
}

SingleCopy::~SingleCopy() { close_all(); }

SingleCopy::SingleCopy(SingleCopy&& other) noexcept { swap(other); }

SingleCopy& SingleCopy::operator=(SingleCopy&& other) noexcept {
    if (this != &other) {
        close_all();
        swap(other);
    }
    return *this;
}

void SingleCopy::swap(SingleCopy& other) noexcept {
    std::swap(application_, other.application_);
    std::swap(folder_, other.folder_);
    std::swap(lock_path_, other.lock_path_);
    std::swap(socket_path_, other.socket_path_);
    std::swap(listen_error_, other.listen_error_);
    std::swap(raise_token_, other.raise_token_);
    std::swap(lock_fd_, other.lock_fd_);
    std::swap(listen_fd_, other.listen_fd_);
    std::swap(checked_, other.checked_);
    std::swap(other_running_, other.other_running_);
    std::swap(pending_, other.pending_);
    std::swap(deadline_fd_, other.deadline_fd_);
}

void SingleCopy::close_all() {
    for (const Pending& p : pending_) close(p.fd);
    pending_.clear();
    if (deadline_fd_ >= 0) {
        close(deadline_fd_);
        deadline_fd_ = -1;
    }
    if (listen_fd_ >= 0) {
        close(listen_fd_);
        listen_fd_ = -1;
        // Only the lock holder owns the socket name; it is still ours here. An abstract one goes
        // with the socket.
        if (!lock_path_.empty()) unlink(socket_path_.c_str());
    }
    if (lock_fd_ >= 0) {
        close(lock_fd_);
        lock_fd_ = -1;
    }
}

bool SingleCopy::another_copy_running() {
    if (checked_) return other_running_;
    checked_ = true;
    if (folder_.empty()) return claim_abstract_name();
    if (!detail::make_folders(folder_)) return false;
    if (!detail::owned_by_user(folder_)) {
        std::fprintf(stderr, "the folder %s belongs to another user: no single-copy lock is taken there\n",
                     folder_.c_str());
        return false;
    }
    // Read-only is enough for flock: a lock file that cannot be opened would let a second copy run.
    lock_fd_ = detail::open_private(lock_path_, O_RDONLY);
    if (lock_fd_ < 0) {
        // A FIFO, a device or another user's file in its place: this copy runs without the rule.
        std::fprintf(stderr, "%s\n", detail::errno_message("cannot use the single-copy lock", lock_path_).c_str());
        return false;
    }
    while (flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        close(lock_fd_);
        lock_fd_ = -1;
        // Only a lock held elsewhere means another copy; any other failure lets this one run.
        other_running_ = errno == EWOULDBLOCK;
        return other_running_;
    }
    start_listening();
    return false;
}

void SingleCopy::start_listening() {
    const SocketAddress address(socket_path_);
    if (!address.ok()) {
        listen_error_ = "socket path too long: " + socket_path_;
        return;
    }
    // We hold the lock, so a socket file left here belongs to a copy that died.
    unlink(socket_path_.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        listen_error_ = detail::errno_message("cannot create socket", socket_path_);
        return;
    }
    // Created 0600 from the start: no moment where another user could connect.
    const mode_t old_mask = umask(0177);
    const int rc = bind(fd, address.get(), address.size());
    umask(old_mask);
    if (rc != 0 || listen(fd, 4) != 0) {
        listen_error_ = detail::errno_message("cannot listen on", socket_path_);
        close(fd);
        return;
    }
    listen_fd_ = fd;
}

bool SingleCopy::claim_abstract_name() {
    const SocketAddress address(socket_path_);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0 && address.ok() && bind(fd, address.get(), address.size()) == 0 && listen(fd, 4) == 0) {
        listen_fd_ = fd;
        return false;
    }
    const int error = errno;
    if (fd >= 0) close(fd);
    // The name is held: by a copy of ours when whoever holds it is this user.
    if (error == EADDRINUSE) {
        const int peer = connect_to_user(socket_path_, detail::now_ms() + kPeerPatienceMs);
        if (peer >= 0) {
            close(peer);
            other_running_ = true;
            return true;
        }
    }
    std::fprintf(stderr,
                 "no private folder for the single-copy lock and the name %s is %s: a second copy cannot be "
                 "prevented\n",
                 socket_path_.c_str() + 1, error == EADDRINUSE ? "held by another user" : "refused");
    return false;
}

std::vector<int> SingleCopy::pending_fds() const {
    std::vector<int> fds;
    for (const Pending& p : pending_) fds.push_back(p.fd);
    if (!pending_.empty() && deadline_fd_ >= 0) fds.push_back(deadline_fd_);
    return fds;
}

bool SingleCopy::poll_raise_request() {
    if (listen_fd_ < 0) return false;
    const long long now = detail::now_ms();
    for (;;) {
        const int client = accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            break;
        }
        // Bound the work a flood of connections can cause: beyond a few, new ones are refused.
        if (pending_.size() >= kMaxPending || !same_user(client)) {
            close(client);
            continue;
        }
        pending_.push_back({client, now + kPeerPatienceMs, {}});
    }

    bool raise = false;
    for (size_t i = 0; i < pending_.size();) {
        Pending& p = pending_[i];
        bool done = false;
        char buffer[64];
        for (;;) {
            const ssize_t n = recv(p.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                p.received.append(buffer, static_cast<size_t>(n));
                if (p.received.find('\n') != std::string::npos || p.received.size() > kMaxRequest) break;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) done = true;
            break;
        }
        const bool whole = p.received.find('\n') != std::string::npos;
        if (whole || done) {
            if (std::optional<std::string> token = request_token(p.received)) {
                raise = true;
                raise_token_ = std::move(*token);
                send(p.fd, kReply, sizeof kReply - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            done = true;
        } else if (!could_be_request(p.received) || now >= p.deadline_ms) {
            done = true;
        }
        if (done) {
            close(p.fd);
            pending_.erase(pending_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    arm_deadline();
    return raise;
}

void SingleCopy::arm_deadline() {
    // A peer that sends nothing wakes nobody: the timer does, at the first deadline, so it is
    // cut off on time even while the program is otherwise idle.
    if (deadline_fd_ < 0) deadline_fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (deadline_fd_ < 0) return;
    std::uint64_t expirations = 0;
    while (read(deadline_fd_, &expirations, sizeof expirations) > 0) {}
    struct itimerspec when {};
    if (!pending_.empty()) {
        long long first = pending_.front().deadline_ms;
        for (const Pending& p : pending_) first = std::min(first, p.deadline_ms);
        const long long in_ms = std::max(1LL, first - detail::now_ms() + 1);
        when.it_value.tv_sec = static_cast<time_t>(in_ms / 1000);
        when.it_value.tv_nsec = static_cast<long>(in_ms % 1000) * 1000000L;
    }
    timerfd_settime(deadline_fd_, 0, &when, nullptr);
}

std::optional<std::string> exchange_with_copy(const std::string& socket_path, std::string_view request,
                                              int timeout_ms) {
    return exchange_until(socket_path, request, detail::now_ms() + (timeout_ms > 0 ? timeout_ms : 0));
}

bool SingleCopy::activate_running_copy(int timeout_ms, std::string_view token) {
    const long long deadline = detail::now_ms() + (timeout_ms > 0 ? timeout_ms : 0);
    std::string request(kRaise);
    // A token the running copy would refuse is left out: the request still raises.
    if (!token.empty()) {
        std::string with_token = request;
        with_token.append(1, ' ').append(token);
        if (could_be_request(with_token)) request = std::move(with_token);
    }
    request += "\n";
    // The running copy may still be starting and not listen yet: retry until the deadline.
    do {
        if (exchange_until(socket_path_, request, deadline) == std::optional<std::string>(kReply)) return true;
        usleep(20000);
    } while (detail::now_ms() < deadline);
    return false;
}

}  // namespace kes::services
