/*
 * Tests the policy arithmetic: IncomeTax over its brackets, InsuranceBase and FundBase clamping a
 * wage against entries of a ValueArray, and the index range of ValueArray. default_policy fills
 * entries 0 to 3, of which these tests read entry 0 as the fund cap and entries 1 and 2 as the
 * insurance upper and lower limits.
 */
#include "calc/policy.h"

#include <gtest/gtest.h>

namespace kes::calc {
namespace {

// The policy figures at their defaults: cap 9800, limits 9711 and 2639.
ValueArray default_policy() {
    ValueArray zc;
    zc.set(0, 9800);
    zc.set(1, 9711);
    zc.set(2, 2639);
    zc.set(3, 2000);
    return zc;
}

TEST(IncomeTax, BracketsWithQuickDeductions) {
    struct Case {
        float x;
        float tax;
    };
    // Float inputs such as 500.5f give float taxes, so each expected value is the float nearest
    // the bracket figure.
    const Case cases[] = {
        {0, 0},         {-100, 0},       {500, 25},           {500.5f, 25.05f}, {2000, 175},    {2312, 221.8f},
        {5000, 625},    {20000, 3625},   {39999, 8624.75f},   {40000, 8625},    {50000, 11625}, {60000, 14625},
        {80000, 21625}, {100000, 29625}, {100001, 29625.45f}, {120000, 38625},
    };
    for (const Case& c : cases) EXPECT_EQ(IncomeTax(c.x), c.tax) << c.x;
}

// The quick deductions make adjacent brackets meet, so a cent above each bound changes the tax by
// at most a cent.
TEST(IncomeTax, IsContinuousAtEveryBound) {
    for (const float bound : {500.f, 2000.f, 5000.f, 20000.f, 40000.f, 60000.f, 80000.f, 100000.f}) {
        EXPECT_NEAR(IncomeTax(bound), IncomeTax(bound + 0.01f), 0.01) << bound;
    }
}

TEST(InsuranceBase, ClampsToTheLimitsLowerFirst) {
    const ValueArray zc = default_policy();
    const float cases[][2] = {{1000, 2639}, {2639, 2639}, {5600, 5600}, {9711, 9711}, {12000, 9711}, {-2400, 2639}};
    for (const auto& c : cases) EXPECT_EQ(InsuranceBase(zc, c[0]), c[1]) << c[0];
}

// A wage at or below the lower limit gets it before the upper limit is looked at, so 4000 and 5000
// give 5000, while 5001 gets the upper limit 3000.
TEST(InsuranceBase, LowerLimitAboveUpperLimit) {
    ValueArray zc;
    zc.set(1, 3000);
    zc.set(2, 5000);
    EXPECT_EQ(InsuranceBase(zc, 4000), 5000);
    EXPECT_EQ(InsuranceBase(zc, 5000), 5000);
    EXPECT_EQ(InsuranceBase(zc, 5001), 3000);
}

TEST(FundBase, CapsWithoutLowerLimit) {
    const ValueArray zc = default_policy();
    // Only the cap applies, so even a negative wage passes through unchanged.
    const float cases[][2] = {{9799, 9799}, {9800, 9800}, {15000, 9800}, {100, 100}, {-5, -5}};
    for (const auto& c : cases) EXPECT_EQ(FundBase(zc, c[0]), c[1]) << c[0];
}

// Valid indexes run from 0 to 11; an unset entry reads 0 and an index outside that range reads as
// empty.
TEST(ValueArray, RefusesIndexesOutsideTwelveEntries) {
    ValueArray a;
    EXPECT_TRUE(a.set(11, 5));
    EXPECT_EQ(a.get(11), 5.0f);
    EXPECT_EQ(a.get(0), 0.0f);
    EXPECT_FALSE(a.set(12, 1));
    EXPECT_FALSE(a.set(-1, 1));
    EXPECT_EQ(a.get(12), std::nullopt);
    EXPECT_EQ(a.get(-1), std::nullopt);
}

}  // namespace
}  // namespace kes::calc
