// kestrane-calc: a month's pay statement from a script on standard input,
// without the window. Settings writes are printed, never stored.
#include <iostream>
#include <string_view>

#include "app/for_main.h"
#include "app/statement_groups.h"
#include "tools/kestrane-calc/script_runner.h"

namespace {

// Printed to standard output for --help or -h, and to standard error after an argument is
// rejected.
constexpr std::string_view kUsage =
    "usage: kestrane-calc [--statement | --statement-csv | --year-csv] < script\n"
    "Runs the script's lines against a freshly opened main window and prints what happens.\n"
    "With --statement it prints the messages and, after each compute, the pay slip in the\n"
    "window's words instead: printf 'compute\\n' | kestrane-calc --statement\n"
    "With --statement-csv it prints only the pay slips, as CSV for a spreadsheet.\n"
    "With --year-csv it prints only the year plan, at each year line, as CSV for a spreadsheet.\n"
    "  Name(i)=text | TextOld=text   write a field's text (its change rules run)\n"
    "  CheckOld=0|1 | CheckJi=0|1    set a check box\n"
    "  WarnSet=0|1 | WarnOld=0|1     arm or disarm a minimum-wage warning\n"
    "  type Name(i)=chars            key presses at the end of the text (\\b is backspace)\n"
    "  leave Name(i)                 the field loses the focus\n"
    "  compute                       the compute command, then every field\n"
    "  TaxTable=2008|2011|2019       choose the tax table (its threshold goes into TextZhenCe(3))\n"
    "  Special=AMOUNT                the month's special additional deductions (2019 table)\n"
    "  Bonus=AMOUNT                  the annual bonus (else the month's 年度奖金), paid once\n"
    "  BonusMonth=M                  the month the bonus is paid (1 to 12; 12 when not given)\n"
    "  BonusTaxed=separate|merged    the bonus taxed alone, or as wage income of its month\n"
    "  Month(M).Wage=AMOUNT          month M's set wage (0: no pay); unset months are the last\n"
    "                                computed month, its 年度奖金 taken out\n"
    "  Month(M).Special=AMOUNT       month M's special additional deductions\n"
    "  Month(M).Other=AMOUNT         month M's other deductions (private pension and the like)\n"
    "  Month(M).Labour=AMOUNT        labour income paid in month M\n"
    "  Month(M).NewEmployer=1        month M starts with a new employer\n"
    "  FirstIncomeThisYear=0|1       the year's first wage income: months count from January\n"
    "  LastYearSmall=0|1             last year's whole wage at this employer was at most 60000\n"
    "  Illness=AMOUNT                the year's personal share of serious-illness costs\n"
    "  year                          the 2019 year planned month by month, the bonus, labour\n"
    "                                income and the year-end settlement\n"
    "Blank lines and lines starting with # are skipped. A refused value on the lines from\n"
    "TaxTable on is reported and the script goes on; it then ends with status 2.\n";

}  // namespace

// Takes at most one option. With none, the runner prints the journal and, after each compute,
// every field. Exits 0 after help, 2 on a bad argument, and otherwise with run_calc_script's
// status.
int main(int argc, char** argv) {
    bool statement = false, statement_csv = false, year_csv = false;
    if (argc > 1) {
        const std::string_view arg = argv[1];
        // Help is honoured only as the sole argument.
        if (argc == 2 && (arg == "--help" || arg == "-h")) {
            std::cout << kUsage;
            return 0;
        }
        // --statement-csv sets both flags: it is the statement mode with CSV output.
        if (argc == 2 && (arg == "--statement" || arg == "--statement-csv")) {
            statement = true;
            statement_csv = arg == "--statement-csv";
        } else if (argc == 2 && arg == "--year-csv") {
            year_csv = true;
        } else {
            // After a known option, the first extra argument is named; otherwise argv[1] itself is
            // unknown. For example, "--year-csv x" reports x, and "--foo" reports --foo.
            std::cerr << "kestrane-calc: unexpected argument: "
                      << (arg == "--statement" || arg == "--statement-csv" || arg == "--year-csv" ? argv[2] : argv[1])
                      << '\n'
                      << kUsage;
            return 2;
        }
    }
    // Unties the C++ streams from C stdio so they buffer on their own; nothing here uses C stdio.
    std::ios::sync_with_stdio(false);
    // A null group list selects the plain or year CSV output in the runner.
    if (!statement) return kes::calc::run_calc_script(std::cin, std::cout, std::cerr, nullptr, year_csv);
    // The slip is laid out by groups taken from the main window's design. year_csv is passed as
    // false because the options exclude each other.
    const std::vector<kes::calc::StatementGroup> groups = kes::app::StatementGroups(kes::app::ForMainDesign());
    return kes::calc::run_calc_script(std::cin, std::cout, std::cerr, &groups, false, statement_csv);
}
