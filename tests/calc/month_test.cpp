#include "calc/month.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/memory_window.h"

namespace kes::calc {
namespace {

TEST(Month, TheDefaultMonthNeedsNoWindow) {
    const Month month = ComputeMonth(DefaultMonthInput());
    EXPECT_EQ(month.outcome(), ComputeOutcome::Completed);
    EXPECT_EQ(month.report.skipped, 0);
    EXPECT_FALSE(month.refusal.clears_results);
    EXPECT_TRUE(month.refusal.message.empty());
    EXPECT_EQ(month.text(TextPerMes(11)), "5600");
    EXPECT_EQ(month.text(TextJiaBan(1)), "48.28");
    EXPECT_EQ(month.text(TextFinall(4)), "221.8");
    EXPECT_EQ(month.text(TextFinall(6)), "4090.2");
    EXPECT_EQ(month.text(TextFinall(7)), "4090.2");
    EXPECT_EQ(month.text(TextFinall(9)), "0");
    EXPECT_EQ(month.model.ValFinall.get(6), 4090.2f);
    ASSERT_TRUE(month.model.last_month);
    EXPECT_EQ(month.model.last_month->taxable, 4312.0f);
    // Fourteen pay-record keys, then the option (twice when it is ticked).
    ASSERT_EQ(month.settings.size(), 16u);
    EXPECT_STREQ(month.settings.front().key, "ShouRu");
    EXPECT_EQ(month.settings.front().text, "5600");
    EXPECT_STREQ(month.settings.back().key, "CheckJi");
    EXPECT_EQ(month.settings.back().text, "1");
    // Written in the window's order, each result once.
    EXPECT_EQ(month.results.size(), result_fields().size());
    EXPECT_EQ(month.results.front().field, TextJiaBan(1));
    EXPECT_EQ(month.results.back().field, TextFinall(9));
}

// The window opened on an empty store shows exactly the default month's texts.
TEST(Month, TheDefaultInputIsWhatTheWindowOpensWith) {
    MemoryWindow window;
    window.open_with_defaults();
    const MonthInput in = DefaultMonthInput();
    for (const ControlId field : all_fields()) EXPECT_EQ(in.texts[field], window.text(field)) << control_name(field);
    EXPECT_EQ(in.check_old, window.check_value(CheckOld));
    EXPECT_EQ(in.check_ji, window.check_value(CheckJi));
}

// Months differ only in their inputs, and each starts from the values the one before left:
// what a plan of the year does.
TEST(Month, MonthsChainThroughTheirValues) {
    MonthInput in = DefaultMonthInput();
    in.texts.set(TextPerMes(0), "8000");
    in.texts.set(TextJiaBan(0), "10");
    const Month first = ComputeMonth(in);
    EXPECT_EQ(first.text(TextJiaBan(3)), "689.7");  // 10 hours at round2(8000 / 174 * 1.5)
    EXPECT_EQ(first.text(TextPerMes(11)), "8689.7");

    // A rate field that does not read keeps the previous month's rate.
    in.texts.set(TextXiShus(0), "");
    const Month second = ComputeMonth(in, first.model);
    EXPECT_EQ(second.report.skipped, 1);
    EXPECT_EQ(second.text(TextFinall(6)), first.text(TextFinall(6)));
    EXPECT_NE(ComputeMonth(in).text(TextFinall(6)), first.text(TextFinall(6)));
}

// A window gives only the fields the month consults; the results left on the screen by an
// earlier month, faulted statements included, change nothing the command does.
TEST(Month, OnlyTheFieldsReadCount) {
    struct Case {
        const char* name;
        ControlId field;
        const char* text;
    };
    const Case cases[] = {
        {"every statement computed", TextPerMes(0), "8000"},
        {"a rate that does not read", TextXiShus(0), ""},
        {"no working days: the rates fault", TextZhenCe(4), "0"},
        {"an unreadable other deduction", TextPerJia(4), "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonthInput full = DefaultMonthInput();
        full.texts.set(c.field, c.text);
        for (const ControlId field : result_fields()) full.texts.set(field, "7.5");
        MonthInput given;
        for (const ControlId field : fields_read()) given.texts.set(field, full.texts[field]);
        const Month a = ComputeMonth(full), b = ComputeMonth(given);
        EXPECT_EQ(a.report.skipped, b.report.skipped);
        ASSERT_EQ(a.results.size(), b.results.size());
        for (std::size_t i = 0; i < a.results.size(); ++i) {
            EXPECT_EQ(a.results[i].field, b.results[i].field);
            EXPECT_EQ(a.results[i].text, b.results[i].text) << control_name(a.results[i].field);
        }
        ASSERT_EQ(a.settings.size(), b.settings.size());
        for (std::size_t i = 0; i < a.settings.size(); ++i) EXPECT_EQ(a.settings[i].text, b.settings[i].text);
        for (const ControlId field : fields_read()) EXPECT_EQ(a.text(field), b.text(field)) << control_name(field);
    }
}

// A result written into the employee array normalises its one input, as the window's change
// rule does.
TEST(Month, AnEmptiedOtherDeductionReadsZeroAfterTheResults) {
    MonthInput in = DefaultMonthInput();
    in.texts.set(TextPerJia(4), "");
    const Month month = ComputeMonth(in);
    EXPECT_EQ(month.text(TextPerJia(4)), "0");
    EXPECT_EQ(month.report.skipped, 1);  // the other deduction did not read
}

struct RefusalCase {
    const char* name;
    const char* wage;
    int check_old;
    const char* old_wage;
    std::int16_t zero_clicks;
    ComputeOutcome outcome;
    bool clears;
    const char* message;  // "" for none
    std::optional<ControlId> focus;
    bool closes;
};

const RefusalCase kRefusals[] = {
    {"zero wage, first click", "0", 0, "0", 0, ComputeOutcome::ZeroWage, true, "", std::nullopt, false},
    {"unreadable wage, third click", "1.2.", 0, "0", 2, ComputeOutcome::ZeroWage, true,
     "当前输入的工资为0,不要再点击了!", std::nullopt, false},
    {"below the minimum wage", "1000", 0, "0", 0, ComputeOutcome::BelowMinimum, true, "", TextPerMes(0), false},
    {"old wage below the minimum", "5600", 1, "1000", 0, ComputeOutcome::OldBelowMinimum, true, "", CheckOld, false},
    {"old wage unreadable", "5600", 1, "", 0, ComputeOutcome::OldBelowMinimum, true, "", CheckOld, false},
    {"too high", "100001", 0, "0", 0, ComputeOutcome::TooHigh, false, "高工资人群,软件不欢迎您使用,请退出...",
     std::nullopt, true},
};

TEST(Month, RefusalsAreValues) {
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        MonthInput in = DefaultMonthInput();
        in.texts.set(TextPerMes(0), c.wage);
        in.texts.set(TextOld, c.old_wage);
        in.texts.set(TextFinall(6), "4090.2");  // a result left by an earlier month
        in.check_old = c.check_old;
        PayModel before;
        before.ZeroClicks = c.zero_clicks;
        const Month month = ComputeMonth(in, before);
        EXPECT_EQ(month.outcome(), c.outcome);
        EXPECT_EQ(month.refusal.clears_results, c.clears);
        EXPECT_EQ(month.refusal.message, c.message);
        EXPECT_EQ(month.refusal.focus, c.focus);
        EXPECT_EQ(month.refusal.closes_window, c.closes);
        EXPECT_TRUE(month.settings.empty());
        EXPECT_TRUE(month.results.empty());
        EXPECT_EQ(month.text(TextFinall(6)), c.clears ? "" : "4090.2");
        EXPECT_EQ(month.model.ValPerMes.get(0), 0.0f);  // nothing was read
        const bool zero = c.outcome == ComputeOutcome::ZeroWage;
        EXPECT_EQ(month.model.ZeroClicks, c.zero_clicks + (zero ? 1 : 0));
    }
}

// With the old-wage option ticked a high wage is computed, not refused.
TEST(Month, AHighWageWithTheOldWageOptionIsComputed) {
    MonthInput in = DefaultMonthInput();
    in.texts.set(TextPerMes(0), "100001");
    in.texts.set(TextOld, "3000");
    in.check_old = 1;
    const Month month = ComputeMonth(in);
    EXPECT_EQ(month.outcome(), ComputeOutcome::Completed);
    EXPECT_FALSE(month.refusal.closes_window);
    EXPECT_EQ(month.text(TextPerJia(3)), "1176");
}

}  // namespace
}  // namespace kes::calc
