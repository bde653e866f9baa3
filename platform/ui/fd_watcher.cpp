#include "platform/ui/fd_watcher.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kes::ui {

FdWatcher::FdWatcher(std::function<void(int)> readable) : readable_(std::move(readable)) {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
    thread_ = std::thread([this] { Run(); });
}

FdWatcher::~FdWatcher() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    Nudge();
    thread_.join();
    for (const int fd : pipe_)
        if (fd >= 0) close(fd);
}

void FdWatcher::Arm(int fd) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (std::find(armed_.begin(), armed_.end(), fd) != armed_.end()) return;
        armed_.push_back(fd);
    }
    Nudge();
}

void FdWatcher::Disarm(int fd) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase(armed_, fd);
    }
    // The thread may still be in poll() on it: a descriptor closed now must not be reported.
    Nudge();
}

void FdWatcher::Nudge() {
    if (pipe_[1] < 0) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(pipe_[1], &byte, 1);  // a full pipe already wakes it
}

void FdWatcher::Run() {
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
            fds.push_back({pipe_[0], POLLIN, 0});
            for (const int fd : armed_) fds.push_back({fd, POLLIN, 0});
        }
        if (pipe_[0] < 0) return;
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) {
            char drain[64];
            while (read(pipe_[0], drain, sizeof drain) > 0) {}
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            bool still_armed = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                const auto it = std::find(armed_.begin(), armed_.end(), fds[i].fd);
                if (it != armed_.end()) {
                    armed_.erase(it);
                    still_armed = true;
                }
            }
            if (still_armed) readable_(fds[i].fd);
        }
    }
}

}  // namespace kes::ui
