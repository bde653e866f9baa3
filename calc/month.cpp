/*
 * Runs the compute command as a pure function. ComputeMonth copies the input texts and the prior
 * PayModel into a Month, and a Command fills in its report, refusal, settings, results and final
 * texts. run checks the wage first. Only on Completed does it save the inputs, read the texts into
 * the value arrays, and then compute overtime, the basic take-home, net rates, gross,
 * contributions and settlement. That order matters, because each step reads entries stored by
 * earlier ones. Every entry or shown field is one statement: a Fault skips just that statement,
 * counts it and leaves the previous value.
 */
#include "calc/month.h"

#include <cmath>
#include <string>
#include <utility>

#include "calc/entry_rules.h"
#include "calc/number_text.h"
#include "calc/policy.h"
#include "calc/rounding.h"
#include "calc/text_forms.h"

namespace kes::calc {

namespace {

// Raised inside one statement when it cannot complete; never leaves the command.
struct Fault {};

float stored(double value) {
    const auto f = narrow(value);
    // When narrow yields no float the statement is abandoned instead of storing a bad value.
    if (!f) throw Fault{};
    return *f;
}

double divide(double a, double b) {
    // A zero divisor faults instead of producing an infinity.
    if (b == 0) throw Fault{};
    return a / b;
}

// round2 and round0 of a formula: narrowed first, then rounded in double.
double round2(double value) { return round_half_even(stored(value), 2); }
double round0(double value) { return round_half_even(stored(value), 0); }

class Command {
public:
    Command(const MonthInput& input, Month& month) : in_(input), out_(month), m_(month.model) {}

    void run();

private:
    // Counts each attempt; any exception from the body counts as skipped and the command goes on
    // with the next statement.
    template <class Body>
    void statement(Body&& body) {
        ++out_.report.statements;
        try {
            std::forward<Body>(body)();
        } catch (...) {
            ++out_.report.skipped;
        }
    }

    double strict(ControlId field) const {
        // Reads out_.texts, not the input, so results written earlier in this command, such as
        // TextFinall(7), are seen.
        const auto v = read_strict(out_.texts[field]);
        if (!v) throw Fault{};
        return *v;
    }

    static float get(const ValueArray& a, int i) {
        const auto v = a.get(i);
        if (!v) throw Fault{};
        return *v;
    }

    // One entry: computed in full before it is stored, so a fault leaves it as it was.
    template <class Formula>
    void entry(ValueArray& a, int i, Formula&& formula) {
        statement([&] {
            // A set the array refuses faults, so the slot keeps its old value.
            if (!a.set(i, stored(formula()))) throw Fault{};
        });
    }

    // A text the window shows as it is written, with the change the entry rules make on it.
    void write(ControlId field, std::string text) {
        // An unchanged text causes no write and no renormalisation.
        if (out_.texts[field] == text) return;
        out_.texts.set(field, text);
        // Any change in the employee array normalises its one input.
        if (field.group == Group::PerJia) out_.texts.set(TextPerJia(4), normalized_entry(out_.texts[TextPerJia(4)]));
    }

    template <class Text>
    void show(ControlId field, Text&& text) {
        // The text is computed before anything is recorded, so a fault leaves both the results
        // list and the texts untouched.
        statement([&] {
            std::string t = text();
            out_.results.push_back({field, t});
            write(field, std::move(t));
        });
    }

    void clear_results() {
        out_.refusal.clears_results = true;
        for (const ControlId field : result_fields()) statement([&] { write(field, std::string()); });
    }

    // The taxable amount less the threshold and, under the 2019 table, the special deductions.
    double above_threshold(float taxable) const {
        // For example taxable 8000, threshold 5000 and special deductions 1000 under a table that
        // takes them give 2000.
        double x = double{taxable} - get(m_.ValZhenCe, 3);
        if (takes_special_deductions(in_.tax_table)) x -= in_.special_deductions;
        return x;
    }

    void keep_month();
    ComputeOutcome check_wage();
    void save_inputs();
    void read_inputs();
    void overtime();
    void basic_run();
    void net_rates();
    void gross();
    void contributions();
    void settlement();

    const MonthInput& in_;
    Month& out_;
    PayModel& m_;
    float hour_rate_ = 0;  // HourRate: lives for one command
};

// Checks run in a fixed order: zero wage, minimum, old wage, upper limit. With CheckOld ticked the
// 100000 limit is never checked. The minimum uses lenient read_val, so an unreadable minimum reads
// 0 and passes.
ComputeOutcome Command::check_wage() {
    const auto wage = read_strict(in_.texts[TextPerMes(0)]);
    if (!wage || *wage == 0) {
        clear_results();
        // The counter stops at 32767; the message starts with the third refused click, e.g. 2
        // before gives 3.
        if (m_.ZeroClicks < 32767) ++m_.ZeroClicks;
        if (m_.ZeroClicks >= 3) {
            out_.refusal.message = "当前输入的工资为0,不要再点击了!";
            out_.refusal.title = "错误提示";
        }
        return ComputeOutcome::ZeroWage;
    }
    const double minimum = read_val(in_.texts[TextZhenCe(5)]);
    if (minimum > *wage) {
        clear_results();
        out_.refusal.focus = TextPerMes(0);
        return ComputeOutcome::BelowMinimum;
    }
    if (in_.check_old == 1) {
        const auto old = read_strict(in_.texts[TextOld]);
        if (!old || minimum > *old) {
            clear_results();
            out_.refusal.focus = CheckOld;
            return ComputeOutcome::OldBelowMinimum;
        }
        return ComputeOutcome::Completed;
    }
    if (*wage > 100000) {
        out_.refusal.message = "高工资人群,软件不欢迎您使用,请退出...";
        out_.refusal.title = "限制提示";
        out_.refusal.closes_window = true;
        return ComputeOutcome::TooHigh;
    }
    return ComputeOutcome::Completed;
}

void Command::save_inputs() {
    const auto check_ji = [&] {
        statement([&] { out_.settings.push_back({kPayRecordGroup, kCheckJiKey, std::to_string(in_.check_ji)}); });
    };
    // When ticked, each pay-record key is written from the current text, then CheckJi, so CheckJi
    // appears twice; this is why ComputeMonth reserves two extra settings.
    if (in_.check_ji == 1) {
        for (const SettingKey& k : pay_record_keys()) {
            statement([&] { out_.settings.push_back({k.section, k.key, in_.texts[k.field]}); });
        }
        check_ji();
    }
    // Written whatever the box says, so a clear box is remembered as "0".
    check_ji();
}

void Command::read_inputs() {
    for (int i = 0; i <= 9; ++i) {
        entry(m_.ValPerMes, i, [&] { return strict(TextPerMes(i)); });
        // Rates are percent texts, e.g. "8" stored as 0.08.
        entry(m_.ValXiShus, i, [&] { return strict(TextXiShus(i)) * 0.01; });
    }
    for (int i = 0; i <= 5; ++i) entry(m_.ValZhenCe, i, [&] { return strict(TextZhenCe(i)); });
    // Derived from ValZhenCe(4), e.g. 21.75 gives 174.
    entry(m_.ValZhenCe, 6, [&] { return double{get(m_.ValZhenCe, 4)} * 8; });
    for (const int i : {0, 4, 8}) entry(m_.ValJiaBan, i, [&] { return strict(TextJiaBan(i)); });
    entry(m_.ValPerJia, 4, [&] { return strict(TextPerJia(4)); });
    for (const int i : {1, 2, 5}) entry(m_.ValFinall, i, [&] { return strict(TextFinall(i)); });
}

void Command::overtime() {
    statement([&] {
        // If this faults (bad old wage text, zero divisor), hour_rate_ stays 0 and the rates below
        // come out 0.
        const double wage = in_.check_old == 0 ? double{get(m_.ValPerMes, 0)} : strict(TextOld);
        hour_rate_ = stored(divide(wage, get(m_.ValZhenCe, 6)));
    });
    // The weekday rate alone is rounded before it is narrowed.
    entry(m_.ValJiaBan, 1, [&] { return round_half_even(double{hour_rate_} * 1.5, 2); });
    entry(m_.ValJiaBan, 5, [&] { return round2(double{hour_rate_} * 2); });
    entry(m_.ValJiaBan, 9, [&] { return round2(double{hour_rate_} * 3); });
    for (const int i : {0, 4, 8}) {
        // Pay is hours times rate, e.g. 10 h × 48.28 = 482.8; ValPerMes(10) then sums the three
        // pays.
        entry(m_.ValJiaBan, i + 3, [&] { return round2(double{get(m_.ValJiaBan, i)} * get(m_.ValJiaBan, i + 1)); });
    }
    entry(m_.ValPerMes, 10,
          [&] { return round2(double{get(m_.ValJiaBan, 3)} + get(m_.ValJiaBan, 7) + get(m_.ValJiaBan, 11)); });
    for (const int i : {1, 5, 9}) show(TextJiaBan(i), [&] { return rate_form(get(m_.ValJiaBan, i)); });
    for (const int i : {3, 7, 11}) show(TextJiaBan(i), [&] { return short_form(get(m_.ValJiaBan, i)); });
    show(TextPerMes(10), [&] { return short_form(get(m_.ValPerMes, 10)); });
}

// Steps 2 to 6 of the basic run, on whatever ValJiBen(0) holds.
void Command::basic_run() {
    const ValueArray& zc = m_.ValZhenCe;
    const ValueArray& x = m_.ValXiShus;
    ValueArray& jb = m_.ValJiBen;
    entry(jb, 1, [&] {
        const double rates = double{get(x, 0)} + get(x, 1) + get(x, 2);
        // The three employee rates are summed first, e.g. 0.08 + 0.02 + 0.005 = 0.105 on the
        // insurance base.
        return round2(rates * InsuranceBase(zc, get(jb, 0)));
    });
    entry(jb, 2, [&] { return round0(double{FundBase(zc, get(jb, 0))} * get(x, 3)); });
    entry(jb, 3,
          [&] { return double{get(jb, 0)} - get(jb, 1) - get(jb, 2) + get(m_.ValFinall, 1) + get(m_.ValFinall, 2); });
    // The amount above the threshold is narrowed to float before IncomeTax, and the tax is rounded
    // to cents.
    entry(jb, 4, [&] { return round_half_even(IncomeTax(stored(above_threshold(get(jb, 3))), in_.tax_table), 2); });
    entry(m_.ValFinall, 8, [&] { return double{get(jb, 3)} - get(m_.ValFinall, 5) - get(jb, 4); });
}

void Command::net_rates() {
    const double factors[] = {1.5, 2, 3};  // weekday, weekend, holiday
    const int indexes[] = {2, 6, 10};
    for (int k = 0; k < 3; ++k) {
        entry(m_.ValJiaBan, indexes[k], [&] {
            // The net hourly pay is take-home / ValZhenCe(4) / 8 and is stored unrounded, e.g.
            // 4000 / 21.75 / 8 × 1.5 ≈ 34.48; only the shown text is rounded.
            const double per_hour = divide(divide(get(m_.ValFinall, 8), get(m_.ValZhenCe, 4)), 8);
            return per_hour * factors[k];
        });
    }
    for (const int i : indexes) {
        show(TextJiaBan(i), [&] { return rounded_short_form(get(m_.ValJiaBan, i)); });
    }
}

void Command::gross() {
    entry(m_.ValPerMes, 11, [&] {
        double sum = get(m_.ValPerMes, 0);
        for (int i = 1; i <= 8; ++i) sum += get(m_.ValPerMes, i);
        // Items 1 to 8 are added, item 9 is taken off and the overtime pay at 10 is added.
        return sum - get(m_.ValPerMes, 9) + get(m_.ValPerMes, 10);
    });
    show(TextPerMes(11), [&] { return short_form(get(m_.ValPerMes, 11)); });
}

void Command::contributions() {
    const ValueArray& zc = m_.ValZhenCe;
    const ValueArray& x = m_.ValXiShus;
    float base = 0;
    float fund = 0;
    // base and fund start at 0, so if either statement faults, the contributions from it come out
    // 0 instead of being skipped.
    statement([&] { base = InsuranceBase(zc, get(m_.ValPerMes, 11)); });
    statement([&] { fund = FundBase(zc, get(m_.ValPerMes, 0)); });
    const auto insurance = [&](ValueArray& a, int i, int rate) {
        entry(a, i, [&] { return round2(double{base} * get(x, rate)); });
    };
    insurance(m_.ValPerJia, 0, 0);
    insurance(m_.ValPerJia, 1, 1);
    insurance(m_.ValPerJia, 2, 2);
    // Employer rates 5, 6, 7, 9 and 4 feed ValComJia 0, 1, 2, 4 and 5; the fund uses rates 3 and 8
    // below, and ValComJia(6) totals 0 to 5.
    insurance(m_.ValComJia, 0, 5);
    insurance(m_.ValComJia, 1, 6);
    insurance(m_.ValComJia, 2, 7);
    insurance(m_.ValComJia, 4, 9);
    insurance(m_.ValComJia, 5, 4);
    entry(m_.ValPerJia, 3, [&] { return round0(double{fund} * get(x, 3)); });
    entry(m_.ValComJia, 3, [&] { return round0(double{fund} * get(x, 8)); });
    entry(m_.ValComJia, 6, [&] {
        double sum = 0;
        for (int i = 0; i <= 5; ++i) sum += get(m_.ValComJia, i);
        return sum;
    });
    for (int i = 0; i <= 3; ++i) show(TextPerJia(i), [&] { return short_form(get(m_.ValPerJia, i)); });
    for (int i = 0; i <= 6; ++i) show(TextComJia(i), [&] { return short_form(get(m_.ValComJia, i)); });
}

void Command::settlement() {
    ValueArray& pj = m_.ValPerJia;
    ValueArray& fi = m_.ValFinall;
    const auto employee_sum = [&](int last) {
        double sum = 0;
        for (int i = 0; i <= last; ++i) sum += get(pj, i);
        return sum;
    };
    // ValPerJia(6) is written twice: first the contributions 0 to 3 used for the taxable pay,
    // then, after the tax fills ValPerJia(5), the total of 0 to 5.
    entry(pj, 6, [&] { return employee_sum(3); });
    entry(fi, 0, [&] { return double{get(m_.ValPerMes, 11)} - get(pj, 6); });
    entry(fi, 3, [&] { return double{get(fi, 0)} + get(fi, 1) + get(fi, 2); });
    entry(fi, 4, [&] { return round_half_even(IncomeTax(stored(above_threshold(get(fi, 3))), in_.tax_table), 2); });
    entry(pj, 5, [&] { return double{get(fi, 4)}; });
    entry(pj, 6, [&] { return employee_sum(5); });
    entry(fi, 6, [&] {
        // Each term is a rounded value stored as a float before it is subtracted.
        const auto term = [&](const ValueArray& a, int i) { return double{stored(round2(get(a, i)))}; };
        return term(fi, 3) - term(fi, 4) - term(fi, 5) - term(pj, 4);
    });
    for (const int i : {0, 3, 4, 6}) show(TextFinall(i), [&] { return rounded_short_form(get(fi, i)); });
    // Copies TextFinall(6)'s text as just written, or its earlier text if that statement faulted.
    show(TextFinall(7), [&] { return out_.texts[TextFinall(6)]; });
    for (const int i : {5, 6}) show(TextPerJia(i), [&] { return rounded_short_form(get(pj, i)); });
    show(TextFinall(9), [&] {
        // The difference comes from the shown texts, not the model, so it matches what the window
        // displays.
        const double extra = strict(TextFinall(7)) - strict(TextFinall(8));
        if (!std::isfinite(extra)) throw Fault{};
        return rounded_long_form(extra);
    });
}

void Command::run() {
    out_.report.outcome = check_wage();
    if (out_.report.outcome != ComputeOutcome::Completed) return;
    save_inputs();
    read_inputs();
    overtime();

    entry(m_.ValJiBen, 0, [&] { return double{get(m_.ValPerMes, 0)}; });
    basic_run();
    // Shown before the old-wage branch can rerun basic_run on another wage.
    show(TextFinall(8), [&] { return short_form(get(m_.ValFinall, 8)); });

    if (in_.check_old == 0) {
        net_rates();
    } else {
        // An old wage that no longer reads skips the rates altogether.
        const auto old = read_strict(in_.texts[TextOld]);
        if (old && *old != 0) {
            // The old wage's basic take-home feeds the rates; TextFinall(8) keeps the set wage's.
            entry(m_.ValJiBen, 0, [&] { return *old; });
            basic_run();
            net_rates();
        } else if (old) {
            // An old wage of 0 shows "0" rates, and ValJiaBan 2, 6 and 10 keep their earlier
            // values.
            for (const int i : {2, 6, 10}) show(TextJiaBan(i), [] { return std::string("0"); });
        }
    }
    gross();
    contributions();
    settlement();
    keep_month();
}

void Command::keep_month() {
    ComputedMonth month;
    month.table = in_.tax_table;
    // A missing entry reads 0 here instead of faulting, so a month is kept even after skipped
    // statements.
    month.taxable = m_.ValFinall.get(3).value_or(0);
    month.threshold = m_.ValZhenCe.get(3).value_or(0);
    month.special = takes_special_deductions(in_.tax_table) ? in_.special_deductions : 0;
    month.after_tax = m_.ValFinall.get(5).value_or(0);
    month.other = m_.ValPerJia.get(4).value_or(0);
    m_.last_month = month;
}

}  // namespace

FieldTexts::FieldTexts() : texts_(all_fields().size()) {}

const std::string& FieldTexts::operator[](ControlId field) const {
    // A static empty string keeps the returned reference valid for controls that are no fields.
    static const std::string kNone;
    const int i = field_slot(field);
    return i < 0 ? kNone : texts_[static_cast<std::size_t>(i)];
}

void FieldTexts::set(ControlId field, std::string_view text) {
    const int i = field_slot(field);
    // A new string moved in, not assign(): GCC 12 warns -Wrestrict on an inlined assign of a literal.
    if (i >= 0) texts_[static_cast<std::size_t>(i)] = std::string(text);
}

MonthInput DefaultMonthInput() {
    MonthInput in;
    // An input the store keeps starts as its key's default, the others (the hours, the old wage) as "0".
    for (const ControlId field : all_fields())
        if (field_role(field) == Role::Input) in.texts.set(field, "0");
    // Store defaults overwrite the "0" set above for the inputs they cover.
    for (const SettingKey& k : start_up_keys()) in.texts.set(k.field, k.default_text);
    return in;
}

const std::vector<ControlId>& fields_read() {
    // Built once on first call and shared afterwards.
    static const std::vector<ControlId> fields = [] {
        std::vector<ControlId> out;
        for (const ControlId field : all_fields()) {
            const bool consulted = field.group == Group::PerJia || field == TextFinall(6) || field == TextFinall(7) ||
                                   field == TextFinall(8);
            if (field_role(field) == Role::Input || consulted) out.push_back(field);
        }
        return out;
    }();
    return fields;
}

Month ComputeMonth(const MonthInput& input, const PayModel& before) {
    Month month;
    month.texts = input.texts;
    month.model = before;
    // Reserving the most writes the command can make avoids reallocation during the statements.
    month.results.reserve(result_fields().size());
    month.settings.reserve(pay_record_keys().size() + 2);
    Command command(input, month);
    try {
        command.run();
    } catch (...) {
        // Only running out of memory gets here; the command simply ends.
        ++month.report.skipped;
    }
    return month;
}

}  // namespace kes::calc
