#include "platform/services/file_util.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace kes::services::detail {

std::string home_folder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    struct passwd* pw = getpwuid(getuid());
    if (pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') return pw->pw_dir;
    // Never a shared folder such as /tmp: another user could plant or read what we keep there.
    return "";
}

std::string xdg_folder(const char* variable, std::string_view fallback_below_home) {
    const char* value = std::getenv(variable);
    // Relative values are invalid by the desktop's rules and are ignored.
    if (value != nullptr && value[0] == '/') return value;
    const std::string home = home_folder();
    if (home.empty()) return "";
    return home + "/" + std::string(fallback_below_home);
}

bool owned_by_user(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && st.st_uid == geteuid();
}

Status make_folders(const std::string& path) {
    if (path.empty()) return Status::failure("empty folder name");
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return Status::success();
        errno = ENOTDIR;
        return Status::failure(errno_message("cannot create folder", path));
    }
    const std::string parent = parent_folder(path);
    if (parent != path && parent != "." && parent != "/") {
        Status up = make_folders(parent);
        if (!up) return up;
    }
    if (mkdir(path.c_str(), 0700) != 0) {
        if (errno == EEXIST) return Status::success();
        return Status::failure(errno_message("cannot create folder", path));
    }
    // The umask may have taken our own write bit away; a folder we cannot fill is useless.
    if (chmod(path.c_str(), 0700) != 0) return Status::failure(errno_message("cannot protect folder", path));
    // The new folder's name is on disk only once its parent is flushed; a crash right after the
    // first save must not take the saved file with it.
    const int dir = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return Status::success();
}

namespace {

// Keeps `fd` when it is a regular file of this user; a FIFO, a device or a socket in its place
// (or another user's file) is refused as if it could not be opened.
int keep_if_regular(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int code = errno;
        close(fd);
        errno = code;
        return -1;
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        errno = S_ISREG(st.st_mode) ? EPERM : EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace

int open_private(const std::string& path, int flags) {
    // Never blocks on a FIFO or a device, and never follows a link planted in its place.
    flags |= O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    // A few rounds cover a file removed between the two calls; a dangling link ends in ENOENT.
    for (int round = 0; round < 3; ++round) {
        int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            // Whatever the umask, the owner keeps reading and writing a file we made.
            fchmod(fd, 0600);
            return fd;
        }
        if (errno != EEXIST) return -1;
        fd = open(path.c_str(), flags);
        if (fd >= 0) return keep_if_regular(fd);
        if (errno != ENOENT) return -1;
    }
    return -1;
}

std::string parent_folder(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

std::string errno_message(std::string_view what, const std::string& path) {
    const int code = errno;
    std::string message(what);
    message += ": ";
    message += path;
    message += ": ";
    message += std::strerror(code);
    return message;
}

long long now_ms() {
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace kes::services::detail
