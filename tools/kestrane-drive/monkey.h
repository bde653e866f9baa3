// The monkey: random events from a seed, written as the script lines the interpreter runs (the
// same seed the same lines), and the watch kept over a run so a crash or a hang names its event.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/services/status.h"
#include "platform/ui/message.h"
#include "tools/kestrane-drive/drive.h"

namespace kes::ui {
class Desktop;
}

namespace kes::drive {

class Monkey {
public:
    // `progress` counts the lines asked for, for the watchdog; it may be null.
    Monkey(const MonkeyRun& run, ui::Desktop& desktop, std::atomic<std::int64_t>* progress);

    // The next line of the run into `line`; nullopt at its end, a failure when the run hangs.
    services::Status Next(bool main_open, std::optional<std::string>& line);

    const MonkeyRun& run() const { return run_; }
    std::int64_t events_run() const { return events_run_; }

private:
    services::Status ModalPatience(std::string& line);
    std::string RandomEvent();
    std::string RandomKey();
    gfx::Point RandomPoint();
    gfx::Point Inside(gfx::Rect r);
    void Shown(ui::Hwnd h, std::vector<ui::Hwnd>& found) const;
    std::uint64_t Below(std::uint64_t n) { return random_() % n; }
    bool Chance(int percent) { return Below(100) < static_cast<std::uint64_t>(percent); }

    const MonkeyRun& run_;
    ui::Desktop& desktop_;
    std::atomic<std::int64_t>* progress_;
    std::mt19937_64 random_;
    std::vector<std::string> pending_;  // lines the monkey runs before its next event
    std::int64_t events_run_ = 0;
    int modal_events_ = 0;
};

// While it lives, an abort (the sanitizers end by one) first names the event the run was at.
class LastWords {
public:
    explicit LastWords(std::uint64_t seed);
    ~LastWords();
    LastWords(const LastWords&) = delete;
    LastWords& operator=(const LastWords&) = delete;
};

// Ends the process with status 3 when no line has begun for `hang_seconds`: a line that never
// returns lets no next line begin.
class Watchdog {
public:
    Watchdog(int hang_seconds, const std::atomic<std::int64_t>& progress);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex lock_;
    std::condition_variable finished_signal_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace kes::drive
