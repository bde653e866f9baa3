#include "platform/ui/show_watch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace kes::ui {

void ShowWatch::Arm(int timeout_ms, std::string why) {
    if (thread_.joinable()) return;
    thread_ = std::thread([this, timeout_ms, why = std::move(why)] {
        std::unique_lock lock(mutex_);
        if (done_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return disarmed_; })) return;
        std::fprintf(stderr, "%s\n", why.c_str());
        std::fflush(stderr);
        // Nothing else may run on: the thread that would end the program is stuck in the display.
        std::_Exit(1);
    });
}

void ShowWatch::Disarm() {
    {
        const std::lock_guard lock(mutex_);
        disarmed_ = true;
    }
    done_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace kes::ui
