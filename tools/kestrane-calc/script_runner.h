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
#include "calc/month.h"
#include "calc/pay_model.h"
#include "calc/statement.h"
#include "calc/tax_year.h"
#include "calc/year_plan.h"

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
        TaxTable,  // TaxTable=2008|2011|2019
        Special,   // Special=AMOUNT: the month's special additional deductions
        Bonus,     // Bonus=AMOUNT: the annual bonus of the year view
        Year,      // year: the 2019 year from the last computed month
        Plan,      // Month(M).Wage|Special|Other|Labour|NewEmployer=, FirstIncomeThisYear=,
                   // LastYearSmall=, Illness=, BonusMonth=, BonusTaxed=: `text` names it
        Refused,   // a line above with a value it cannot take: `text` says why
    };
    Kind kind = Kind::Nothing;
    ControlId field;        // Leave, Type, SetField
    std::string text;       // SetField: the text, blanks kept; SetFlag: the flag's name; Special: the amount
    bool on = false;        // SetFlag
    std::vector<int> keys;  // Type: one code per character, kBackspace for \b
    TaxTableYear table = TaxTableYear::y2008;  // TaxTable
    double amount = 0;                         // Special, Bonus, Plan
    int month = 0;                             // Plan: 1 to 12 for a month's line and BonusMonth
};

// The plan as the line sets it (Bonus and the Plan lines; others leave it alone).
void ApplyPlanLine(const ScriptLine& line, PlanChoices& plan);

// Reads one line; nullopt with `why` ("unknown command", "no such field", "value must be 0 or
// 1") when it is not a line of the language.
std::optional<ScriptLine> read_script_line(std::string_view text, std::string* why);

// The lines `year` prints for the plan built on the last computed month: twelve "month M
// cumulative_taxable=X cumulative_tax=Y withheld=Z", "bonus separate=S merged=G
// better=separate|merged", "labour income=I withheld=L" and "settlement income=A taxable=B tax=C
// withheld=D due=E filing=required|refund|not-required". nullopt with `why` set when there is
// no year to show.
std::optional<std::string> YearLines(const std::optional<MonthInput>& last, const PlanChoices& choices,
                                     std::string* why);
// The same plan as CSV (PlanCsv).
std::optional<std::string> YearCsv(const std::optional<MonthInput>& last, const PlanChoices& choices, std::string* why);

// Runs the script read from `in` and writes what happens to `out`. Returns
// the exit status: 0 at the end of the script or when a command closes the
// window, 2 after a line it cannot run (reported on `err`, naming the line).
// A line whose value is refused (Kind::Refused, or `year` with no 2019 month) is reported the
// same way, but the script goes on; the status at its end is 2.
// Given the slip's groups, it writes only the messages ("提示: text") and, after each compute,
// the pay slip instead of every field; with `statement_csv` only the slips, as CSV. With
// `year_csv` it writes only what `year` gives, as CSV.
int run_calc_script(std::istream& in, std::ostream& out, std::ostream& err,
                    const std::vector<StatementGroup>* statement = nullptr, bool year_csv = false,
                    bool statement_csv = false);

}  // namespace kes::calc
