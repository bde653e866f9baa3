// A thread that sleeps in poll() on file descriptors the loop waits for, so a loop asleep in
// the window system's own wait hears of them without polling. Not for use outside platform/ui.
#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kes::ui {

class FdWatcher {
public:
    // `readable` runs on the watcher's thread with each descriptor that became readable; the
    // descriptor is then no longer watched until armed again, so one arrival is told once.
    explicit FdWatcher(std::function<void(int)> readable);
    ~FdWatcher();
    FdWatcher(const FdWatcher&) = delete;
    FdWatcher& operator=(const FdWatcher&) = delete;

    void Arm(int fd);
    void Disarm(int fd);

private:
    void Run();
    void Nudge();

    std::function<void(int)> readable_;
    std::mutex mutex_;
    std::vector<int> armed_;
    bool stop_ = false;
    int pipe_[2] = {-1, -1};  // wakes the thread when the set changes
    std::thread thread_;
};

}  // namespace kes::ui
