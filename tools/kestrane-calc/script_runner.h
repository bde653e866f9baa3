// The script language of kestrane-calc: field writes, key presses, focus
// changes and compute commands, one a line, run against a fresh main window.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/fields.h"
#include "tools/kestrane-calc/statement.h"

namespace kes::calc {

// One line of the language, read. kestrane-drive reads the same lines with this, so the two
// tools accept and refuse exactly the same ones.
struct ScriptLine {
    enum class Kind {
        Nothing,   // blank, or a comment starting with #
        Compute,   // compute
        Leave,     // leave Name(i)
        Type,      // type Name(i)=chars
        SetField,  // Name(i)=text
        SetFlag,   // CheckOld=, CheckJi=, WarnSet=, WarnOld= with 0 or 1
    };
    Kind kind = Kind::Nothing;
    ControlId field;        // Leave, Type, SetField
    std::string text;       // SetField: the text, blanks kept; SetFlag: the flag's name
    bool on = false;        // SetFlag
    std::vector<int> keys;  // Type: one code per character, kBackspace for \b
};

// Reads one line; nullopt with `why` ("unknown command", "no such field", "value must be 0 or
// 1") when it is not a line of the language.
std::optional<ScriptLine> read_script_line(std::string_view text, std::string* why);

// Runs the script read from `in` and writes what happens to `out`. Returns
// the exit status: 0 at the end of the script or when a command closes the
// window, 2 after a line it cannot run (reported on `err`, naming the line).
// Given the slip's groups, it writes only the messages ("提示: text") and, after each compute,
// the pay slip instead of every field.
int run_calc_script(std::istream& in, std::ostream& out, std::ostream& err,
                    const std::vector<StatementGroup>* statement = nullptr);

}  // namespace kes::calc
