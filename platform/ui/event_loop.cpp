/*
 * Runs the program's loop. Each Pass drains backend events, then only the messages and tasks
 * queued before it began, fires due timers, checks hover, composes and frees deferred objects.
 * Only when none of that did anything does it block on the backend, until the nearest timer or the
 * caller's limit. Timers are records keyed by window and id, and descriptor watches map an fd to
 * its handler. Handlers run between EnterDispatch and LeaveDispatch, and Reap frees nothing while
 * depth_ is above zero. Quit sets a flag that every loop checks, and wakes a blocked wait.
 */
#include "platform/ui/event_loop.h"

#include <algorithm>

#include "platform/ui/compositor.h"
#include "platform/ui/input_router.h"
#include "platform/ui/messenger.h"
#include "platform/ui/window_tree.h"

namespace kes::ui {

namespace {

// Mouse and keyboard ranges; these go to the router even when the target window is gone.
bool IsInputMessage(Message m) {
    return (m >= WM_MOUSEMOVE && m <= WM_MOUSEWHEEL) || (m >= WM_KEYDOWN && m <= WM_SYSCHAR);
}

}  // namespace

// Intervals below 1 ms become 1. The same window and id restart the existing timer instead of
// adding one. For example, SetTimer(h, 7, 0) at 1000 ms is due at 1001.
void EventLoop::SetTimer(Hwnd h, std::uintptr_t id, int interval_ms) {
    const int interval = std::max(interval_ms, 1);
    const std::int64_t due = backend_.NowMs() + interval;
    for (TimerRec& t : timers_)
        if (t.hwnd == h && t.id == id) {
            t.interval = interval;
            t.due = due;
            return;
        }
    timers_.push_back(TimerRec{h, id, interval, due});
}

// True only when such a timer existed.
bool EventLoop::KillTimer(Hwnd h, std::uintptr_t id) {
    return std::erase_if(timers_, [&](const TimerRec& t) { return t.hwnd == h && t.id == id; }) > 0;
}

void EventLoop::KillTimers(Hwnd h) {
    std::erase_if(timers_, [h](const TimerRec& t) { return t.hwnd == h; });
}

// Replaces any earlier handler for the same descriptor.
void EventLoop::WatchReadable(int fd, std::function<void()> handler) {
    UnwatchReadable(fd);
    readable_.emplace_back(fd, std::move(handler));
    backend_.WatchReadable(fd, true);
}

void EventLoop::UnwatchReadable(int fd) {
    if (std::erase_if(readable_, [fd](const auto& r) { return r.first == fd; }) > 0) backend_.WatchReadable(fd, false);
}

void EventLoop::Readable(int fd) {
    const auto it = std::find_if(readable_.begin(), readable_.end(), [fd](const auto& r) { return r.first == fd; });
    if (it == readable_.end()) return;  // unwatched while the news was on its way
    // Copied, so the handler may unwatch or rewatch fd without destroying the function that is
    // running.
    const std::function<void()> handler = it->second;
    EnterDispatch();
    handler();
    LeaveDispatch();
    // Armed again for the next arrival, unless the handler gave the descriptor up.
    if (std::any_of(readable_.begin(), readable_.end(), [fd](const auto& r) { return r.first == fd; }))
        backend_.WatchReadable(fd, true);
}

bool EventLoop::FireDueTimers() {
    const std::int64_t now = backend_.NowMs();
    std::vector<TimerRec> due;
    for (const TimerRec& t : timers_)
        if (t.due <= now) due.push_back(t);
    // Oldest due first; stable, so ties keep the order the timers were set in.
    std::stable_sort(due.begin(), due.end(), [](const TimerRec& a, const TimerRec& b) { return a.due < b.due; });
    for (const TimerRec& d : due) {
        // An earlier tick may have stopped, restarted or removed this timer.
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [&](const TimerRec& t) { return t.hwnd == d.hwnd && t.id == d.id; });
        // A timer restarted by an earlier tick has a new due time and is skipped this pass.
        if (it == timers_.end() || it->due != d.due) continue;
        // Ticks missed while the loop was busy are not made up for: one tick, then on.
        it->due = d.due + it->interval <= now ? now + it->interval : d.due + it->interval;
        messenger_.SendMessage(d.hwnd, WM_TIMER, d.id, 0);
    }
    // True when anything was due, even if every one of them was skipped.
    return !due.empty();
}

void EventLoop::Defer(std::unique_ptr<Deferred> object) {
    deferred_.push_back(std::move(object));
    Reap();
}

void EventLoop::Reap() {
    if (depth_ > 0) return;
    // Freeing an object may destroy windows and defer more objects: free until none is left.
    while (!deferred_.empty()) {
        // Moved out, so objects deferred while these are freed land in deferred_ and are taken by
        // the outer loop.
        std::vector<std::unique_ptr<Deferred>> now = std::move(deferred_);
        deferred_.clear();
        while (!now.empty()) now.pop_back();  // the last deferred first, as an owner frees
    }
    tree_.Reap();
    compositor_.Reap();
}

bool EventLoop::Pass(bool may_wait, std::int64_t limit_ms) {
    bool did = false;
    BackendEvent ev;
    while (!quit_ && backend_.PollEvent(ev)) {
        messenger_.HandleEvent(ev);
        did = true;
    }
    // Only what was posted before this pass: a message that posts itself again waits for the next one.
    for (std::size_t n = queue_.size(); n > 0 && !queue_.empty() && !quit_; --n) {
        Msg m = queue_.front();
        queue_.pop_front();
        did = true;
        if (IsInputMessage(m.message)) {
            router_.DispatchInput(m);
        } else if (tree_.Find(m.hwnd)) {
            router_.SetCurrentMessage(m);
            messenger_.SendMessage(m.hwnd, m.message, m.wParam, m.lParam);
        }
    }
    for (std::size_t n = tasks_.size(); n > 0 && !tasks_.empty() && !quit_; --n) {
        const std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        did = true;
        EnterDispatch();
        task();
        LeaveDispatch();
    }
    if (!quit_ && FireDueTimers()) did = true;
    router_.CheckHoverIfChanged();
    compositor_.ComposeAll();
    Reap();
    // Anything done, or anything still queued, means no wait this pass.
    if (did || !may_wait || quit_ || !queue_.empty() || !tasks_.empty()) return did;

    // -1 waits without limit. For example, a timer due at 1200 at now 1150 with a limit of 30
    // waits 30.
    std::int64_t timeout = -1;
    if (!timers_.empty()) {
        std::int64_t next = timers_.front().due;
        for (const TimerRec& t : timers_) next = std::min(next, t.due);
        timeout = std::max<std::int64_t>(0, next - backend_.NowMs());
    }
    if (limit_ms >= 0) timeout = timeout < 0 ? limit_ms : std::min(timeout, limit_ms);
    switch (backend_.WaitEvent(ev, timeout)) {
        case WaitResult::Event: messenger_.HandleEvent(ev); return true;
        case WaitResult::Timeout: return false;
        case WaitResult::Stalled: stalled_ = true; return false;
    }
    return false;
}

// Runs until Quit or until no top-level window is left. It returns -1 when the backend stalls. The
// quit state is cleared, so a later Run starts afresh.
int EventLoop::Run() {
    stalled_ = false;
    while (!quit_ && !tree_.Tops().empty()) {
        Pass(true, -1);
        if (stalled_) return -1;
    }
    const int code = quit_ ? quit_code_ : 0;
    quit_ = false;
    quit_code_ = 0;
    return code;
}

// Stops at the deadline, at Quit or on a stall.
void EventLoop::RunFor(std::int64_t ms) {
    const std::int64_t deadline = backend_.NowMs() + ms;
    stalled_ = false;
    while (!quit_) {
        const std::int64_t left = deadline - backend_.NowMs();
        if (left <= 0) break;
        Pass(true, left);
        if (stalled_) break;
    }
    // What fell due at the deadline itself runs too.
    if (!quit_) Pass(false, 0);
}

void EventLoop::Quit(int code) {
    quit_ = true;
    quit_code_ = code;
    // Makes a WaitEvent that is blocked return, so the loop sees the flag.
    backend_.Wake();
}

}  // namespace kes::ui
