// kestrane-drive: the program driven by a script on standard input, for tests. See usage below.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "tools/kestrane-drive/drive.h"

namespace {

// Printed whole for --help or -h, and after the error for an unexpected argument.
constexpr std::string_view kUsage =
    "usage: kestrane-drive [--settings DIR] < script\n"
    "       kestrane-drive [--settings DIR] --monkey N [--seed S] [--trace] [--hang-seconds T]\n"
    "                      [--accessibility]\n"
    "Starts the main window as kestrane does, without a screen, its settings in DIR (else in a new\n"
    "empty folder), and runs the script's lines while the program waits for input:\n"
    "  every kestrane-calc line (Name(i)=text, CheckOld=, CheckJi=, WarnSet=, WarnOld=, compute,\n"
    "  type Name(i)=chars, leave Name(i)), applied to the window's own controls\n"
    "  click|rclick|dclick|move NAME [X Y] | X Y   wheel NAME|X Y up|down   drag X1 Y1 X2 Y2\n"
    "  key KEYS (Tab, shift+Tab, Return, space, alt+F4, ctrl+Next, BackSpace, 1, a)\n"
    "  wait MS   get PATH   windows   answer on|off   showmessage FLAGS TITLE|TEXT\n"
    "  shot FILE   print   restart   taskbar FORM   check (the settings file)\n"
    "  choose [PATH]   the next file chooser answers PATH (no PATH: the user cancels)\n"
    "NAME is [Form.]Control[(i)]; PATH is focus or NAME.Property; a bare X Y is a point on the\n"
    "screen. A message's line breaks are written \\r and \\n.\n"
    "--monkey N runs N random events from seed S (default 1) instead of a script, starting the\n"
    "program again whenever they close it and checking the settings file each time; --trace\n"
    "prints the lines it runs, a script that replays the run. A failure names the seed and the\n"
    "event (exit status 2); a line that takes T seconds (default 60) is a hang (exit status 3).\n"
    "--accessibility puts the program on the desktop's accessibility bus meanwhile.\n";

// A whole number of at least `least` for an option; nullopt for anything else.
std::optional<long long> Count(std::string_view text, long long least) {
    // Whole turns away empty text, a lone "-" and trailing characters, so "12x" fails; "--seed 0"
    // fails here because its least is 1, while "--monkey 0" passes.
    const std::optional<long long> v = kes::drive::Whole<long long>(text);
    return v && *v >= least ? v : std::nullopt;
}

}  // namespace

// Parses every argument first, making a settings folder only when --settings gave none, then runs
// either the script from standard input or the monkey, and removes a folder it made before
// returning the mode's status.
int main(int argc, char** argv) {
    std::string folder;
    bool own_folder = false;
    std::optional<kes::drive::MonkeyRun> monkey;
    // Any monkey option creates the run on first use, so "--trace" alone already chooses monkey
    // mode with its default of 0 events.
    auto monkey_run = [&]() -> kes::drive::MonkeyRun& {
        if (!monkey) monkey.emplace();
        return *monkey;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // "--settings" as the last argument has no value, fails this test and ends at the
        // unexpected-argument error.
        if (arg == "--settings" && i + 1 < argc) {
            folder = argv[++i];
            continue;
        }
        if (arg == "--trace") {
            monkey_run().trace = true;
            continue;
        }
        if (arg == "--accessibility") {
            monkey_run().accessibility = true;
            continue;
        }
        // The value is taken with ++i before it is checked, so the error below names the value in
        // argv[i], not the option.
        if ((arg == "--monkey" || arg == "--seed" || arg == "--hang-seconds") && i + 1 < argc) {
            // --monkey accepts 0 events; --seed and --hang-seconds need at least 1.
            const auto n = Count(argv[++i], arg == "--monkey" ? 0 : 1);
            if (n && arg == "--monkey") {
                monkey_run().events = *n;
                continue;
            }
            if (n && arg == "--seed") {
                monkey_run().seed = static_cast<std::uint64_t>(*n);
                continue;
            }
            // Reached with a number only for --hang-seconds; the 86400 ceiling keeps the cast to
            // int in range.
            if (n && *n <= 86400) {
                monkey_run().hang_seconds = static_cast<int>(*n);
                continue;
            }
            std::cerr << "kestrane-drive: " << arg << " takes a whole number, not " << argv[i] << '\n';
            return 2;
        }
        std::cerr << "kestrane-drive: unexpected argument: " << arg << '\n' << kUsage;
        return 2;
    }
    // Uses TMPDIR when it is set and not empty, otherwise /tmp; mkdtemp rewrites the trailing
    // XXXXXX in place, so pattern then names the folder it made.
    if (folder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kestrane-drive-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::cerr << "kestrane-drive: cannot make a settings folder in " << pattern << '\n';
            return 1;
        }
        folder = pattern;
        own_folder = true;
    }
    int status = 0;
    if (monkey) {
        status = kes::drive::RunMonkey(folder, *monkey, std::cout, std::cerr);
    } else {
        status = kes::drive::RunDrive(folder, std::cin, std::cout, std::cerr);
    }
    // A folder made for this run only goes with it.
    if (own_folder) {
        // The error_code overload keeps a failed removal from throwing, and the mode's status is
        // returned unchanged either way.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return status;
}
