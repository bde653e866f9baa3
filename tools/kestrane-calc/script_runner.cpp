/*
 * Runs a kestrane-calc script line by line against an in-memory main window and its pay engine.
 * read_script_line turns each line into a ScriptLine, and Runner::line applies it to the window,
 * the engine or the collected year-plan choices. After each step it drains the window's journal to
 * the output in the chosen mode. A line that cannot be read stops the script with status 2, while
 * a refused value is reported, the script goes on, and the end status becomes 2. Year lines need a
 * computed month, since the plan starts from the engine's last input.
 */
#include "tools/kestrane-calc/script_runner.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/fields.h"
#include "calc/memory_window.h"
#include "calc/number_text.h"
#include "calc/pay_engine.h"
#include "calc/plan_months.h"
#include "calc/policy.h"
#include "calc/tax_year.h"
#include "platform/forms/control_ref.h"

namespace kes::calc {

namespace {

// Strips is_blank characters from both ends; an all-blank string comes back empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Key codes of the typed characters: one per UTF-8 character, "\b" is
// backspace and "\\" a backslash. A byte that starts no valid character is
// passed on as its own code.
std::vector<int> KeyCodes(std::string_view chars) {
    std::vector<int> keys;
    std::size_t i = 0;
    while (i < chars.size()) {
        const auto c = static_cast<unsigned char>(chars[i]);
        // "\b" becomes kBackspace and "\\" a single backslash. A backslash before any other
        // character takes the one-byte path and is sent as '\\'.
        if (c == '\\' && i + 1 < chars.size() && (chars[i + 1] == 'b' || chars[i + 1] == '\\')) {
            keys.push_back(chars[i + 1] == 'b' ? kBackspace : '\\');
            i += 2;
            continue;
        }
        // Continuation bytes after the lead byte, and the lead byte's payload.
        int length = -1;
        int code = c;
        // Lead bytes below 0x80 stand alone. 0xC0 to 0xDF start two bytes, 0xE0 to 0xEF three, and
        // 0xF0 to 0xF7 four. Any other lead byte keeps length -1 and is invalid.
        if (c < 0x80) {
            length = 0;
        } else if (c >= 0xC0 && c < 0xE0) {
            length = 1, code = c & 0x1F;
        } else if (c >= 0xE0 && c < 0xF0) {
            length = 2, code = c & 0x0F;
        } else if (c >= 0xF0 && c < 0xF8) {
            length = 3, code = c & 0x07;
        }
        // The whole sequence must fit in the string, so a lead byte with too few bytes after it
        // counts as invalid.
        bool valid = length >= 0 && i + static_cast<std::size_t>(length) < chars.size();
        for (int k = 1; valid && k <= length; ++k) {
            const auto next = static_cast<unsigned char>(chars[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits. For "é" as C3 A9, the lead gives 0x03, then
            // (0x03 << 6) | 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            // An invalid lead byte is sent alone, and the scan moves on one byte, so each
            // following byte is judged afresh; stray continuation bytes go out one by one.
            keys.push_back(c);
            ++i;
            continue;
        }
        keys.push_back(code);
        i += static_cast<std::size_t>(length) + 1;
    }
    return keys;
}

// Holds the window and engine for one script run, plus the plan choices and refusal flag carried
// from line to line.
class Runner {
public:
    // window_ is declared before engine_, so it exists when engine_ is built on it.
    Runner(std::ostream& out, std::ostream& err, const std::vector<StatementGroup>* statement, bool year_csv,
           bool statement_csv)
        : engine_(window_),
          out_(out),
          err_(err),
          statement_(statement),
          year_csv_(year_csv),
          statement_csv_(statement_csv) {
        window_.attach(&engine_);
        window_.open_with_defaults();
        // The journal left by opening with defaults is taken and dropped, so the output starts
        // with the script's own effects.
        window_.take_journal();
    }

    // Runs one line; nullopt to go on, otherwise the exit status.
    std::optional<int> line(std::string_view text, int number);
    // The exit status at the end of the script.
    int status() const { return refused_ ? 2 : 0; }

private:
    // Drains the window's journal whatever the mode. Both CSV modes discard it, plain mode prints
    // every entry, and statement mode prints only message entries.
    void flush() {
        for (const std::string& entry : window_.take_journal()) {
            if (year_csv_ || statement_csv_) continue;
            if (!statement_) {
                out_ << entry << '\n';
            } else if (entry.starts_with("message ")) {
                // "message TITLE|TEXT", as the dialog shows it: its title, then its text.
                const std::size_t bar = entry.find('|');
                // The title starts after the 8 characters of "message ", so "message Low|Under the
                // minimum" prints as "Low: Under the minimum".
                out_ << entry.substr(8, bar - 8) << ": " << entry.substr(bar + 1) << '\n';
            }
        }
    }

    MemoryWindow window_;
    PayEngine engine_;
    std::ostream& out_;
    std::ostream& err_;
    const std::vector<StatementGroup>* statement_;
    bool year_csv_;       // only the year, as CSV
    bool statement_csv_;  // only the slip, as CSV
    PlanChoices plan_;
    bool refused_ = false;  // a value was refused: the script fails at its end
};

std::optional<int> Runner::line(std::string_view text, int number) {
    std::string why;
    const std::optional<ScriptLine> l = read_script_line(text, &why);
    // Flushes before writing the error, so the journal from earlier steps is written out first.
    const auto report = [&] {
        flush();
        err_ << "kestrane-calc: line " << number << ": " << why << ": " << text << '\n';
    };
    // An unreadable line ends the whole script with status 2.
    if (!l) {
        report();
        return 2;
    }
    switch (l->kind) {
        case ScriptLine::Kind::Refused:
            why = l->text;
            report();
            refused_ = true;
            return std::nullopt;
        case ScriptLine::Kind::TaxTable: engine_.choose_tax_table(l->table); break;
        case ScriptLine::Kind::Special: engine_.set_special_deductions(static_cast<float>(l->amount)); break;
        case ScriptLine::Kind::Bonus:
        // Bonus and plan lines only fill plan_; they take effect at the next year line.
        case ScriptLine::Kind::Plan: ApplyPlanLine(*l, plan_); break;
        case ScriptLine::Kind::Year:
            // The plan starts from the engine's last computed input. With none, or when the plan
            // is refused, the reason is reported and the script fails at its end.
            if (const auto lines = year_csv_ ? YearCsv(engine_.last_input(), plan_, &why)
                                             : YearLines(engine_.last_input(), plan_, &why)) {
                flush();
                out_ << *lines;
                return std::nullopt;
            }
            report();
            refused_ = true;
            return std::nullopt;
        case ScriptLine::Kind::Nothing: return std::nullopt;
        case ScriptLine::Kind::Compute:
            engine_.compute();
            flush();
            // A compute that closes the window ends the script early with the status so far.
            if (window_.closed()) return status();
            // In year CSV mode a compute prints nothing; only year lines write.
            if (year_csv_) return std::nullopt;
            if (statement_) {
                const auto text_of = [this](ControlId f) { return window_.text(f); };
                out_ << (statement_csv_ ? format_statement_csv(*statement_, text_of)
                                        : format_statement(*statement_, text_of));
                return std::nullopt;
            }
            // Plain mode lists every field as name=text, closed by an "end" line.
            for (const ControlId field : all_fields())
                out_ << control_name(field) << '=' << window_.text(field) << '\n';
            out_ << "end\n";
            return std::nullopt;
        case ScriptLine::Kind::Leave: window_.leave(l->field); break;
        case ScriptLine::Kind::Type:
            for (const int key : l->keys) window_.press_key(l->field, key);
            break;
        case ScriptLine::Kind::SetField: window_.set_text(l->field, l->text); break;
        case ScriptLine::Kind::SetFlag:
            if (l->text == "CheckOld") window_.set_check_value(CheckOld, l->on ? 1 : 0);
            if (l->text == "CheckJi") window_.set_check_value(CheckJi, l->on ? 1 : 0);
            // WarnSet and WarnOld live on the engine's model, while the two check boxes are set on
            // the window.
            if (l->text == "WarnSet") engine_.model().WarnSet = l->on;
            if (l->text == "WarnOld") engine_.model().WarnOld = l->on;
            break;
    }
    // Every step that did not return early ends with a flush, so each line's journal is printed
    // before the next line is read.
    flush();
    return std::nullopt;
}

// A line of the language whose value cannot be taken.
ScriptLine Refuse(ScriptLine& l, const char* why) {
    // Marks the line refused, with the reason in its text, and returns a copy that callers hand
    // back as the parsed line.
    l.kind = ScriptLine::Kind::Refused;
    l.text = why;
    return l;
}

// An amount of yuan for the year plan: not negative, and small enough for whole fen.
const char* AmountRefusal(std::string_view value, double& amount) {
    // Returns the reason, or nullptr on success. amount is written only when the value is
    // accepted.
    const auto read = read_strict(value);
    if (!read) return "not an amount of yuan";
    if (*read < 0) return "the amount is negative";
    // to_fen fails when the yuan amount cannot be held as whole fen.
    if (!to_fen(*read)) return "the amount is too large";
    amount = *read;
    return nullptr;
}

// The plan's lines; nullopt when `name` is none of them.
std::optional<ScriptLine> ReadPlanLine(std::string_view name, std::string_view value, ScriptLine& l) {
    // A month line has the shape Month(M).Key. When the part after ")." is not in kMonthKeys,
    // nullopt sends the caller on to try the name as a field.
    static constexpr std::string_view kMonthKeys[] = {"Wage", "Special", "Other", "Labour", "NewEmployer"};
    std::string key;
    if (name.starts_with("Month(")) {
        const std::size_t close = name.find(").");
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view part = name.substr(close + 2);
        bool known = false;
        for (const std::string_view k : kMonthKeys) known = known || part == k;
        if (!known) return std::nullopt;
        key = "Month." + std::string(part);
        const std::string_view digits = name.substr(6, close - 6);
        int m = 0;
        // Digits add up while m is below 100, and a non-digit pins m at 100. "Month(03)" gives 3,
        // while "Month(1x)" and "Month(1234)" give 100 and fail the range check.
        for (const char c : digits) m = c >= '0' && c <= '9' && m < 100 ? m * 10 + (c - '0') : 100;
        if (digits.empty() || m < 1 || m > kPlanMonths) return Refuse(l, "no month of that number (1 to 12)");
        l.month = m;
    } else if (name == "FirstIncomeThisYear" || name == "LastYearSmall" || name == "Illness" || name == "BonusMonth" ||
               name == "BonusTaxed") {
        key = name;
    } else {
        return std::nullopt;
    }
    // The key ApplyPlanLine switches on, such as "Month.Wage".
    l.text = key;
    // These flags accept exactly "0" or "1"; the caller has already trimmed the value.
    if (key == "Month.NewEmployer" || key == "FirstIncomeThisYear" || key == "LastYearSmall") {
        if (value != "0" && value != "1") return Refuse(l, "value must be 0 or 1");
        l.on = value == "1";
    } else if (key == "BonusMonth") {
        int m = 0;
        for (const char c : value) m = c >= '0' && c <= '9' && m < 100 ? m * 10 + (c - '0') : 100;
        if (value.empty() || m < 1 || m > kPlanMonths) return Refuse(l, "no month of that number (1 to 12)");
        l.month = m;
    } else if (key == "BonusTaxed") {
        if (value != "separate" && value != "merged") return Refuse(l, "value must be separate or merged");
        l.on = value == "merged";
    } else if (const char* why = AmountRefusal(value, l.amount)) {
        return Refuse(l, why);
    }
    l.kind = ScriptLine::Kind::Plan;
    return l;
}

}  // namespace

// A Bonus line sets the bonus and stops. A Plan line picks its month entry and sets the field
// named by l.text: Month(3).Wage=5000 sets months[2].wage to 5000 yuan in fen. Lines without a
// month select entry 0 but leave it unchanged.
void ApplyPlanLine(const ScriptLine& l, PlanChoices& plan) {
    // An amount that does not convert becomes 0. Flag lines never read it.
    const Fen amount = to_fen(l.amount).value_or(0);
    if (l.kind == ScriptLine::Kind::Bonus) plan.bonus = amount;
    if (l.kind != ScriptLine::Kind::Plan) return;
    PlanEntry& month = plan.months[static_cast<std::size_t>(l.month > 0 ? l.month - 1 : 0)];
    if (l.text == "Month.Wage") month.wage = amount;
    if (l.text == "Month.Special") month.special = amount;
    if (l.text == "Month.Other") month.other = amount;
    if (l.text == "Month.Labour") month.labour = amount;
    if (l.text == "Month.NewEmployer") month.new_employer = l.on;
    if (l.text == "FirstIncomeThisYear") plan.first_income = l.on;
    if (l.text == "LastYearSmall") plan.last_year_small = l.on;
    if (l.text == "Illness") plan.illness = amount;
    if (l.text == "BonusMonth") plan.bonus_month = l.month;
    if (l.text == "BonusTaxed") plan.bonus_way = l.on ? BonusWay::merged : BonusWay::separate;
}

namespace {

// A plan needs a computed month as its base; otherwise why is set and nothing is built.
std::optional<YearPlan> PlanOf(const std::optional<MonthInput>& last, const PlanChoices& choices, std::string* why) {
    if (last) return BuildYearPlan(*last, choices, why);
    if (why) *why = "no month has been computed yet";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> YearCsv(const std::optional<MonthInput>& last, const PlanChoices& choices,
                                   std::string* why) {
    const std::optional<YearPlan> plan = PlanOf(last, choices, why);
    if (!plan) return std::nullopt;
    // The plan is worked out, then written as CSV together with the plan itself.
    return PlanCsv(*plan, WorkOutPlan(*plan));
}

// Writes one line per month with cumulative taxable, cumulative tax and withheld amounts. Then
// come the bonus taxed both ways, with the choice separate_better() picks, the labour income, and
// the year-end settlement with what is due and the filing kind.
std::optional<std::string> YearLines(const std::optional<MonthInput>& last, const PlanChoices& choices,
                                     std::string* why) {
    const std::optional<YearPlan> plan = PlanOf(last, choices, why);
    if (!plan) return std::nullopt;
    const PlanResult r = WorkOutPlan(*plan);
    std::string lines;
    for (std::size_t m = 0; m < r.months.size(); ++m) {
        const PlanMonthResult& pm = r.months[m];
        lines += "month " + std::to_string(m + 1) + " cumulative_taxable=" + fen_text(pm.cumulative_taxable) +
                 " cumulative_tax=" + fen_text(pm.cumulative_tax) + " withheld=" + fen_text(pm.withheld) + "\n";
    }
    lines += "bonus separate=" + fen_text(r.bonus.separate) + " merged=" + fen_text(r.bonus.merged) +
             " better=" + (r.bonus.separate_better() ? "separate" : "merged") + "\n";
    lines += "labour income=" + fen_text(r.labour) + " withheld=" + fen_text(r.labour_withheld) + "\n";
    const Settlement& st = r.settlement;
    lines += "settlement income=" + fen_text(st.income) + " taxable=" + fen_text(st.taxable) +
             " tax=" + fen_text(st.tax) + " withheld=" + fen_text(st.withheld) + " due=" + fen_text(st.due()) +
             " filing=" + filing_name(st.filing) + "\n";
    return lines;
}

std::optional<ScriptLine> read_script_line(std::string_view text, std::string* why) {
    // fail returns nullopt, and the runner then stops the script. Refuse returns a Refused line,
    // which is reported while the script goes on.
    const auto fail = [&](const char* reason) -> std::optional<ScriptLine> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // A name counts only if it parses as a control reference and that control is one of the calc
    // fields.
    const auto field_named = [](std::string_view name) -> std::optional<ControlId> {
        const auto ref = forms::ParseControlRef(Trim(name));
        const auto field = ref ? control_named(ref->name, ref->index) : std::nullopt;
        if (!field || !is_field(*field)) return std::nullopt;
        return field;
    };
    ScriptLine l;
    const std::string_view trimmed = Trim(text);
    // Blank and # lines come back as the ScriptLine as constructed.
    if (trimmed.empty() || trimmed.front() == '#') return l;
    if (trimmed == "compute") {
        l.kind = ScriptLine::Kind::Compute;
        return l;
    }
    if (trimmed == "year") {
        l.kind = ScriptLine::Kind::Year;
        return l;
    }
    if (trimmed.substr(0, 6) == "leave ") {
        const auto field = field_named(trimmed.substr(6));
        if (!field) return fail("no such field");
        l.kind = ScriptLine::Kind::Leave;
        l.field = *field;
        return l;
    }
    // '=' is sought in the untrimmed text. The name is trimmed, but the value stays raw for field
    // text and typed keys, so spaces there are kept.
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return fail("unknown command");
    const std::string_view name = Trim(text.substr(0, eq));
    const std::string_view value = text.substr(eq + 1);
    if (name.substr(0, 5) == "type ") {
        const auto field = field_named(name.substr(5));
        if (!field) return fail("no such field");
        l.kind = ScriptLine::Kind::Type;
        l.field = *field;
        // Typed from the raw value, so "type Name(1)= 5" also presses a space.
        l.keys = KeyCodes(value);
        return l;
    }
    if (name == "CheckOld" || name == "CheckJi" || name == "WarnSet" || name == "WarnOld") {
        const std::string_view v = Trim(value);
        if (v != "0" && v != "1") return fail("value must be 0 or 1");
        l.kind = ScriptLine::Kind::SetFlag;
        l.text = name;
        l.on = v == "1";
        return l;
    }
    if (name == "TaxTable") {
        const auto table = parse_tax_table(Trim(value));
        if (!table) return Refuse(l, "no tax table of that year (2008, 2011 or 2019)");
        l.kind = ScriptLine::Kind::TaxTable;
        l.table = *table;
        return l;
    }
    // Checked as AmountRefusal checks, but an amount that is not accepted is refused rather than
    // failing the script; l.text keeps the trimmed value.
    if (name == "Special" || name == "Bonus") {
        const auto amount = read_strict(value);
        if (!amount) return Refuse(l, "not an amount of yuan");
        if (*amount < 0) return Refuse(l, "the amount is negative");
        if (!to_fen(*amount)) return Refuse(l, "the amount is too large");
        l.kind = name == "Special" ? ScriptLine::Kind::Special : ScriptLine::Kind::Bonus;
        l.text = Trim(value);
        l.amount = *amount;
        return l;
    }
    // Plan names are tried before field names; anything that is neither is "no such field".
    if (const std::optional<ScriptLine> plan = ReadPlanLine(name, Trim(value), l)) return plan;
    const auto field = field_named(name);
    if (!field) return fail("no such field");
    l.kind = ScriptLine::Kind::SetField;
    l.field = *field;
    l.text = value;
    return l;
}

// One Runner serves the whole input, and lines are numbered from 1 for the error messages.
int run_calc_script(std::istream& in, std::ostream& out, std::ostream& err,
                    const std::vector<StatementGroup>* statement, bool year_csv, bool statement_csv) {
    Runner runner(out, err, statement, year_csv, statement_csv);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // A trailing carriage return is dropped, so CRLF scripts read the same as LF ones.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (const auto status = runner.line(text, number)) return *status;
    }
    // At the end of the input: 2 if any value was refused, else 0.
    return runner.status();
}

}  // namespace kes::calc
