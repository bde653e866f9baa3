// The event loop: the queue of posted messages, the one timer queue, sleeping until the next
// event or timer, quitting, and the lifetime rule's bookkeeping (how deep the dispatch is and
// the objects waiting to be freed once it has unwound). Not for use outside platform/ui.
//
// Threads. The loop, and every window and handler it runs, has the main thread to itself. Beside
// it run three of ours (SDL's audio plays the beep on a thread of SDL's own), and none touches a
// window or the loop's state:
//  - the display opener (SdlBackend, Opening::Beside; app/main.cpp) opens SDL's video while
//    the main thread loads the fonts and builds the main window from its design, which needs
//    no display; the backend joins it at its first call that needs the display, after which
//    SDL is used on the main thread only;
//  - the accessibility question (app/main.cpp) asks the session bus whether assistive technology
//    listens, in the same wait, and is joined before the display is checked;
//  - the fd watcher (fd_watcher.h), made by the SDL backend when the first descriptor is watched
//    (the end signals' pipe, the accessibility bridge's bus), sleeps in poll() and wakes SDL's
//    wait with a pushed event, since SDL cannot wait on a descriptor itself; it lives as long as
//    the backend. The headless backend polls its descriptors on the loop's thread instead.
// The environment is set only while no other thread of ours runs (SdlBackend::SetApplicationId
// and HoldOffSessionBus before the first starts, HoldOffSessionBus again once both are joined):
// a setenv beside another thread's getenv is a race.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

namespace kes::ui {

class Compositor;
class InputRouter;
class Messenger;
class WindowTree;

// Something freed later (see Desktop::DeleteLater).
struct Deferred {
    virtual ~Deferred() = default;
};

class EventLoop {
public:
    EventLoop(Messenger& messenger, Backend& backend, WindowTree& tree, InputRouter& router, Compositor& compositor)
        : messenger_(messenger), backend_(backend), tree_(tree), router_(router), compositor_(compositor) {}

    void Post(const Msg& m) { queue_.push_back(m); }
    // Work for the loop's next pass from code that has no window to post to.
    void PostTask(std::function<void()> task) {
        tasks_.push_back(std::move(task));
        backend_.Wake();
    }

    // Window timers: WM_TIMER with wParam = id every interval.
    void SetTimer(Hwnd h, std::uintptr_t id, int interval_ms);
    bool KillTimer(Hwnd h, std::uintptr_t id);
    void KillTimers(Hwnd h);

    // Descriptors: `handler` runs each time `fd` can be read, until unwatched.
    void WatchReadable(int fd, std::function<void()> handler);
    void UnwatchReadable(int fd);
    void Readable(int fd);

    // One pass: backend events, posted messages, due timers, hover, painting; then, when
    // nothing was done and `may_wait`, a sleep of at most `limit_ms` (negative: until the next
    // timer or event). True when it did something.
    bool Pass(bool may_wait, std::int64_t limit_ms);
    int Run();
    void RunFor(std::int64_t ms);
    void Quit(int code);
    bool QuitAsked() const { return quit_; }
    bool Stalled() const { return stalled_; }
    void ClearStalled() { stalled_ = false; }

    // A message (or a hook, or a form's own event) is being handled.
    void EnterDispatch() { ++depth_; }
    void LeaveDispatch() { --depth_; }
    // Frees `object` now when no dispatch is under way, else once it has unwound.
    void Defer(std::unique_ptr<Deferred> object);
    // With no dispatch under way: frees what waits, and the records of destroyed windows.
    void Reap();

private:
    bool FireDueTimers();

    struct TimerRec {
        Hwnd hwnd = 0;
        std::uintptr_t id = 0;
        int interval = 1;
        std::int64_t due = 0;
    };

    Messenger& messenger_;
    Backend& backend_;
    WindowTree& tree_;
    InputRouter& router_;
    Compositor& compositor_;
    std::deque<Msg> queue_;
    std::deque<std::function<void()>> tasks_;
    std::vector<TimerRec> timers_;
    std::vector<std::pair<int, std::function<void()>>> readable_;
    bool quit_ = false;
    int quit_code_ = 0;
    bool stalled_ = false;
    int depth_ = 0;
    std::vector<std::unique_ptr<Deferred>> deferred_;
};

}  // namespace kes::ui
