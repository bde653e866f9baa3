// The program driven by a script: the main window started as kestrane starts it, on the headless
// backend with a held clock, each line of the script run when the program waits for input. The
// monkey writes the script itself: random events from a seed, the same seed the same events.
// drive.cpp interprets the verbs; targets.h finds what a line names, monkey.h writes the monkey's
// lines, settings_check.h checks the settings file the program leaves.
#pragma once

#include <charconv>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace kes::drive {

// A whole number written in decimal digits, with an optional "-"; nullopt for anything else.
template <class T = int>
std::optional<T> Whole(std::string_view s) {
    T v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Runs the script read from `in` against the program whose settings live in `settings_folder`
// (created when missing) and writes what happens to `out`; a line that cannot be carried out is
// named on `err`. Returns the exit status: 0, or 2 after a bad line.
int RunDrive(const std::string& settings_folder, std::istream& in, std::ostream& out, std::ostream& err);

struct MonkeyRun {
    std::uint64_t seed = 1;
    std::int64_t events = 0;
    // Writes every line it runs to `out`, what the program did as comments: a script that replays the run.
    bool trace = false;
    // Wall-clock seconds one line may take before the run counts as hung.
    int hang_seconds = 60;
    // Puts the program on the desktop's accessibility bus while it runs, so that a client reads
    // and drives its tree as windows open and close under it.
    bool accessibility = false;
};

// Runs `run.events` random events against the program (pointer moves, clicks, drags, the wheel,
// keys, waits), starting it again on the same settings whenever they close it, and checks after
// every close that the settings file parses and holds only texts the fields could hold. A failing
// check, a line that fails or a hang is named on `err` with the seed and the event number.
// Returns 0, 1 when the run could not begin, 2 after a failure, 3 after a hang.
int RunMonkey(const std::string& settings_folder, const MonkeyRun& run, std::ostream& out, std::ostream& err);

}  // namespace kes::drive
