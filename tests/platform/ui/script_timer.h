// A test's script clock: calls a function every interval on the desktop's loop, through the
// timer of a hidden window of its own (a child of `host`, else a hidden top-level window).
#pragma once

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/ui/by_handle.h"
#include "platform/ui/desktop.h"

namespace kes::ui::test {

class ScriptTimer {
public:
    // Made stopped, like a timer control with its interval set.
    ScriptTimer(Desktop& desktop, int interval_ms, std::function<void()> on_tick, Hwnd host = 0)
        : desktop_(desktop), interval_(std::max(interval_ms, 1)), on_tick_(std::move(on_tick)) {
        WindowDesc d;
        d.parent = host;
        d.visible = false;
        hwnd_ = desktop_.CreateWindow(d, [this](Hwnd h, Message m, WParam w, LParam l) -> LResult {
            if (m == WM_TIMER && on_tick_) {
                const std::function<void()> tick = on_tick_;  // the tick may replace it
                tick();
                return 0;
            }
            return desktop_.DefWindowProc(h, m, w, l);
        });
    }
    ~ScriptTimer() { kes::ui::ByHandle(desktop_).DestroyWindow(hwnd_); }
    ScriptTimer(const ScriptTimer&) = delete;
    ScriptTimer& operator=(const ScriptTimer&) = delete;

    void Start() { running_ = kes::ui::ByHandle(desktop_).SetTimer(hwnd_, 1, interval_); }
    void Stop() {
        kes::ui::ByHandle(desktop_).KillTimer(hwnd_, 1);
        running_ = false;
    }
    bool IsRunning() const { return running_ && desktop_.IsWindow(hwnd_); }
    void SetOnTick(std::function<void()> on_tick) { on_tick_ = std::move(on_tick); }

private:
    Desktop& desktop_;
    Hwnd hwnd_ = 0;
    int interval_;
    std::function<void()> on_tick_;
    bool running_ = false;
};

}  // namespace kes::ui::test
