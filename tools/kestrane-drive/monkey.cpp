#include "tools/kestrane-drive/monkey.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/forms/form.h"
#include "platform/ui/by_handle.h"
#include "platform/ui/desktop.h"
#include "tools/kestrane-drive/targets.h"

namespace kes::drive {

namespace {

// The event a monkey run is at, for the last words of a run that crashes or hangs; the watchdog
// reads it under the lock, a dying process without.
char g_event[512] = "";
std::mutex g_event_lock;

void SayEventAndDie(int signal) {
    std::fputs(g_event, stderr);
    std::fflush(stderr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

Monkey::Monkey(const MonkeyRun& run, ui::Desktop& desktop, std::atomic<std::int64_t>* progress)
    : run_(run), desktop_(desktop), progress_(progress), random_(run.seed) {}

services::Status Monkey::Next(bool main_open, std::optional<std::string>& line) {
    line.reset();
    if (progress_) progress_->fetch_add(1);
    if (!pending_.empty()) {
        line = pending_.front();
        pending_.erase(pending_.begin());
        return services::Status::success();
    }
    if (!main_open) {
        // Closed by the last event: the settings it leaves are checked before it starts again.
        pending_ = {"restart"};
        line = "check";
        return services::Status::success();
    }
    if (events_run_ >= run_.events) return services::Status::success();
    std::string next;
    if (services::Status patient = ModalPatience(next); !patient) return patient;
    ++events_run_;
    if (next.empty()) next = RandomEvent();
    {
        const std::lock_guard lock(g_event_lock);
        std::snprintf(g_event, sizeof g_event, "kestrane-drive: monkey seed %llu, event %lld of %lld: %s\n",
                      static_cast<unsigned long long>(run_.seed), static_cast<long long>(events_run_),
                      static_cast<long long>(run_.events), next.c_str());
    }
    // A person takes a moment between two events.
    if (const std::uint64_t pause = Below(160); pause > 0) pending_ = {"wait " + std::to_string(pause)};
    line = std::move(next);
    return services::Status::success();
}

// When some modal window has stayed open at every event for long (a new one may follow each that
// closes), the sure ways out are tried: the last one's taskbar button brings it to the front, then
// Escape, then Alt+F4. One still open after all that is a loop no event can end. Leaves `line`
// empty when no such step is due.
services::Status Monkey::ModalPatience(std::string& line) {
    constexpr int kPatience = 400;
    line.clear();
    ui::Hwnd modal = 0;
    for (const ui::Hwnd h : desktop_.GetTopLevelWindows())
        if (ui::ByHandle(desktop_).IsVisible(h) && desktop_.IsModal(h)) modal = h;
    modal_events_ = modal ? modal_events_ + 1 : 0;
    if (modal_events_ < kPatience) return services::Status::success();
    auto* form = dynamic_cast<forms::Form*>(desktop_.WindowObject(modal));
    switch (modal_events_ - kPatience) {
        case 0:
            if (form) line = "taskbar " + form->Name();
            return services::Status::success();
        case 1: line = "key Escape"; return services::Status::success();
        case 2: line = "key alt+F4"; return services::Status::success();
        default:
            return services::Status::failure("a hang: a modal window has been open at each of the last " +
                                             std::to_string(modal_events_) + " events, " +
                                             (form ? form->Name() : ui::ByHandle(desktop_).GetWindowText(modal)) +
                                             " still, after Escape and Alt+F4");
    }
}

std::string Monkey::RandomEvent() {
    // A minimised window comes back now and then by its taskbar button.
    for (const ui::Hwnd h : desktop_.GetTopLevelWindows()) {
        auto* f = dynamic_cast<forms::Form*>(desktop_.WindowObject(h));
        if (f && ui::ByHandle(desktop_).IsVisible(h) && ui::ByHandle(desktop_).IsMinimized(h) && Chance(5))
            return "taskbar " + f->Name();
    }
    const std::uint64_t kind = Below(100);
    if (kind < 30) return "key " + RandomKey();
    if (kind < 33) return "wait " + std::to_string(Chance(20) ? 500 + Below(2500) : 1 + Below(300));
    const gfx::Point p = RandomPoint();
    const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
    if (kind < 52) return "move " + at;
    if (kind < 76) return "click " + at;
    if (kind < 81) return "dclick " + at;
    if (kind < 87) return "rclick " + at;
    if (kind < 94) return "wheel " + at + (Chance(50) ? " up" : " down");
    const gfx::Point q =
        Chance(50) ? RandomPoint()
                   : gfx::Point{p.x + static_cast<int>(Below(161)) - 80, p.y + static_cast<int>(Below(161)) - 80};
    return "drag " + at + " " + std::to_string(q.x) + " " + std::to_string(q.y);
}

std::string Monkey::RandomKey() {
    static const char* const kNamed[] = {
        "Tab",    "Tab",       "shift+Tab", "Return",     "Return",     "Escape",       "space",      "space",
        "alt+F4", "BackSpace", "BackSpace", "Delete",     "Left",       "Right",        "Up",         "Down",
        "Home",   "End",       "Prior",     "Next",       "ctrl+Next",  "ctrl+Prior",   "ctrl+Tab",   "alt+space",
        "F1",     "F4",        "F10",       "shift+Left", "shift+Home", "shift+End",    "ctrl+a",     "ctrl+c",
        "ctrl+v", "ctrl+v",    "ctrl+x",    "ctrl+z",     "Insert",     "shift+Insert", "ctrl+Insert"};
    constexpr std::string_view kFigures = "0123456789..";
    constexpr std::string_view kOthers = "abcdefghijklmnopqrstuvwxyz-";
    const std::uint64_t r = Below(100);
    if (r < 40) return std::string(1, kFigures[Below(kFigures.size())]);
    if (r < 50) return std::string(1, kOthers[Below(kOthers.size())]);
    if (r < 55) return std::string("alt+") + kOthers[Below(26)];
    return kNamed[Below(std::size(kNamed))];
}

// Anywhere on the screen now and then; mostly on an open window: its title bar (the caption
// buttons and the system menu's icon), one of its controls (the tabs along their top), or
// anywhere on it and a little around it.
gfx::Point Monkey::RandomPoint() {
    const gfx::Rect screen = desktop_.GetScreenRect();
    std::vector<ui::Hwnd> open;
    for (const ui::Hwnd h : desktop_.GetTopLevelWindows())
        if (ui::ByHandle(desktop_).IsVisible(h) && !ui::ByHandle(desktop_).IsMinimized(h)) open.push_back(h);
    const ui::Hwnd active = desktop_.GetActiveWindow();
    if (open.empty() || Chance(8)) return Inside(screen);
    const ui::Hwnd top =
        active && ui::ByHandle(desktop_).IsVisible(active) && !ui::ByHandle(desktop_).IsMinimized(active) && Chance(75)
            ? active
            : open[Below(open.size())];
    const gfx::Rect r = ScreenRect(desktop_, top);
    const std::uint64_t where = Below(100);
    if (where < 20) return Inside({r.x, r.y, r.width, std::min(r.height, 32)});
    if (where < 70) {
        std::vector<ui::Hwnd> controls;
        Shown(top, controls);
        if (!controls.empty()) {
            const gfx::Rect c = ScreenRect(desktop_, controls[Below(controls.size())]);
            return Inside(Chance(30) ? gfx::Rect{c.x, c.y, c.width, std::min(c.height, 24)} : c);
        }
    }
    return Inside({r.x - 10, r.y - 10, r.width + 20, r.height + 20});
}

gfx::Point Monkey::Inside(gfx::Rect r) {
    return {r.x + static_cast<int>(Below(static_cast<std::uint64_t>(std::max(r.width, 1)))),
            r.y + static_cast<int>(Below(static_cast<std::uint64_t>(std::max(r.height, 1))))};
}

// Every window inside `h` that is shown.
void Monkey::Shown(ui::Hwnd h, std::vector<ui::Hwnd>& found) const {
    for (const ui::Hwnd c : desktop_.GetChildren(h)) {
        if (!ui::ByHandle(desktop_).IsVisible(c)) continue;
        found.push_back(c);
        Shown(c, found);
    }
}

LastWords::LastWords(std::uint64_t seed) {
    std::snprintf(g_event, sizeof g_event, "kestrane-drive: monkey seed %llu, before its first event\n",
                  static_cast<unsigned long long>(seed));
    std::signal(SIGABRT, SayEventAndDie);
}

LastWords::~LastWords() { std::signal(SIGABRT, SIG_DFL); }

Watchdog::Watchdog(int hang_seconds, const std::atomic<std::int64_t>& progress) {
    thread_ = std::thread([this, hang_seconds, &progress] {
        std::unique_lock held(lock_);
        std::int64_t seen = -1;
        auto since = std::chrono::steady_clock::now();
        while (!finished_) {
            finished_signal_.wait_for(held, std::chrono::milliseconds(200));
            const auto now = std::chrono::steady_clock::now();
            if (const std::int64_t p = progress.load(); p != seen) {
                seen = p;
                since = now;
            } else if (now - since >= std::chrono::seconds(hang_seconds)) {
                const std::lock_guard event(g_event_lock);
                std::fprintf(stderr, "kestrane-drive: a hang: no line has begun for %d s; the last one:\n%s",
                             hang_seconds, g_event);
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    });
}

Watchdog::~Watchdog() {
    {
        const std::lock_guard held(lock_);
        finished_ = true;
    }
    finished_signal_.notify_one();
    thread_.join();
}

}  // namespace kes::drive
