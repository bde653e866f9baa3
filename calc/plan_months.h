// The year plan's twelve months worked out by the month computation itself: each month is the
// last computed month with its own wage, its 年度奖金 taken out (the bonus is paid once, in its
// own month), and the user's deductions, labour income and employer change beside it.
#pragma once

#include <optional>
#include <string>

#include "calc/month.h"
#include "calc/year_plan.h"

namespace kes::calc {

// The plan from `last`, the inputs of the last computed month; nullopt with `why` set when the
// month was not computed by the 2019 table or a month of the plan is refused by the month
// computation (a wage below the minimum wage or above 100000).
std::optional<YearPlan> BuildYearPlan(const MonthInput& last, const PlanChoices& choices, std::string* why = nullptr);

// The bonus the plan pays: the user's, else the last month's 年度奖金 (0 when it does not read).
Fen PlanBonus(const MonthInput& last, const PlanChoices& choices);

}  // namespace kes::calc
