// Ends the process when a display it opened shows no window in time: a display that accepts a
// program and never maps its windows would otherwise leave it running unseen, holding whatever
// it holds (the single-copy lock). Not for use outside platform/ui.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kes::ui {

class ShowWatch {
public:
    ShowWatch() = default;
    ~ShowWatch() { Disarm(); }
    ShowWatch(const ShowWatch&) = delete;
    ShowWatch& operator=(const ShowWatch&) = delete;

    // Unless Disarm comes within `timeout_ms`, `why` goes to standard error and the process ends
    // with status 1.
    void Arm(int timeout_ms, std::string why);
    // A window was shown: the watch ends. Safe from any thread, and again.
    void Disarm();
    bool Armed() const { return thread_.joinable(); }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool disarmed_ = false;
    std::thread thread_;
};

}  // namespace kes::ui
