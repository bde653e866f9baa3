#include "calc/plan_months.h"

#include "calc/number_text.h"

namespace kes::calc {

namespace {

std::optional<Fen> FenOf(const ValueArray& values, int index) { return to_fen(values.get(index).value_or(0)); }

Fen ReadAmount(const std::string& text) {
    const std::optional<double> v = read_strict(text);
    return v && *v > 0 ? to_fen(*v).value_or(0) : 0;
}

}  // namespace

Fen PlanBonus(const MonthInput& last, const PlanChoices& choices) {
    return choices.bonus ? *choices.bonus : ReadAmount(last.texts[TextPerMes(1)]);
}

std::optional<YearPlan> BuildYearPlan(const MonthInput& last, const PlanChoices& choices, std::string* why) {
    const auto refuse = [&](std::string reason) -> std::optional<YearPlan> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (last.tax_table != TaxTableYear::y2019) return refuse("the last month was not computed with TaxTable=2019");
    YearPlan plan;
    plan.bonus = PlanBonus(last, choices);
    plan.bonus_month = choices.bonus_month;
    plan.bonus_way = choices.bonus_way;
    plan.first_income = choices.first_income;
    plan.last_year_small = choices.last_year_small;
    plan.illness = choices.illness;
    MonthInput base = last;
    base.texts.set(TextPerMes(1), "0");
    base.check_ji = 0;  // a planned month saves nothing
    const Fen special = to_fen(last.special_deductions).value_or(0);
    for (int m = 1; m <= kPlanMonths; ++m) {
        const PlanEntry& entry = choices.months[static_cast<std::size_t>(m - 1)];
        PlanMonth& pm = plan.months[static_cast<std::size_t>(m - 1)];
        pm.special = entry.special.value_or(special);
        pm.other = entry.other.value_or(0);
        pm.labour = entry.labour;
        pm.new_employer = entry.new_employer;
        const std::string wage_text = entry.wage ? fen_text(*entry.wage) : last.texts[TextPerMes(0)];
        // A month whose wage is 0 has no pay at all.
        if (ReadAmount(wage_text) == 0) continue;
        MonthInput input = base;
        input.texts.set(TextPerMes(0), wage_text);
        const Month month = ComputeMonth(input);
        switch (month.outcome()) {
            case ComputeOutcome::Completed: break;
            case ComputeOutcome::TooHigh: return refuse("month " + std::to_string(m) + ": the wage is above 100000");
            default: return refuse("month " + std::to_string(m) + ": the wage is below the minimum wage");
        }
        const PayModel& v = month.model;
        const std::optional<Fen> figures[] = {FenOf(v.ValPerMes, 11), FenOf(v.ValPerJia, 0), FenOf(v.ValPerJia, 1),
                                              FenOf(v.ValPerJia, 2),  FenOf(v.ValPerJia, 3), FenOf(v.ValFinall, 3),
                                              FenOf(v.ValFinall, 5),  FenOf(v.ValPerJia, 4)};
        for (const std::optional<Fen>& f : figures)
            if (!f) return refuse("month " + std::to_string(m) + ": the figures are too large for the year");
        pm.income = *figures[0];
        pm.insurance = *figures[1] + *figures[2] + *figures[3] + *figures[4];
        pm.taxable = *figures[5];
        pm.after_tax = *figures[6] + *figures[7];
    }
    return plan;
}

}  // namespace kes::calc
