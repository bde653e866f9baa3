// A month as a value: the compute command's arithmetic as one function from what the window
// shows (the field texts, the two check boxes, the tax table and the special deductions) to a
// record of everything the command does to the window (the result texts, the refusal, the
// settings it writes). No window is touched, so a plan can compute as many months as it likes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/fields.h"
#include "calc/pay_model.h"

namespace kes::calc {

// The text of every field (all_fields), empty at first; a control that is no field reads "".
class FieldTexts {
public:
    FieldTexts();

    const std::string& operator[](ControlId field) const;
    // Ignored for a control that is no field.
    void set(ControlId field, std::string_view text);

private:
    std::vector<std::string> texts_;
};

enum class ComputeOutcome {
    Completed,        // the statement was computed
    ZeroWage,         // the wage is 0 or not a number: results emptied
    BelowMinimum,     // the set wage is below the minimum wage: results emptied
    OldBelowMinimum,  // with CheckOld ticked, the old wage is below it or unreadable
    TooHigh,          // the wage is above 100000: message shown, window closed
};

struct ComputeReport {
    ComputeOutcome outcome = ComputeOutcome::Completed;
    int statements = 0;  // statements attempted (each entry and each field written)
    int skipped = 0;     // of those, the ones that faulted and were skipped
};

struct MonthInput {
    // As the window shows them: the inputs, and the results as they stand (a result whose
    // statement faults keeps its text, and the extra gained is read back from two of them).
    FieldTexts texts;
    int check_old = 0;  // Value of CheckOld
    int check_ji = 1;   // Value of CheckJi
    TaxTableYear tax_table = TaxTableYear::y2008;
    float special_deductions = 0;  // taken off by the 2019 table only
};

// The month the window shows after loading with an empty settings store: wage 5600, the
// built-in policy figures and rates, no overtime.
MonthInput DefaultMonthInput();

// Why a command stopped before computing, and what the window does about it, in this order:
// empty the result fields, show the message (single OK button), move the focus, close.
struct Refusal {
    bool clears_results = false;
    std::string_view message;  // empty: none
    std::string_view title;
    std::optional<ControlId> focus;
    bool closes_window = false;
};

struct FieldWrite {
    ControlId field;
    std::string text;
};

struct SettingWrite {
    const char* section;
    const char* key;
    std::string text;
};

struct Month {
    ComputeReport report;
    Refusal refusal;                     // all empty when report.outcome is Completed
    std::vector<SettingWrite> settings;  // in the order written, before any result
    std::vector<FieldWrite> results;     // in the order written; a skipped result is absent
    FieldTexts texts;                    // every field afterwards, the entry rules applied
    PayModel model;                      // the value arrays, ZeroClicks and last_month afterwards

    ComputeOutcome outcome() const { return report.outcome; }
    const std::string& text(ControlId field) const { return texts[field]; }
};

// The compute command on `input`, starting from the value arrays and counter of `before` (a
// statement that faults leaves its entry as `before` has it). Single-precision arithmetic as
// the window's; never throws.
Month ComputeMonth(const MonthInput& input, const PayModel& before = {});

// The fields whose input text ComputeMonth consults: every input field, and the results whose
// earlier text counts (the employee results, a change of which renormalises TextPerJia(4), and
// TextFinall(6) to (8), which the last two results are read back from). A window need give no
// other; a result the month does not write then keeps the text the input gave it.
const std::vector<ControlId>& fields_read();

}  // namespace kes::calc
