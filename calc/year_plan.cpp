/*
 * Works out a year's plan in whole fen. WorkOutPlan first splits the months into runs of one
 * employer and marks the months each one withholds. It then cumulates wage, deductions and tax
 * within each run, restarting at every change of employer. Next it builds the year-end settlement
 * from the whole year's sums, and last it works out each month's take-home. The bonus is either
 * added to its month's wage (merged) or taxed alone through TaxBonus. BonusDeadZone reports
 * bonuses taxed alone that net no more than a lower bracket's top, and PlanCsv turns a plan and
 * its result into spreadsheet rows through CsvLine.
 */
#include "calc/year_plan.h"

#include <algorithm>
#include <cstddef>

#include "calc/policy.h"

namespace kes::calc {

namespace {

// Fen per yuan. The thresholds below and the yuan figures in LabourWithholding are yuan amounts
// converted with it.
constexpr Fen kYuan = 100;
constexpr Fen kMonthlyThreshold = 5000 * kYuan;
constexpr Fen kYearThreshold = 60000 * kYuan;
constexpr Fen kIllnessFloor = 15000 * kYuan;
constexpr Fen kIllnessCap = 80000 * kYuan;
constexpr Fen kFilingIncome = 120000 * kYuan;
constexpr Fen kFilingDue = 400 * kYuan;

Fen AtLeastZero(Fen amount) { return amount > 0 ? amount : 0; }

// The net of a bonus taxed alone. The separate tax is found from the bonus only, so the year's
// income passed is simply 0.
Fen BonusNet(Fen bonus) { return bonus - TaxBonus(0, bonus).separate; }

}  // namespace

const char* filing_name(Filing filing) {
    switch (filing) {
        case Filing::required: return "required";
        case Filing::refund: return "refund";
        default: return "not-required";
    }
}

Fen LabourWithholding(Fen payment) {
    if (payment <= 0) return 0;
    // Up to 4,000 yuan the taxable part is the payment less 800, never below 0; above 4,000 it is
    // 80% of the payment. That part is then taxed at 20%, at 30% less 2,000, or at 40% less 7,000.
    // For a payment of 3,000 yuan: 2,200 is taxable and 440 is withheld.
    const Fen taxable = payment <= 4000 * kYuan ? AtLeastZero(payment - 800 * kYuan) : percent_of(payment, 80);
    if (taxable <= 20000 * kYuan) return percent_of(taxable, 20);
    if (taxable <= 50000 * kYuan) return percent_of(taxable, 30) - 2000 * kYuan;
    return percent_of(taxable, 40) - 7000 * kYuan;
}

std::optional<DeadZone> BonusDeadZone(Fen bonus) {
    const auto table = TaxTable(TaxTableYear::y2019);
    // Every bracket but the last has a bound, its monthly upper times 12: the bonus at which
    // taxing it alone moves into the next bracket.
    for (std::size_t k = 0; k + 1 < table.size(); ++k) {
        const Fen bound = static_cast<Fen>(table[k].upper) * 12 * kYuan;
        // A bonus at or below this bound has not passed it, so the search ends without a zone.
        if (bonus <= bound) return std::nullopt;
        const TaxBracket& next = table[k + 1];
        // Where the next bracket's net catches up with the bound's, then settled fen by fen.
        const Fen net = BonusNet(bound);
        // Solves to × (100 − rate) / 100 + deduction = net for the next bracket. Adding the
        // divisor less one rounds the division up: with rate 10 the divisor is 90 and 89 is added.
        // The two loops below then correct percent_of's rounding fen by fen.
        Fen to = ((net - Fen{next.deduction} * kYuan) * 100 + (99 - next.rate_percent)) / (100 - next.rate_percent);
        while (BonusNet(to + 1) <= net) ++to;
        while (to > bound && BonusNet(to) > net) --to;
        // Inside the zone the range is returned; a bonus past this zone goes on to the next
        // bracket's bound.
        if (bonus <= to) return DeadZone{bound, bound + 1, to};
    }
    return std::nullopt;
}

PlanResult WorkOutPlan(const YearPlan& plan) {
    PlanResult r;
    // bonus_month is clamped to 1..12 first, so a month of 0 or 13 puts the bonus in January or
    // December.
    const std::size_t bonus_index = static_cast<std::size_t>(std::clamp(plan.bonus_month, 1, kPlanMonths) - 1);
    const bool merged = plan.bonus_way == BonusWay::merged;
    // The bonus counts as wage only in its own month and only when merged; taxed alone, it never
    // enters the cumulation.
    const auto merged_bonus = [&](std::size_t i) { return merged && i == bonus_index ? plan.bonus : 0; };

    // Each employer's months: from its first pay (or the month it starts) to its last pay.
    std::array<int, kPlanMonths> employer{};
    std::array<bool, kPlanMonths> employed{};
    // employer[i] counts the new-employer flags of months 1 to i, so each change of employer gets
    // a new number. Month 0's own flag changes nothing.
    for (std::size_t i = 1; i < employer.size(); ++i)
        employer[i] = employer[i - 1] + (plan.months[i].new_employer ? 1 : 0);
    // Each run of equal numbers is one employer. It withholds from its first paid month, or from
    // the run's first month when that month starts it, to its last paid month. Unpaid months
    // between them count, and a run without pay has no withholding months.
    for (std::size_t start = 0; start < employer.size();) {
        std::size_t end = start;
        while (end < employer.size() && employer[end] == employer[start]) ++end;
        std::optional<std::size_t> first, last;
        if (plan.months[start].new_employer) first = start;
        for (std::size_t i = start; i < end; ++i)
            if (plan.months[i].income + merged_bonus(i) > 0) {
                if (!first) first = i;
                last = i;
            }
        if (first && last)
            for (std::size_t i = *first; i <= *last; ++i) employed[i] = true;
        start = end;
    }

    // The employer of the first withholding month; only this employer may use the last-year or
    // first-income thresholds.
    std::optional<int> first_employer;
    Fen cumulative_wage = 0, cumulative_deductions = 0, withheld_before = 0;
    Fen months_in = 0;
    for (std::size_t i = 0; i < r.months.size(); ++i) {
        const PlanMonth& pm = plan.months[i];
        PlanMonthResult& m = r.months[i];
        // A new employer starts its own cumulation, so every running sum goes back to zero.
        if (i > 0 && employer[i] != employer[i - 1]) {
            cumulative_wage = cumulative_deductions = withheld_before = months_in = 0;
        }
        m.employed = employed[i];
        if (m.employed) {
            if (!first_employer) first_employer = employer[i];
            ++months_in;
            cumulative_wage += pm.taxable + merged_bonus(i);
            cumulative_deductions += pm.special + pm.other;
            const bool first = employer[i] == *first_employer;
            // The cumulative threshold is 60,000 yuan at once when last year's wage was small.
            // When this is the year's first income, it is 5,000 per month counted from January;
            // otherwise 5,000 per month at this employer. Starting in April with first_income,
            // June gives 30,000 rather than 15,000.
            const Fen threshold = first && plan.last_year_small ? kYearThreshold
                                  : first && plan.first_income  ? kMonthlyThreshold * static_cast<Fen>(i + 1)
                                                                : kMonthlyThreshold * months_in;
            m.cumulative_taxable = AtLeastZero(cumulative_wage - threshold - cumulative_deductions);
            m.cumulative_tax = AnnualTax(m.cumulative_taxable);
            // A month never withholds below zero; tax already withheld above the cumulative tax
            // stays withheld.
            m.withheld = AtLeastZero(m.cumulative_tax - withheld_before);
            withheld_before += m.withheld;
        }
        // Labour income is withheld per payment, outside the cumulation, whether the month is
        // employed or not.
        m.labour_withheld = LabourWithholding(pm.labour);
        r.labour += pm.labour;
        r.labour_withheld += m.labour_withheld;
        r.wage_withheld += m.withheld;
    }

    Settlement& s = r.settlement;
    // The settlement sums every month, whether that month withholds or not.
    Fen taxable_wage = 0, deductions = 0;
    for (const PlanMonth& pm : plan.months) {
        s.income += pm.income;
        taxable_wage += pm.taxable;
        deductions += pm.special + pm.other;
    }
    s.income += plan.bonus + r.labour;
    // Only costs above 15,000 yuan deduct, and at most 80,000: costs of 30,000 give 15,000, and
    // 120,000 gives 80,000.
    const Fen illness = std::clamp(plan.illness - kIllnessFloor, Fen{0}, kIllnessCap);
    // Labour income counts at 80%. The result may be negative, and TaxBonus then lets a merged
    // bonus fill that gap first.
    const Fen without_bonus = taxable_wage + percent_of(r.labour, 80) - kYearThreshold - deductions - illness;
    r.bonus = TaxBonus(without_bonus, plan.bonus);
    r.dead_zone = BonusDeadZone(plan.bonus);
    // A bonus taxed alone adds the same amount to both tax and withheld, so it leaves due()
    // unchanged.
    const Fen bonus_alone = merged ? 0 : r.bonus.separate;
    s.taxable = AtLeastZero(without_bonus + (merged ? plan.bonus : 0));
    s.tax = AnnualTax(s.taxable) + bonus_alone;
    s.withheld = r.wage_withheld + r.labour_withheld + bonus_alone;
    // A refund whenever due is below 0. Filing is required only when due exceeds 400 yuan and
    // income exceeds 120,000, so a due of exactly 400 needs none.
    s.filing = s.due() < 0                                        ? Filing::refund
               : s.due() > kFilingDue && s.income > kFilingIncome ? Filing::required
                                                                  : Filing::not_required;

    for (std::size_t i = 0; i < r.months.size(); ++i) {
        const PlanMonth& pm = plan.months[i];
        PlanMonthResult& m = r.months[i];
        // Taxed alone, the bonus's tax is withheld in its month; merged, it is already inside that
        // month's withheld.
        if (i == bonus_index) m.bonus_withheld = bonus_alone;
        const Fen bonus_paid_alone = i == bonus_index && !merged ? plan.bonus : 0;
        // Take-home starts from the taxable wage, so insurance and fund are already off; the
        // after-tax deduction comes off last.
        m.take_home = pm.taxable + merged_bonus(i) + bonus_paid_alone + pm.labour - m.withheld - m.labour_withheld -
                      m.bonus_withheld - pm.after_tax;
        r.total_take_home += m.take_home;
    }
    return r;
}

// A cell is quoted only when it holds a comma, a quote, CR or LF, and each quote inside is
// doubled: a"b becomes "a""b". No cells at all give a bare CR LF.
std::string CsvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += ',';
        const std::string& c = cells[i];
        if (c.find_first_of(",\"\r\n") == std::string::npos) {
            line += c;
            continue;
        }
        line += '"';
        for (const char ch : c) line += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        line += '"';
    }
    return line + "\r\n";
}

std::string PlanCsv(const YearPlan& plan, const PlanResult& r) {
    std::string csv(kCsvStart);
    const auto row = [&](const std::vector<std::string>& cells) { csv += CsvLine(cells); };
    row({"月份", "本月应付", "社保公积金", "应税工资", "专项附加扣除", "其他扣除", "劳务报酬", "累计应纳税所得额",
         "累计应纳税额", "本月预扣", "劳务预扣", "奖金", "奖金预扣", "本月到手"});
    PlanMonth year;
    Fen withheld = 0, bonus_withheld = 0;
    for (std::size_t i = 0; i < r.months.size(); ++i) {
        const PlanMonth& pm = plan.months[i];
        const PlanMonthResult& m = r.months[i];
        // The bonus shows in the row numbered bonus_month.
        const Fen bonus = i + 1 == static_cast<std::size_t>(plan.bonus_month) ? plan.bonus : 0;
        row({std::to_string(i + 1), fen_text(pm.income), fen_text(pm.insurance), fen_text(pm.taxable),
             fen_text(pm.special), fen_text(pm.other), fen_text(pm.labour), fen_text(m.cumulative_taxable),
             fen_text(m.cumulative_tax), fen_text(m.withheld), fen_text(m.labour_withheld), fen_text(bonus),
             fen_text(m.bonus_withheld), fen_text(m.take_home)});
        year.income += pm.income;
        year.insurance += pm.insurance;
        year.taxable += pm.taxable;
        year.special += pm.special;
        year.other += pm.other;
        withheld += m.withheld;
        bonus_withheld += m.bonus_withheld;
    }
    // The year row holds the months' sums plus labour and its withholding from the result; the
    // cumulative columns stay empty.
    row({"全年", fen_text(year.income), fen_text(year.insurance), fen_text(year.taxable), fen_text(year.special),
         fen_text(year.other), fen_text(r.labour), "", "", fen_text(withheld), fen_text(r.labour_withheld),
         fen_text(plan.bonus), fen_text(bonus_withheld), fen_text(r.total_take_home)});
    const Settlement& s = r.settlement;
    // The settlement row pairs each caption with its figure in the next cell, and the filing
    // appears as its name.
    row({"年度汇算", "收入", fen_text(s.income), "应纳税所得额", fen_text(s.taxable), "应纳税额", fen_text(s.tax),
         "已预扣", fen_text(s.withheld), "应补(退)税额", fen_text(s.due()), "办理", filing_name(s.filing)});
    return csv;
}

}  // namespace kes::calc
