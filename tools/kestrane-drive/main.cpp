// kestrane-drive: the program driven by a script on standard input, for tests. See usage below.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/kestrane-drive/drive.h"

namespace {

constexpr std::string_view kUsage =
    "usage: kestrane-drive [--settings DIR] < script\n"
    "Starts the main window as kestrane does, without a screen, its settings in DIR (else in a new\n"
    "empty folder), and runs the script's lines while the program waits for input:\n"
    "  every kestrane-calc line (Name(i)=text, CheckOld=, CheckJi=, WarnSet=, WarnOld=, compute,\n"
    "  type Name(i)=chars, leave Name(i)), applied to the window's own controls\n"
    "  click|rclick|dclick NAME [X Y]   move NAME [X Y] | move X Y   wheel NAME up|down\n"
    "  key KEYS (Tab, shift+Tab, Return, space, alt+F4, ctrl+Next, BackSpace, 1, a)\n"
    "  wait MS   get PATH   windows   answer on|off   showmessage FLAGS TITLE|TEXT\n"
    "  shot FILE   print   restart\n"
    "NAME is [Form.]Control[(i)]; PATH is focus or NAME.Property. A message's line breaks are\n"
    "written \\r and \\n.\n";

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    bool own_folder = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--settings" && i + 1 < argc) {
            folder = argv[++i];
            continue;
        }
        std::cerr << "kestrane-drive: unexpected argument: " << arg << '\n' << kUsage;
        return 2;
    }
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
    const int status = kes::drive::RunDrive(folder, std::cin, std::cout, std::cerr);
    // A folder made for this run only goes with it.
    if (own_folder) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return status;
}
