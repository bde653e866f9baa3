// A year planned month by month: each month's own wage, deductions, labour income and employer,
// the annual bonus paid in one month, the cumulative withholding of each employer, and the
// year-end settlement that squares the year's tax with everything withheld. All in whole fen.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/added_deductions.h"
#include "calc/tax_year.h"

namespace kes::calc {

inline constexpr int kPlanMonths = 12;

// One month of the plan, its wage figures as the month's own computation gave them.
struct PlanMonth {
    Fen income = 0;             // the wage income paid (本月应付); 0 for a month without pay
    Fen insurance = 0;          // the personal social insurance and housing fund
    Fen taxable = 0;            // the taxable wage: the income less insurance and fund, adjustments made
    Fen after_tax = 0;          // what comes off after tax (adjustment and other deduction), for take-home
    Fen special = 0;            // special additional deductions
    Fen other = 0;              // other deductions before tax (private pension and the like)
    Fen labour = 0;             // labour income paid this month
    bool new_employer = false;  // a new employer starts its own cumulation this month
};

enum class BonusWay { separate, merged };

// The bonus is paid at the year's end unless the user says otherwise.
inline constexpr int kDefaultBonusMonth = 12;

struct YearPlan {
    std::array<PlanMonth, kPlanMonths> months;
    Fen bonus = 0;
    int bonus_month = kDefaultBonusMonth;  // 1 to 12
    BonusWay bonus_way = BonusWay::separate;
    bool first_income = false;     // the year's first wage income: months count from January
    bool last_year_small = false;  // last year's whole wage at this employer was at most 60,000
    Fen illness = 0;               // the year's personal share of serious-illness medical costs
};

struct PlanMonthResult {
    bool employed = false;  // by an employer who withholds this month
    Fen cumulative_taxable = 0;
    Fen cumulative_tax = 0;
    Fen withheld = 0;         // the wage's cumulative withholding for this month
    Fen labour_withheld = 0;  // withheld from this month's labour income
    Fen bonus_withheld = 0;   // the bonus taxed alone, in its month
    Fen take_home = 0;        // everything paid this month less everything withheld and deducted
};

enum class Filing { required, refund, not_required };
const char* filing_name(Filing filing);  // "required", "refund", "not-required"

struct Settlement {
    Fen income = 0;    // the year's gross comprehensive income, the bonus and labour income included
    Fen taxable = 0;   // the annual taxable, never below 0
    Fen tax = 0;       // the annual tax, plus the bonus taxed alone when so chosen
    Fen withheld = 0;  // everything withheld in the year
    Fen due() const { return tax - withheld; }  // below 0: a refund
    Filing filing = Filing::not_required;
};

// A range of bonuses taxed alone that net no more than the bound just below them.
struct DeadZone {
    Fen bound = 0;  // the bonus at the top of the lower bracket
    Fen from = 0;   // bound + 1 fen
    Fen to = 0;     // the last fen that nets no more than the bound
};

struct PlanResult {
    std::array<PlanMonthResult, kPlanMonths> months;
    BonusTax bonus;  // the plan's bonus taxed both ways against the settlement's year
    std::optional<DeadZone> dead_zone;
    Fen labour = 0;
    Fen labour_withheld = 0;
    Fen wage_withheld = 0;  // the months' cumulative withholding summed
    Fen total_take_home = 0;
    Settlement settlement;
};

// What the user set of a month; a figure left unset follows the last computed month.
struct PlanEntry {
    std::optional<Fen> wage;
    std::optional<Fen> special;
    std::optional<SpecialParts> special_parts;  // what the helper made `special` of, while it still does
    std::optional<Fen> other;
    Fen labour = 0;
    bool new_employer = false;
    bool operator==(const PlanEntry&) const = default;
};

// What the user set of the year, beside the months the pay tab gives.
struct PlanChoices {
    std::array<PlanEntry, kPlanMonths> months;
    std::optional<Fen> bonus;  // unset: the last computed month's 年度奖金
    int bonus_month = kDefaultBonusMonth;
    BonusWay bonus_way = BonusWay::separate;
    bool first_income = false;
    bool last_year_small = false;
    Fen illness = 0;
    bool operator==(const PlanChoices&) const = default;
};

// The tax withheld from one payment of labour income.
Fen LabourWithholding(Fen payment);

// The dead zone of separately taxed bonuses that `bonus` falls in; nullopt outside them.
std::optional<DeadZone> BonusDeadZone(Fen bonus);

// The figures of the year as planned.
PlanResult WorkOutPlan(const YearPlan& plan);

// One line of CSV: the cells joined by commas, a cell holding a comma, a quote or a line break
// in quotes; the line ends in CR LF. A spreadsheet reads the text as UTF-8 after kCsvStart.
std::string CsvLine(const std::vector<std::string>& cells);
inline constexpr std::string_view kCsvStart = "\xEF\xBB\xBF";

// The plan as a spreadsheet opens it: UTF-8 with a byte-order mark, a head row, the twelve
// months, the year, and the settlement's figures; lines end in CR LF.
std::string PlanCsv(const YearPlan& plan, const PlanResult& result);

}  // namespace kes::calc
