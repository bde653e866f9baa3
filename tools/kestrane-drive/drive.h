// The program driven by a script: the main window started as kestrane starts it, on the headless
// backend with a held clock, each line of the script run when the program waits for input.
#pragma once

#include <iosfwd>
#include <string>

namespace kes::drive {

// Runs the script read from `in` against the program whose settings live in `settings_folder`
// (created when missing) and writes what happens to `out`; a line that cannot be carried out is
// named on `err`. Returns the exit status: 0, or 2 after a bad line.
int RunDrive(const std::string& settings_folder, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kes::drive
