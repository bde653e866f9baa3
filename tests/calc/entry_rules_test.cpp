/*
 * Tests the entry rules of the window through the EngineTest fixture: key filtering, typing,
 * change normalisation, save enabling, the wage warnings on leaving a field and the old-wage
 * option. Each test drives the in-memory window with set, type, leave or an engine command, then
 * reads back field texts, visibility and the journal. Reading the journal empties it, so each
 * journal check sees only what happened since the previous one and must come right after the
 * action it checks.
 */
#include "calc/entry_rules.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace kes::calc {
namespace {

// KeyFilter returns the key it lets through, or 0 for a refused one.
TEST_F(EngineTest, KeyFilterPassesDigitsPointAndBackspaceOnly) {
    for (const int key : std::initializer_list<int>{'0', '5', '9', '.', kBackspace}) {
        EXPECT_EQ(KeyFilter(window, key, kNumericKeys, true), key);
    }
    // Accepted keys must not beep: the journal stays empty after all five passes.
    EXPECT_EQ(journal(), std::vector<std::string>{});
    // Refused keys include letters, minus, carriage return (13), space, comma, code points above
    // ASCII, zero and -1. Each must return 0 and journal exactly one beep; the check is per key
    // because reading the journal empties it.
    for (const int key : std::initializer_list<int>{'a', 'A', '-', 13, ' ', ',', 0x4E2D, 0xB7, 0, -1}) {
        EXPECT_EQ(KeyFilter(window, key, kNumericKeys, true), 0) << key;
        EXPECT_EQ(journal(), std::vector<std::string>{"beep"}) << key;
    }
    // With the last argument false, backspace is refused although it passes with true; a key named
    // in the list still passes.
    EXPECT_EQ(KeyFilter(window, kBackspace, kNumericKeys, false), 0);
    // The list is compared without regard to case.
    EXPECT_EQ(KeyFilter(window, 'x', "X", false), 'x');
}

TEST_F(EngineTest, TypingPassesTheKeyFilter) {
    set(TextZhenCe(0), "");
    // Typing goes key by key through press_key, so the 'a' is dropped with a beep while the digits
    // and the point land.
    type(TextZhenCe(0), "1a.5");
    EXPECT_EQ(text(TextZhenCe(0)), "1.5");
    EXPECT_EQ(journal(), std::vector<std::string>{"beep"});
    type(TextZhenCe(0), "\b");
    EXPECT_EQ(text(TextZhenCe(0)), "1.");
}

TEST_F(EngineTest, TypedInputIsCutToTwoDecimals) {
    // Backspace cannot empty an input field: it shows "0" again at once.
    type(TextJiaBan(0), "\b");
    EXPECT_EQ(text(TextJiaBan(0)), "0");
    set(TextJiaBan(0), "12");
    // The cut counts characters after the first point: after "12.34" the "5" would be a third one,
    // so it is refused.
    type(TextJiaBan(0), ".345");
    EXPECT_EQ(text(TextJiaBan(0)), "12.34");
    set(TextJiaBan(4), "1");
    // A second point is not refused on its own, but "1.2." already has two characters after the
    // first point, so the "3" is dropped.
    type(TextJiaBan(4), ".2.3");
    EXPECT_EQ(text(TextJiaBan(4)), "1.2.");
}

// Input fields are cut to two characters after the first point and show "0" when emptied. For
// "..123" the first point is at the start, so only ".1" is kept after it.
TEST_F(EngineTest, ChangeNormalisesInputFieldsOnly) {
    struct Case {
        ControlId field;
        const char* written;
        const char* shown;
    };
    const Case cases[] = {
        {TextPerMes(3), "", "0"},
        {TextPerMes(9), "12.345", "12.34"},
        {TextJiaBan(8), "1.2.3", "1.2."},
        {TextPerJia(4), "", "0"},
        {TextFinall(1), "0.999", "0.99"},
        {TextFinall(5), "", "0"},
        {TextOld, "3000.125", "3000.12"},
        {TextOld, "", "0"},
        {TextFinall(2), "1.5中文", "1.5中"},
        {TextPerMes(0), "..123", "..1"},
        // Results and policy fields are left as written.
        {TextPerMes(10), "", ""},
        {TextJiaBan(1), "1.234", "1.234"},
        {TextFinall(4), "", ""},
        {TextComJia(0), "", ""},
        {TextZhenCe(0), "", ""},
        {TextXiShus(6), "9.255", "9.255"},
    };
    // Writing "7" first makes the second write a real change even when the case's text is empty.
    for (const Case& c : cases) {
        set(c.field, "7");
        set(c.field, c.written);
        EXPECT_EQ(text(c.field), c.shown) << control_name(c.field) << " '" << c.written << "'";
    }
}

TEST_F(EngineTest, AnyPerJiaChangeNormalisesTheOtherDeduction) {
    // With the engine detached, emptying the field is not normalised and it stays empty.
    window.attach(nullptr);
    set(TextPerJia(4), "");
    window.attach(&engine);
    set(TextPerJia(0), "448");
    // A change to any TextPerJia field normalises TextPerJia(4) as well.
    EXPECT_EQ(text(TextPerJia(4)), "0");
}

TEST_F(EngineTest, PolicyAndRateChangesEnableSave) {
    EXPECT_FALSE(window.save_enabled());
    set(TextPerMes(3), "12");
    EXPECT_FALSE(window.save_enabled());
    set(TextZhenCe(0), "");
    EXPECT_TRUE(window.save_enabled());
    window.set_enabled(ComSave, false);
    // After save is disabled by hand, a single typed key in a TextXiShus field enables it again.
    type(TextXiShus(2), "5");
    EXPECT_TRUE(window.save_enabled());
}

// The warning shows a message, then puts focus back on TextPerMes(0).
TEST_F(EngineTest, SetWageWarningOnLeavingTheWageFieldWhenArmed) {
    const std::vector<std::string> warned = {"message 错误提示|您当前输入的 [设定工资] 低于本地最低工资标准,请核实...",
                                             "focus TextPerMes(0)"};
    const std::vector<std::string> none;
    struct Case {
        const char* minimum;
        const char* wage;
        bool armed;
        int left;
        bool warns;
    };
    const Case cases[] = {
        {"1200", "1000", true, 0, true},    {"1200", "1000", true, 3, false}, {"1200", "1000", false, 0, false},
        {"1200", "1200", true, 0, false},   {"1200", "1.2.", true, 0, false}, {"", "1000", true, 0, false},
        {"1200abc", "1000", true, 0, true},
    };
    // Only leaving TextPerMes(0), with WarnSet armed and the wage strictly below the minimum,
    // warns. A minimum with trailing letters still warns against 1000, while an empty minimum or
    // the wage "1.2." gives nothing.
    for (const Case& c : cases) {
        set(TextZhenCe(5), c.minimum);
        set(TextPerMes(0), c.wage);
        model.WarnSet = c.armed;
        window.leave(TextPerMes(c.left));
        EXPECT_EQ(journal(), c.warns ? warned : none) << c.minimum << " " << c.wage << " " << c.armed << " " << c.left;
    }
}

TEST_F(EngineTest, OldWageWarningOnLeavingTheOldWageFieldWhenArmed) {
    const std::vector<std::string> warned = {"message 错误提示|您当前输入的 [老工资] 低于本地最低工资标准,请核实...",
                                             "focus TextOld"};
    set(TextOld, "1000");
    window.leave(TextOld);
    EXPECT_EQ(journal(), std::vector<std::string>{});
    // The check does nothing until WarnOld is set on the model.
    model.WarnOld = true;
    window.leave(TextOld);
    EXPECT_EQ(journal(), warned);
    set(TextOld, "1200");
    window.leave(TextOld);
    EXPECT_EQ(journal(), std::vector<std::string>{});
}

TEST_F(EngineTest, OldWageOptionTogglesTheFieldAndItsLabel) {
    EXPECT_FALSE(window.visible(TextOld));
    // Each click toggles TextOld and Label37 together; showing them also moves focus to TextOld,
    // while hiding them journals nothing.
    engine.check_old_click();
    EXPECT_TRUE(window.visible(TextOld));
    EXPECT_TRUE(window.visible(Label37));
    EXPECT_EQ(journal(), std::vector<std::string>{"focus TextOld"});
    engine.check_old_click();
    EXPECT_FALSE(window.visible(TextOld));
    EXPECT_FALSE(window.visible(Label37));
    EXPECT_EQ(journal(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kes::calc
