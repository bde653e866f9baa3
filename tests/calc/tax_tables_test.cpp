/*
 * Tests the tax tables. It covers the 2011 and 2019 monthly brackets one fen around each bound,
 * the choice of table by name, AnnualTax and TaxBonus in whole fen, and fen text and rounding.
 * Then, through the EngineTest window, it checks how the chosen table and special deductions reach
 * a computed month. The last test compares 400 random 2019 months with LawTax2019, a bracket table
 * written out on its own in fen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "calc/number_text.h"
#include "calc/policy.h"
#include "calc/rounding.h"
#include "calc/tax_year.h"
#include "engine_fixture.h"

namespace kes::calc {
namespace {

// ---- the monthly tables -------------------------------------------------------------------

struct MonthlyCase {
    TaxTableYear table;
    float x;
    // Expected taxes are exact to the fen, but the computed tax is a float, hence the tolerance
    // below.
    double tax;  // the law's figure to the fen
};

// Each bound one fen either side, and a point inside each bracket.
const MonthlyCase kMonthly[] = {
    {TaxTableYear::y2011, 0, 0},
    {TaxTableYear::y2011, -0.01f, 0},
    {TaxTableYear::y2011, 1000, 30},
    {TaxTableYear::y2011, 1499.99f, 45},
    {TaxTableYear::y2011, 1500, 45},
    {TaxTableYear::y2011, 1500.01f, 45},
    {TaxTableYear::y2011, 3000, 195},
    {TaxTableYear::y2011, 4499.99f, 345},
    {TaxTableYear::y2011, 4500, 345},
    {TaxTableYear::y2011, 4500.01f, 345},
    {TaxTableYear::y2011, 8999.99f, 1245},
    {TaxTableYear::y2011, 9000, 1245},
    {TaxTableYear::y2011, 9000.01f, 1245},
    {TaxTableYear::y2011, 20000, 3995},
    {TaxTableYear::y2011, 34999.99f, 7745},
    {TaxTableYear::y2011, 35000, 7745},
    {TaxTableYear::y2011, 35000.01f, 7745},
    {TaxTableYear::y2011, 54999.99f, 13745},
    {TaxTableYear::y2011, 55000, 13745},
    {TaxTableYear::y2011, 55000.01f, 13745},
    {TaxTableYear::y2011, 79999.99f, 22495},
    {TaxTableYear::y2011, 80000, 22495},
    {TaxTableYear::y2011, 80000.01f, 22495},
    {TaxTableYear::y2011, 100000, 31495},
    {TaxTableYear::y2019, 0, 0},
    {TaxTableYear::y2019, 1000, 30},
    {TaxTableYear::y2019, 2999.99f, 90},
    {TaxTableYear::y2019, 3000, 90},
    {TaxTableYear::y2019, 3000.01f, 90},
    {TaxTableYear::y2019, 11999.99f, 990},
    {TaxTableYear::y2019, 12000, 990},
    {TaxTableYear::y2019, 12000.01f, 990},
    {TaxTableYear::y2019, 24999.99f, 3590},
    {TaxTableYear::y2019, 25000, 3590},
    {TaxTableYear::y2019, 25000.01f, 3590},
    {TaxTableYear::y2019, 30000, 4840},
    {TaxTableYear::y2019, 34999.99f, 6090},
    {TaxTableYear::y2019, 35000, 6090},
    {TaxTableYear::y2019, 35000.01f, 6090},
    {TaxTableYear::y2019, 54999.99f, 12090},
    {TaxTableYear::y2019, 55000, 12090},
    {TaxTableYear::y2019, 55000.01f, 12090},
    {TaxTableYear::y2019, 79999.99f, 20840},
    {TaxTableYear::y2019, 80000, 20840},
    {TaxTableYear::y2019, 80000.01f, 20840},
    {TaxTableYear::y2019, 100000, 29840},
};

TEST(MonthlyTaxTables, EachBoundOneFenEitherSide) {
    for (const MonthlyCase& c : kMonthly) {
        // Half-even rounding to two places, with a tolerance of 0.0051, absorbs float error. For
        // example, 1500.01 under 2011 is 150.001 less 105, which is 45.001 and rounds to 45.00,
        // the same as 1500 at 3 %.
        const double tax = round_half_even(IncomeTax(c.x, c.table), 2);
        EXPECT_NEAR(tax, c.tax, 0.0051) << tax_table_name(c.table) << " x=" << c.x;
    }
}

TEST(MonthlyTaxTables, ChoicesByName) {
    // Only the exact year digits are accepted, with surrounding spaces trimmed; "2019.0", "19" and
    // an unknown year all give nothing.
    EXPECT_EQ(parse_tax_table("2011"), TaxTableYear::y2011);
    EXPECT_EQ(parse_tax_table(" 2019 "), TaxTableYear::y2019);
    for (const char* bad : {"", "2018", "19", "2019.0", "abc", "-2008"})
        EXPECT_EQ(parse_tax_table(bad), std::nullopt) << bad;
    EXPECT_STREQ(tax_threshold_text(TaxTableYear::y2008), "2000");
    EXPECT_STREQ(tax_threshold_text(TaxTableYear::y2011), "3500");
    EXPECT_STREQ(tax_threshold_text(TaxTableYear::y2019), "5000");
}

// ---- the year in fen ----------------------------------------------------------------------

TEST(AnnualTax, EachBoundOneFenEitherSide) {
    const Fen cases[][2] = {
        {0, 0},
        {-100, 0},
        {3599999, 108000},  // 1079.9997 rounds up to 1080.00
        {3600000, 108000},
        {3600001, 108000},
        {14399999, 1188000},
        {14400000, 1188000},
        {14400001, 1188000},
        {29999999, 4308000},
        {30000000, 4308000},
        {41999999, 7308000},
        {42000000, 7308000},
        {65999999, 14508000},
        {66000000, 14508000},
        {95999999, 25008000},
        {96000000, 25008000},
        {96000001, 25008000},
        {120000000, 35808000},
        {1000005, 30000},  // 300.0015 yuan: down
        {1000050, 30002},  // 300.015 yuan: a half, up
    };
    // Each bound gives the same tax one fen either side because the quick deduction joins the
    // brackets. The last two cases show half-up rounding to the fen.
    for (const auto& c : cases) EXPECT_EQ(AnnualTax(c[0]), c[1]) << c[0];
}

TEST(BonusTax, TaxedAloneJumpsAtTheBracketOfATwelfth) {
    struct Case {
        Fen year_net, bonus, separate, merged;
    };
    const Case cases[] = {
        {0, 3600000, 108000, 108000},                // 36000: 3 %
        {0, 3600100, 339010, 108010},                // 36001: alone 10 % less 210, merged 10 % less 2520
        {0, 0, 0, 0},                                //
        {12000000, 3600000, 108000, 480000},         // merged, a year of 120000 crosses into 20 %
        {-2400000, 3600000, 108000, 36000},          // deductions above the wage: the gap comes off first
        {-5000000, 3600000, 108000, 0},              // and may swallow the bonus
        {120000000, 100000000, 43484000, 45000000},  // 1,000,000 alone: 45 % less 15160
    };
    for (const Case& c : cases) {
        // For separate, the bracket comes from a twelfth of the bonus but its rate applies to the
        // whole bonus. So 36001 yuan (a twelfth just over 3000) is taxed 3600.10 less 210, or
        // 3390.10, while merged adds the bonus to year_net and uses the annual table. A negative
        // year_net comes off first: 36000 less 24000 leaves 12000 at 3 %, which is 360.
        const BonusTax t = TaxBonus(c.year_net, c.bonus);
        EXPECT_EQ(t.separate, c.separate) << c.bonus;
        EXPECT_EQ(t.merged, c.merged) << c.year_net << " + " << c.bonus;
    }
    // A tie counts as separate being better; only a larger separate tax turns it off.
    EXPECT_TRUE((BonusTax{100, 100}).separate_better());
    EXPECT_FALSE((BonusTax{101, 100}).separate_better());
}

TEST(Fen, TextsAndRounding) {
    const std::pair<Fen, const char*> texts[] = {{108000, "1080.00"}, {339010, "3390.10"}, {5, "0.05"},
                                                 {0, "0.00"},         {-50, "-0.50"},      {-12345, "-123.45"}};
    // fen_text always writes two decimals and puts the sign in front, including for amounts under
    // one yuan.
    for (const auto& [fen, text] : texts) EXPECT_EQ(fen_text(fen), text);
    EXPECT_EQ(to_fen(0.125), 13);  // halves away from zero, not to even
    EXPECT_EQ(to_fen(-0.125), -13);
    // The float 8888.88f is not exact, but it still rounds to 888888 fen; 1e12 yuan is out of
    // range and gives nothing.
    EXPECT_EQ(to_fen(8888.88f), 888888);
    EXPECT_EQ(to_fen(1e12), std::nullopt);
}

// ---- the month through the compute command ------------------------------------------------

class TodaysTableTest : public EngineTest {
protected:
    // A wage of 20000 with the default rates: taxable wage 17755.79.
    void month_of_20000() {
        set(TextPerMes(0), "20000");
        // compute also empties the journal, so the checks below start clean.
        compute();
        ASSERT_EQ(text(TextFinall(3)), "17755.79");
    }
};

TEST_F(TodaysTableTest, ChoosingATableWritesItsThresholdAndOffersTheSave) {
    EXPECT_FALSE(window.save_enabled());
    // Choosing a table writes its threshold into TextZhenCe(3) and enables save, like any other
    // policy change.
    engine.choose_tax_table(TaxTableYear::y2019);
    EXPECT_EQ(text(TextZhenCe(3)), "5000");
    EXPECT_TRUE(window.save_enabled());
    engine.choose_tax_table(TaxTableYear::y2011);
    EXPECT_EQ(text(TextZhenCe(3)), "3500");
    engine.choose_tax_table(TaxTableYear::y2008);
    EXPECT_EQ(text(TextZhenCe(3)), "2000");
}

TEST_F(TodaysTableTest, SpecialDeductionsCountUnderThe2019TableOnly) {
    struct Case {
        TaxTableYear table;
        float special;
        const char* tax;
        const char* take_home;
    };
    const Case cases[] = {
        {TaxTableYear::y2008, 3000, "2776.16", "14979.63"},  // 15755.79 at 20 % less 375
        {TaxTableYear::y2011, 3000, "2558.95", "15196.84"},  // 14255.79 at 25 % less 1005
        {TaxTableYear::y2019, 0, "1141.16", "16614.63"},     // 12755.79 at 20 % less 1410
        {TaxTableYear::y2019, 3000, "765.58", "16990.21"},   // 9755.79 at 10 % less 210
        {TaxTableYear::y2019, 20000, "0", "17755.79"},       // deductions above the wage
    };
    for (const Case& c : cases) {
        engine.choose_tax_table(c.table);
        engine.set_special_deductions(c.special);
        // The special deduction counts only under 2019. Example: 17755.79 less 5000 less 3000 is
        // 9755.79; at 10 % less 210 that is 765.579, written "765.58", and take-home is 17755.79
        // less 765.58, or 16990.21. Under 2008, 17755.79 less 2000 gives 2776.16 whatever the
        // special deduction.
        month_of_20000();
        EXPECT_EQ(text(TextFinall(4)), c.tax) << tax_table_name(c.table) << " special " << c.special;
        EXPECT_EQ(text(TextFinall(6)), c.take_home) << tax_table_name(c.table) << " special " << c.special;
        ASSERT_TRUE(model.last_month);
        EXPECT_EQ(model.last_month->table, c.table);
        // The month records the special deduction as 0 under the older tables, not the value that
        // was set.
        EXPECT_EQ(model.last_month->special, c.table == TaxTableYear::y2019 ? c.special : 0);
    }
}

// The law's monthly 2019 table on an exact amount in fen, written out on its own.
Fen LawTax2019(Fen x) {
    // A taxable amount of zero or less owes nothing.
    if (x <= 0) return 0;
    const struct {
        Fen upper;
        Fen rate, quick;
    } brackets[] = {{300000, 3, 0},        {1200000, 10, 21000},  {2500000, 20, 141000}, {3500000, 25, 266000},
                    {5500000, 30, 441000}, {8000000, 35, 716000}, {-1, 45, 1516000}};
    for (const auto& b : brackets)
        if (b.upper < 0 || x <= b.upper) return (x * b.rate + 50) / 100 - b.quick;
    return 0;
}

TEST_F(TodaysTableTest, RandomMonthsAgreeWithTheLawWithinAFen) {
    engine.choose_tax_table(TaxTableYear::y2019);
    // The fixed seed makes the 400 months the same on every run.
    std::mt19937 random(2019);
    std::uniform_int_distribution<Fen> wages(120000, 10000000), specials(0, 1200000);
    for (int k = 0; k < 400; ++k) {
        const Fen wage = wages(random), special = specials(random) / 100 * 100;
        set(TextPerMes(0), fen_text(wage));
        engine.set_special_deductions(static_cast<float>(special / 100));
        compute();
        const auto taxable = read_strict(text(TextFinall(3)));
        const auto tax = read_strict(text(TextFinall(4)));
        ASSERT_TRUE(taxable && tax) << fen_text(wage);
        // The law is applied to the engine's own taxable result less the 5000 threshold and the
        // special deduction. Only the tax step is compared, and a one-fen gap is allowed for float
        // rounding.
        const Fen law = LawTax2019(*to_fen(*taxable) - 500000 - special);
        EXPECT_LE(std::abs(*to_fen(*tax) - law), 1) << "wage " << fen_text(wage) << " special " << fen_text(special);
    }
}

}  // namespace
}  // namespace kes::calc
