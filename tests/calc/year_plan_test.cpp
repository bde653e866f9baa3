// Real-life years against figures worked out by hand from the withholding and settlement rules.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calc/added_deductions.h"
#include "calc/plan_months.h"
#include "calc/plan_settings.h"
#include "calc/year_plan.h"

namespace kes::calc {
namespace {

Fen Y(double yuan) { return static_cast<Fen>(std::llround(yuan * 100)); }

// A plan written as a person would tell their year.
class PlanOf {
public:
    // Months `from` to `to` paid `income`, of which `insurance` goes to insurance and fund.
    PlanOf& Paid(int from, int to, double income, double insurance) {
        // The range is 1-based and inclusive, and each month in it is overwritten, so a later Paid
        // over the same months wins. Taxable is income less insurance, worked out in yuan before
        // the conversion.
        for (int m = from; m <= to; ++m) {
            PlanMonth& pm = At(m);
            pm.income = Y(income);
            pm.insurance = Y(insurance);
            pm.taxable = Y(income - insurance);
        }
        return *this;
    }
    // Sets the same monthly special deduction on each month from `from` to `to`.
    PlanOf& Special(int from, int to, double yuan) {
        for (int m = from; m <= to; ++m) At(m).special = Y(yuan);
        return *this;
    }
    PlanOf& Labour(int m, double yuan) {
        At(m).labour = Y(yuan);
        return *this;
    }
    // Marks the month a new employer starts. In the cases below, the wage's withholding cumulation
    // starts over from that month.
    PlanOf& NewEmployer(int m) {
        At(m).new_employer = true;
        return *this;
    }
    // A plan holds one bonus, so a second call replaces the month, amount and way of the first.
    PlanOf& Bonus(double yuan, int month, BonusWay way) {
        plan_.bonus = Y(yuan);
        plan_.bonus_month = month;
        plan_.bonus_way = way;
        return *this;
    }
    // In the cases below this makes the withholding count months from January even though pay
    // starts later.
    PlanOf& FirstIncome() {
        plan_.first_income = true;
        return *this;
    }
    PlanOf& LastYearSmall() {
        plan_.last_year_small = true;
        return *this;
    }
    PlanOf& Illness(double yuan) {
        plan_.illness = Y(yuan);
        return *this;
    }
    // The reference lives only as long as this PlanOf. In `c.plan().plan()` the temporary survives
    // to the end of the full expression, which covers the WorkOutPlan call.
    const YearPlan& plan() const { return plan_; }

private:
    // Maps a 1-based month to its array slot. There is no range check, so callers must pass 1 to
    // 12.
    PlanMonth& At(int m) { return plan_.months[static_cast<std::size_t>(m - 1)]; }
    YearPlan plan_;
};

// Expected figures are kept in yuan and turned into fen with Y at comparison time. `plan` is a
// function, so each run builds a fresh plan.
struct YearCase {
    const char* name;
    std::function<PlanOf()> plan;
    std::array<double, 12> withheld;  // the wage's withholding, month by month
    // Across the cases, due equals tax less withheld_total: 5880 - 7380 gives -1500, a refund.
    double income, taxable, tax, withheld_total, due;
    Filing filing;
};

const std::vector<YearCase>& Years() {
    // The first case traced: 10000 - 1500 - 1000 - 5000 leaves 2500 a month, 30000 a year, taxed
    // at 3 % to 900, or 75 each month. The April job: its 9 months of 16000 less 9 of 5000 gives
    // 99000 withheld on (1080 + 6300 = 7380), while the year's 144000 less 60000 is 84000, taxed
    // at 5880, so 1500 comes back.
    static const std::vector<YearCase> kYears = {
        {"tax authority: 10000 a month, 1500 insurance, 1000 child education",
         [] { return PlanOf().Paid(1, 12, 10000, 1500).Special(1, 12, 1000); },
         {75, 75, 75, 75, 75, 75, 75, 75, 75, 75, 75, 75},
         120000,
         30000,
         900,
         900,
         0,
         Filing::not_required},
        {"tax authority: 30000 a month, 4500 insurance, 2000 deductions",
         [] { return PlanOf().Paid(1, 12, 30000, 4500).Special(1, 12, 2000); },
         {555, 625, 1850, 1850, 1850, 1850, 1850, 2250, 3700, 3700, 3700, 3700},
         360000,
         222000,
         27480,
         27480,
         0,
         Filing::not_required},
        {"tax authority: last year at most 60000, 10000 a month with 2500 insurance",
         [] { return PlanOf().Paid(1, 12, 10000, 2500).LastYearSmall(); },
         {0, 0, 0, 0, 0, 0, 0, 0, 225, 225, 225, 225},
         120000,
         30000,
         900,
         900,
         0,
         Filing::not_required},
        {"a raise in July",
         [] { return PlanOf().Paid(1, 6, 10000, 2000).Paid(7, 12, 15000, 3000); },
         {90, 90, 90, 90, 90, 90, 210, 210, 420, 700, 700, 700},
         150000,
         60000,
         3480,
         3480,
         0,
         Filing::not_required},
        {"a job started in April: the withholding counts its own months and refunds at the end",
         [] { return PlanOf().Paid(4, 12, 20000, 4000); },
         {0, 0, 0, 330, 330, 330, 890, 1100, 1100, 1100, 1100, 1100},
         180000,
         84000,
         5880,
         7380,
         -1500,
         Filing::refund},
        {"a job started in April as the year's first income: months count from January",
         [] { return PlanOf().Paid(4, 12, 20000, 4000).FirstIncome(); },
         {0, 0, 0, 0, 210, 330, 330, 610, 1100, 1100, 1100, 1100},
         180000,
         84000,
         5880,
         5880,
         0,
         Filing::not_required},
        {"a new employer in September starts over and the year owes",
         [] { return PlanOf().Paid(1, 8, 20000, 4000).Paid(9, 12, 30000, 6000).NewEmployer(9); },
         {330, 330, 330, 890, 1100, 1100, 1100, 1100, 570, 710, 1900, 1900},
         280000,
         164000,
         15880,
         11360,
         4520,
         Filing::required},
        {"labour income in three months, withheld at 20 % and more, refunds",
         [] { return PlanOf().Paid(1, 12, 10000, 2000).Labour(3, 3000).Labour(6, 4000).Labour(9, 30000); },
         {90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90},
         157000,
         65600,
         4040,
         7360,
         -3320,
         Filing::refund},
        {"serious-illness costs of 50000: 35000 comes off at the settlement only",
         [] { return PlanOf().Paid(1, 12, 15000, 3000).Illness(50000); },
         {210, 210, 210, 210, 210, 630, 700, 700, 700, 700, 700, 700},
         180000,
         49000,
         2380,
         5880,
         -3500,
         Filing::refund},
        {"serious-illness costs above the cap: 80000 at most",
         [] { return PlanOf().Paid(1, 12, 15000, 3000).Illness(200000); },
         {210, 210, 210, 210, 210, 630, 700, 700, 700, 700, 700, 700},
         180000,
         4000,
         120,
         5880,
         -5760,
         Filing::refund},
        {"deductions that start in March",
         [] { return PlanOf().Paid(1, 12, 20000, 4000).Special(3, 12, 2000); },
         {330, 330, 270, 550, 900, 900, 900, 900, 900, 900, 900, 900},
         240000,
         112000,
         8680,
         8680,
         0,
         Filing::not_required},
        {"two employers owe 252 at the end: at most 400, no filing",
         [] { return PlanOf().Paid(1, 6, 10000, 2000).Paid(7, 12, 10750, 2150).NewEmployer(7); },
         {90, 90, 90, 90, 90, 90, 108, 108, 108, 108, 108, 108},
         124500,
         39600,
         1440,
         1188,
         252,
         Filing::not_required},
        {"two employers owe 1680 on an income of 120000: no filing",
         [] { return PlanOf().Paid(1, 6, 10000, 0).Paid(7, 12, 10000, 0).NewEmployer(7); },
         {150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150},
         120000,
         60000,
         3480,
         1800,
         1680,
         Filing::not_required},
        {"the bonus taxed alone: 20000 a month and 60000 in December",
         [] { return PlanOf().Paid(1, 12, 20000, 2244.21).Bonus(60000, 12, BonusWay::separate); },
         {382.67, 382.68, 541.39, 1275.58, 1275.58, 1275.57, 1275.58, 1275.58, 1275.58, 1275.58, 1275.58, 2182.53},
         300000,
         153069.48,
         19483.90,
         19483.90,
         0,
         Filing::not_required},
    };
    return kYears;
}

// Checks each month's wage withholding to the fen first, then the year's settlement, so a failure
// points at the first month that drifts.
TEST(YearPlan, RealLifeYearsToTheFen) {
    for (const YearCase& c : Years()) {
        const PlanResult r = WorkOutPlan(c.plan().plan());
        // m counts from 0, and the message adds 1 to name the calendar month.
        for (std::size_t m = 0; m < 12; ++m)
            EXPECT_EQ(r.months[m].withheld, Y(c.withheld[m])) << c.name << ", month " << m + 1;
        const Settlement& s = r.settlement;
        EXPECT_EQ(s.income, Y(c.income)) << c.name;
        EXPECT_EQ(s.taxable, Y(c.taxable)) << c.name;
        EXPECT_EQ(s.tax, Y(c.tax)) << c.name;
        EXPECT_EQ(s.withheld, Y(c.withheld_total)) << c.name;
        EXPECT_EQ(s.due(), Y(c.due)) << c.name;
        EXPECT_EQ(s.filing, c.filing) << c.name;
    }
}

// Only March to May and July to September are paid; June sits between them, so March to September
// count as employed.
TEST(YearPlan, MonthsBeforeTheFirstPayAndAfterTheLastAreNotEmployed) {
    // An unpaid month between two paid ones still counts its 5000; the months around do not.
    const PlanResult r = WorkOutPlan(PlanOf().Paid(3, 5, 10000, 0).Paid(7, 9, 10000, 0).plan());
    const std::array<bool, 12> employed = {false, false, true, true, true, true, true, true, true, false, false, false};
    for (std::size_t m = 0; m < 12; ++m) EXPECT_EQ(r.months[m].employed, employed[m]) << "month " << m + 1;
    EXPECT_EQ(r.months[5].cumulative_taxable, Y(10000));  // June: 30000 less four months of 5000
    EXPECT_EQ(r.months[5].withheld, 0);
    EXPECT_EQ(r.months[6].withheld, 0);  // July: 15000 cumulative, its 450 already withheld
    // August: 50000 paid less six employed months of 5000 leaves 20000, taxed 600, of which 450
    // was already withheld, leaving 150.
    EXPECT_EQ(r.months[7].withheld, Y(150));
    // December is not employed and reports no cumulative taxable, although 60000 was paid in the
    // year.
    EXPECT_EQ(r.months[11].cumulative_taxable, 0);
}

TEST(YearPlan, MergedBonusIsWageOfItsMonth) {
    // 20000 a month and 60000 merged in December: the year's tax is 25693.90, all of it
    // withheld by December's cumulation.
    const PlanResult r = WorkOutPlan(PlanOf().Paid(1, 12, 20000, 2244.21).Bonus(60000, 12, BonusWay::merged).plan());
    EXPECT_EQ(r.months[10].cumulative_tax, Y(11511.37));
    // 12 × 17755.79 = 213069.48, with the 60000 bonus and the year's 60000 basic allowance
    // cancelling out.
    EXPECT_EQ(r.months[11].cumulative_taxable, Y(213069.48));
    // December withholds 25693.90 - 11511.37 = 14182.53, the rest of the year's tax.
    EXPECT_EQ(r.months[11].withheld, Y(14182.53));
    // Both ways are reported. Taxed alone, 60000/12 = 5000 falls at 10 %: 6000 - 210 = 5790.
    // Merged, it adds 25693.90 - 13693.90 = 12000 to the wage's tax.
    EXPECT_EQ(r.bonus.separate, Y(5790));
    EXPECT_EQ(r.bonus.merged, Y(12000));
    EXPECT_EQ(r.settlement.tax, Y(25693.90));
    EXPECT_EQ(r.settlement.due(), 0);
    // December's take-home is its taxable wage plus the whole bonus, less everything withheld that
    // month.
    EXPECT_EQ(r.months[11].take_home, Y(17755.79 + 60000 - 14182.53));
}

TEST(YearPlan, LabourIncomeWithheldPerPayment) {
    const struct {
        double payment, withheld;
    } kPayments[] = {
        {500, 0},      {800, 0},         {2000, 240},   {4000, 640},    {4000.01, 640},
        {25000, 4000}, {25000.01, 4000}, {40000, 7600}, {62500, 13000}, {100000, 25000},
    };
    // For example, 2000 less 800 is 1200, withheld at 20 % as 240. 4000.01 and 25000.01 sit one
    // fen past a step and must still give the same fen as 4000 and 25000.
    for (const auto& p : kPayments) EXPECT_EQ(LabourWithholding(Y(p.payment)), Y(p.withheld)) << p.payment;
}

TEST(YearPlan, BonusDeadZones) {
    // Each range above a bracket's bound where a bonus taxed alone nets no more than the bound.
    const struct {
        double bound, to;
    } kZones[] = {
        {36000, 38566.67}, {144000, 160500},    {300000, 318333.34},
        {420000, 447500},  {660000, 706538.46}, {960000, 1120000},
    };
    for (const auto& z : kZones) {
        // Tests one fen above the bound, the middle of the zone and its upper end, all of which
        // must report the same zone.
        for (const double inside : {z.bound + 0.01, (z.bound + z.to) / 2, z.to}) {
            const std::optional<DeadZone> zone = BonusDeadZone(Y(inside));
            ASSERT_TRUE(zone) << inside;
            EXPECT_EQ(zone->bound, Y(z.bound));
            // The zone starts one fen above the bound.
            EXPECT_EQ(zone->from, Y(z.bound) + 1);
            EXPECT_EQ(zone->to, Y(z.to));
        }
        // The bound itself and one fen past `to` lie outside the zone.
        EXPECT_FALSE(BonusDeadZone(Y(z.bound))) << z.bound;
        EXPECT_FALSE(BonusDeadZone(Y(z.to) + 1)) << z.to;
    }
    // The case: 36001 nets 32610.90 against 34920.00 for 36000.
    EXPECT_EQ(Y(36001) - TaxBonus(0, Y(36001)).separate, Y(32610.90));
}

TEST(YearPlan, BonusInEachDeadZoneSettlesWhatWasWithheld) {
    for (const double bonus : {36001.0, 150000.0, 310000.0, 430000.0, 700000.0, 1000000.0}) {
        // A wage of 8000 a month is 3000 taxable, 36000 for the year, taxed 1080, so the
        // settlement's tax is that plus the bonus taxed alone.
        const PlanResult r = WorkOutPlan(PlanOf().Paid(1, 12, 10000, 2000).Bonus(bonus, 6, BonusWay::separate).plan());
        ASSERT_TRUE(r.dead_zone) << bonus;
        // June's bonus withholding equals the separate tax, so nothing is owed at the settlement.
        EXPECT_EQ(r.months[5].bonus_withheld, r.bonus.separate) << bonus;
        EXPECT_EQ(r.settlement.due(), 0) << bonus;
        EXPECT_EQ(r.settlement.tax, Y(1080) + r.bonus.separate) << bonus;
    }
}

TEST(YearPlan, TopBracketYearWithholdsTheCumulativeTax) {
    YearPlan plan;
    for (PlanMonth& pm : plan.months) {
        // Figures are given directly in fen, with no insurance: 95000.55 paid less 1000.50 special
        // and 5000 leaves 89000.05 a month.
        pm.income = pm.taxable = 9500055;
        pm.special = 100050;
        // after_tax comes off the take-home after withholding, as the take-home check below shows.
        pm.after_tax = 15025;
    }
    const PlanResult r = WorkOutPlan(plan);
    // Each row holds cumulative taxable, cumulative tax and that month's withholding, all in fen.
    // The withholding is the difference between consecutive cumulative taxes: 18680.02 - 6380.01 =
    // 12300.01. December: 1068000.60 at 45 % less 181920 gives 298680.27.
    const Fen expected[12][3] = {
        {8900005, 638001, 638001},     {17800010, 1868002, 1230001},  {26700015, 3648003, 1780001},
        {35600020, 5708005, 2060002},  {44500025, 8058008, 2350003},  {53400030, 10728009, 2670001},
        {62300035, 13398011, 2670002}, {71200040, 16328014, 2930003}, {80100045, 19443016, 3115002},
        {89000050, 22558018, 3115002}, {97900055, 25863025, 3305007}, {106800060, 29868027, 4005002},
    };
    for (std::size_t m = 0; m < 12; ++m) {
        const PlanMonthResult& pm = r.months[m];
        EXPECT_EQ(pm.cumulative_taxable, expected[m][0]) << "month " << m + 1;
        EXPECT_EQ(pm.cumulative_tax, expected[m][1]) << "month " << m + 1;
        EXPECT_EQ(pm.withheld, expected[m][2]) << "month " << m + 1;
        EXPECT_EQ(pm.take_home, 9500055 - expected[m][2] - 15025) << "month " << m + 1;
    }
    // The year's wage withholding equals December's cumulative tax.
    EXPECT_EQ(r.wage_withheld, 29868027);
    EXPECT_EQ(r.total_take_home, 12 * (9500055 - 15025) - 29868027);
}

TEST(YearPlan, DeductionsAboveTheWageWithholdNothing) {
    // 6000 less 3000 special less 5000 is negative. The cumulative taxable stays at 0 and does not
    // go below it.
    const PlanResult r = WorkOutPlan(PlanOf().Paid(1, 12, 6000, 0).Special(1, 12, 3000).plan());
    for (const PlanMonthResult& m : r.months) {
        EXPECT_EQ(m.cumulative_taxable, 0);
        EXPECT_EQ(m.withheld, 0);
        EXPECT_EQ(m.take_home, Y(6000));
    }
    EXPECT_EQ(r.settlement.taxable, 0);
}

TEST(YearPlan, BuiltFromTheMonthComputation) {
    // The last month's computation supplies the insurance (2244.21 here) that the plan keeps for
    // every paid month.
    MonthInput last = DefaultMonthInput();
    last.tax_table = TaxTableYear::y2019;
    last.texts.set(TextPerMes(0), "20000");
    last.texts.set(TextPerMes(1), "60000");
    PlanChoices choices;
    // A chosen wage of 0 means no pay that month, with no income and no insurance.
    choices.months[2].wage = 0;
    // July's own wage keeps the computed insurance: 30000 - 2244.21 = 27755.79.
    choices.months[6].wage = Y(30000);
    std::string why;
    // On refusal, `why` receives the reason for the caller to show.
    const std::optional<YearPlan> plan = BuildYearPlan(last, choices, &why);
    ASSERT_TRUE(plan) << why;
    // The 年度奖金 is the bonus, not wage of every month; a wage of 0 is no pay at all.
    EXPECT_EQ(plan->bonus, Y(60000));
    EXPECT_EQ(plan->months[0].income, Y(20000));
    EXPECT_EQ(plan->months[0].insurance, Y(2244.21));
    EXPECT_EQ(plan->months[0].taxable, Y(17755.79));
    EXPECT_EQ(plan->months[2].income, 0);
    EXPECT_EQ(plan->months[2].taxable, 0);
    EXPECT_EQ(plan->months[6].taxable, Y(27755.79));

    // A figure too large for the year makes the build fail with a reason.
    last.texts.set(TextPerMes(2), "1e30");
    EXPECT_FALSE(BuildYearPlan(last, choices, &why));
    EXPECT_EQ(why, "month 1: the figures are too large for the year");
    // The 1e30 text is still set, yet the reason given is the tax table, so that check comes
    // first.
    last.tax_table = TaxTableYear::y2011;
    EXPECT_FALSE(BuildYearPlan(last, choices, &why));
    EXPECT_EQ(why, "the last month was not computed with TaxTable=2019");
}

// The kept plan reads back as it was written, and a stored text that does not fit its key
// leaves that figure as it was.
TEST(PlanSettings, WrittenPlanReadsBack) {
    // Every field is moved off its default so the round trip covers all of them.
    PlanChoices plan;
    plan.months[0].wage = 1000000;
    plan.months[2].special = 0;
    plan.months[3].other = 100050;
    plan.months[6].labour = 800000;
    plan.months[8].new_employer = true;
    plan.bonus = 3600100;
    plan.bonus_month = 6;
    plan.bonus_way = BonusWay::merged;
    plan.first_income = true;
    plan.last_year_small = true;
    plan.illness = 2000000;
    // Amounts are in fen, while the parts are in yuan: 4000 + 1500 = 5500 yuan matches the 550000
    // fen.
    plan.months[4].special = 550000;
    plan.months[4].special_parts = SpecialParts{4000, 0, 0, 0, 1500, 0, 0, 0};
    PlanChoices read;
    // Each written key and text is read into a fresh plan, and every read must succeed.
    for (const PlanSettingText& k : PlanSettingTexts(plan)) {
        EXPECT_TRUE(ReadPlanSetting(read, k.key, k.text)) << k.key;
    }
    // The plan read back must equal the one written, field for field.
    EXPECT_EQ(read, plan);
    // An untouched plan's texts are all defaults: nothing of it needs writing.
    for (const PlanSettingText& k : PlanSettingTexts(PlanChoices{})) {
        EXPECT_EQ(k.text, k.default_text) << k.key;
    }
}

TEST(PlanSettings, TextsThatDoNotFitAreRefused) {
    struct Case {
        const char* key;
        const char* text;
        bool read;
    };
    const Case cases[] = {
        {"Month(1).Wage", "", true},
        {"Month(1).Wage", "abc", false},
        {"Month(1).Wage", "-1", false},
        {"Month(12).Labour", "800", true},
        {"Month(12).Labour", "", false},
        {"Month(13).Wage", "1", false},
        {"Month(0).Other", "1", false},
        {"Month(1).Bonus", "1", false},
        {"Month(2).NewEmployer", "2", false},
        {"BonusMonth", "13", false},
        {"BonusMonth", "0", false},
        {"BonusMonth", "7", true},
        {"BonusTaxed", "Merged", false},
        {"Illness", "1e99", false},
        {"LastYearSmall", "1", true},
        {"Unknown", "1", false},
        {"Month(3).SpecialParts", "Loan:1000,Elderly:3000", true},
        {"Month(3).SpecialParts", "", true},
        {"Month(3).SpecialParts", "Loan:1000,Rent:800", false},
        {"Month(3).SpecialParts", "Loan:2000", false},
        {"Month(3).SpecialParts", "Loan:1000,Loan:1000", false},
        {"Month(3).SpecialParts", "Loan:1000,", false},
        {"Month(3).SpecialParts", "Pension:1000", false},
        {"Month(3).SpecialParts", "Child:-2000", false},
        {"Month(3).SpecialParts", "Child:99999999999", false},
    };
    for (const Case& c : cases) {
        PlanChoices plan;
        // A non-default wage makes any partial write visible in the comparison below.
        plan.months[0].wage = 500000;
        const PlanChoices before = plan;
        EXPECT_EQ(ReadPlanSetting(plan, c.key, c.text), c.read) << c.key << "=" << c.text;
        // A refused text must leave the plan exactly as it was before the read.
        if (!c.read) {
            EXPECT_EQ(plan, before) << c.key << "=" << c.text;
        }
    }
}

// Each deduction at its limit and just over it, alone in a month; the pay tab's buttons and the
// plan's helper both keep to these.
TEST(SpecialDeductions, EachKindAtAndOverItsLimit) {
    using K = SpecialKind;
    struct Case {
        K kind;
        int yuan;
        bool allowed;
    };
    // Not every value below a limit passes: rent takes 1500, 1100 and 800 but refuses 1000, and
    // child takes 6000 but refuses 2500. Elderly_share does act as a ceiling: 1500 and 600 pass,
    // 1501 is refused.
    const Case cases[] = {
        {K::child, 6000, true},
        {K::child, 2500, false},
        {K::infant, 2000, true},
        {K::infant, 1000, false},
        {K::education, 400, true},
        {K::education, 800, false},
        {K::certificate, 3600, true},
        {K::certificate, 7200, false},
        {K::loan, 1000, true},
        {K::loan, 2000, false},
        {K::rent, 1500, true},
        {K::rent, 1100, true},
        {K::rent, 800, true},
        {K::rent, 2300, false},
        {K::rent, 1000, false},
        {K::elderly, 3000, true},
        {K::elderly, 6000, false},
        {K::elderly_share, 1500, true},
        {K::elderly_share, 1501, false},
        {K::elderly_share, 600, true},
    };
    for (const Case& c : cases) {
        SpecialParts month{};
        // part_of gives a reference to the kind's slot, so the assignment writes into `month`.
        part_of(month, c.kind) = c.yuan;
        // An empty refusal text means the month is allowed.
        EXPECT_EQ(special_month_refusal(month).empty(), c.allowed) << static_cast<int>(c.kind) << " " << c.yuan;
    }
    SpecialParts both{};
    part_of(both, K::loan) = 1000;
    part_of(both, K::rent) = 800;
    EXPECT_EQ(special_month_refusal(both), "住房贷款利息和住房租金只能扣除其一。");
    SpecialParts elderly{};
    part_of(elderly, K::elderly) = 3000;
    part_of(elderly, K::elderly_share) = 1000;
    // Elderly and elderly_share together in one month are refused.
    EXPECT_FALSE(special_month_refusal(elderly).empty());
}

TEST(SpecialDeductions, TheYearTakesLoanOrRentAndTheCertificateOnce) {
    using K = SpecialKind;
    SpecialParts rent{}, loan{}, certificate{};
    part_of(rent, K::rent) = 1500;
    part_of(loan, K::loan) = 1000;
    part_of(certificate, K::certificate) = 3600;
    SpecialYear year{};
    // Months are 1-based here, so index m - 1 fills March to June with rent.
    for (int m = 3; m <= 6; ++m) year[static_cast<std::size_t>(m - 1)] = rent;
    year[1] = certificate;
    // Loan interest from September while March to June pay rent.
    EXPECT_EQ(special_year_refusal(loan, 9, 12, year),
              "同一年内住房贷款利息和住房租金只能扣除其一: 3月已扣除住房租金。");
    // The same months may change from rent to loan interest: they are the ones replaced.
    EXPECT_EQ(special_year_refusal(loan, 3, 6, year), "");
    EXPECT_EQ(special_year_refusal(rent, 7, 12, year), "");
    year[9] = loan;
    // October's loan refuses rent from July to September, so months after the range are checked
    // too.
    EXPECT_EQ(special_year_refusal(rent, 7, 9, year),
              "同一年内住房贷款利息和住房租金只能扣除其一: 10月已扣除住房贷款利息。");
    EXPECT_EQ(special_year_refusal(certificate, 7, 7, year), "职业资格继续教育3600元一年只扣除一次: 2月已扣除。");
    // Replacing February, the month that holds the certificate, is allowed. A range covering two
    // months gives the certificate twice and is refused.
    EXPECT_EQ(special_year_refusal(certificate, 2, 2, year), "");
    EXPECT_FALSE(special_year_refusal(certificate, 2, 3, year).empty());
    // The month range itself.
    for (const auto& [from, to] : {std::pair{0, 3}, std::pair{5, 13}, std::pair{8, 7}})
        EXPECT_EQ(special_year_refusal(SpecialParts{}, from, to, year), "月份应为1至12,且起始月不晚于结束月。");
    EXPECT_EQ(special_year_refusal(SpecialParts{}, 1, 12, year), "");
}

}  // namespace
}  // namespace kes::calc
