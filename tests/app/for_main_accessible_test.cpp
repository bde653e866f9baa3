// The main window as assistive technology reads and drives it, through the descriptions its
// controls give (no accessibility bus here: the headless desktop and the descriptions alone).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "app/for_main.h"
#include "calc/fields.h"
#include "platform/accessibility/accessible.h"
#include "platform/forms/form.h"
#include "platform/services/headless.h"
#include "platform/services/settings_store.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless_backend.h"
#include "widgets/fields/xp_text.h"

namespace kes::app {
namespace {

class ForMainAccessibleTest : public ::testing::Test {
protected:
    ForMainAccessibleTest()
        : folder(std::filesystem::path(::testing::TempDir()) /
                 ("for_main_a11y_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(std::random_device{}()))),
          desktop(std::make_unique<ui::HeadlessBackend>()),
          store(services::SettingsStore::at_path((folder / "settings.ini").string())) {
        services::set_headless(true);
        std::filesystem::remove_all(folder);
        main = std::make_unique<ForMain>(desktop, store);
        EXPECT_TRUE(main->Load(nullptr));
        main->Show();
        desktop.DoEvents();
    }
    ~ForMainAccessibleTest() override {
        main.reset();
        std::filesystem::remove_all(folder);
    }

    a11y::Accessible& Of(calc::ControlId id) { return *main->ControlFor(id); }
    a11y::Accessible& Named(const char* name) { return *main->form()->Find(name); }
    std::string Text(calc::ControlId id) { return Of(id).AccessibleText(); }

    std::filesystem::path folder;
    ui::Desktop desktop;
    services::SettingsStore store;
    std::unique_ptr<ForMain> main;
};

TEST_F(ForMainAccessibleTest, FieldsAreNamedByTheCaptionBesideThemAndDescribedByTheirUnit) {
    struct Case {
        calc::ControlId field;
        const char* name;
        const char* unit;
    };
    const Case cases[] = {
        {calc::TextPerMes(0), "设定工资", "元"},
        {calc::TextFinall(6), "最后到手", "元"},
        {calc::TextJiaBan(0), "平时加班", "时"},
        // The caption "元 /时" is read without the blank that spaces it.
        {calc::TextJiaBan(1), "平时费用", "元/时"},
        {calc::TextPerJia(6), "合计", "元"},
        // Two fields sharing one caption "社保基数上/下限" and a "/" between them: one half of
        // the caption each, and the unit after the second.
        {calc::TextZhenCe(1), "社保基数上限", "元/月"},
        {calc::TextZhenCe(2), "社保基数下限", "元/月"},
        {calc::TextXiShus(0), "个人养老金", "%"},
        // The dots that space the caption out are not read.
        {calc::TextZhenCe(0), "公积金基数上限", "元/月"},
        // Beside the option that shows it; an amount of money though no unit is drawn.
        {calc::TextOld, "按老工资计算加班", "元"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Of(c.field).AccessibleName(), c.name) << calc::control_name(c.field);
        EXPECT_EQ(Of(c.field).AccessibleDescription(), c.unit) << calc::control_name(c.field);
    }
}

TEST_F(ForMainAccessibleTest, RolesNamesAndStatesAreWhatTheUserSees) {
    EXPECT_EQ(main->form()->AccessibleRole(), a11y::Role::Frame);
    EXPECT_EQ(main->form()->AccessibleName(), "Kestrane v5.0.0914");
    EXPECT_EQ(Named("ComComputer").AccessibleRole(), a11y::Role::PushButton);
    EXPECT_EQ(Named("ComComputer").AccessibleName(), "计算");
    EXPECT_EQ(Of(calc::CheckOld).AccessibleRole(), a11y::Role::CheckBox);
    EXPECT_EQ(Named("ucXTab1").AccessibleRole(), a11y::Role::PageTabList);
    EXPECT_EQ(Named("ucXTab1").AccessiblePartName(0), "工资计算");
    EXPECT_EQ(Named("ucXTab1").AccessiblePartName(1), "国家政策");
    EXPECT_TRUE(Named("ucXTab1").AccessiblePartStates(0) & a11y::kSelected);
    EXPECT_FALSE(Named("ucXTab1").AccessiblePartStates(1) & a11y::kSelected);

    const a11y::States input = Of(calc::TextPerMes(0)).AccessibleStates();
    EXPECT_TRUE((input & a11y::kEditable) && (input & a11y::kFocusable)) << input;
    EXPECT_FALSE(input & a11y::kReadOnly);
    // Result fields, whether disabled or locked, are read-only and take no text, but a screen
    // reader's review reaches them.
    const a11y::States result = Of(calc::TextFinall(6)).AccessibleStates();
    EXPECT_TRUE((result & a11y::kReadOnly) && (result & a11y::kReviewable)) << result;
    EXPECT_FALSE(result & a11y::kEditable);
    EXPECT_FALSE(Of(calc::TextFinall(6)).SetAccessibleText("5"));
    EXPECT_EQ(Text(calc::TextFinall(6)), "");

    // The tax table is one of three.
    for (int k = 0; k < 3; ++k) {
        a11y::Accessible& choice = *main->form()->Find("ComShuiBiao", k);
        EXPECT_EQ(choice.AccessibleRole(), a11y::Role::RadioButton) << k;
        EXPECT_TRUE(choice.AccessibleStates() & a11y::kCheckable) << k;
    }
    // With the strip focused, its chosen tab has the focus.
    EXPECT_EQ(Named("ucXTab1").AccessibleFocusPart(), 0);

    // The notes are named, read line by line, and not focusable where Tab does not go.
    struct Note {
        const char* control;
        const char* name;
    };
    for (const Note& n : {Note{"Text1", "个人所得税说明"}, Note{"Text2", "社会保险缴费比例"}}) {
        a11y::Accessible& note = Named(n.control);
        EXPECT_EQ(note.AccessibleName(), n.name);
        EXPECT_TRUE(note.AccessibleStates() & a11y::kMultiLine) << n.control;
        EXPECT_FALSE(note.AccessibleStates() & a11y::kFocusable) << n.control;
        EXPECT_EQ(note.AccessibleText().find('\r'), std::string::npos) << n.control;
        EXPECT_NE(note.AccessibleText().find('\n'), std::string::npos) << n.control;
    }
}

// Within a group, whose name a screen reader says on entering it.
TEST_F(ForMainAccessibleTest, NoTwoFieldsOfAGroupShareAName) {
    std::map<std::pair<const forms::Control*, std::string>, std::string> seen;
    for (forms::Control* c : main->form()->Controls()) {
        const std::string name = c->AccessibleName();
        if (c->AccessibleRole() != a11y::Role::Text || c->AccessibleIgnored()) continue;
        EXPECT_FALSE(name.empty()) << c->DisplayName();
        const auto [it, fresh] = seen.emplace(std::pair{c->Container(), name}, c->DisplayName());
        EXPECT_TRUE(fresh) << name << ": " << it->second << " and " << c->DisplayName();
        EXPECT_EQ(name.find('.'), std::string::npos) << name;
    }
}

TEST_F(ForMainAccessibleTest, TheCaretAndTheSelectionAreReadAndSetAsTheUserMovesThem) {
    a11y::Accessible& wage = Of(calc::TextPerMes(0));
    ASSERT_TRUE(wage.SetAccessibleText("5600"));
    desktop.DoEvents();
    int start = -1, end = -1;
    EXPECT_EQ(wage.AccessibleCaret(), 4);
    EXPECT_FALSE(wage.AccessibleSelection(&start, &end));
    ASSERT_TRUE(wage.SetAccessibleSelection(1, 3));
    ASSERT_TRUE(wage.AccessibleSelection(&start, &end));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(wage.AccessibleCaret(), 3);
    // Shift+Home from the end selects back to the start, the caret at the start.
    ASSERT_TRUE(wage.SetAccessibleSelection(4, 4));
    desktop.SimulateKey(ui::VK_HOME, ui::kShiftMask);
    desktop.DoEvents();
    ASSERT_TRUE(wage.AccessibleSelection(&start, &end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(wage.AccessibleCaret(), 0);
    EXPECT_FALSE(Of(calc::TextFinall(6)).AccessibleSelection(&start, &end));
}

TEST_F(ForMainAccessibleTest, TextSetFromOutsideMeetsTheEntryRulesAsTyping) {
    struct Case {
        calc::ControlId field;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {calc::TextPerMes(0), "8000", "8000"}, {calc::TextJiaBan(0), "12.345", "12.34"},  // two decimals
        {calc::TextPerMes(3), "", "0"},                                                   // "0" on empty
        {calc::TextPerMes(1), "12a", "12"},  // the key filter swallows the letter
        {calc::TextPerMes(2), "abc", "0"},   // nothing typed: the old text stays
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Of(c.field).SetAccessibleText(c.text)) << calc::control_name(c.field);
        desktop.DoEvents();
        EXPECT_EQ(Text(c.field), c.shown) << calc::control_name(c.field) << " given " << c.text;
        // Typed as the user types: into the focused field.
        EXPECT_TRUE(main->ControlFor(c.field)->ContainsFocus()) << calc::control_name(c.field);
    }
}

TEST_F(ForMainAccessibleTest, DefaultActionsRunWhatAClickRuns) {
    ASSERT_TRUE(Of(calc::TextPerMes(0)).SetAccessibleText("8000"));
    ASSERT_TRUE(Named("ComComputer").DoAccessibleAction());
    desktop.DoEvents();
    EXPECT_NE(Text(calc::TextFinall(6)), "");

    // The old-wage option shows its field and puts the focus in it, as a click does.
    ASSERT_TRUE(Of(calc::CheckOld).DoAccessibleAction());
    desktop.DoEvents();
    EXPECT_TRUE(main->ControlFor(calc::TextOld)->Visible());
    EXPECT_TRUE(main->ControlFor(calc::TextOld)->ContainsFocus());

    // A tab chosen by its action.
    ASSERT_TRUE(Named("ucXTab1").DoAccessiblePartAction(1));
    desktop.DoEvents();
    EXPECT_TRUE(Named("ucXTab1").AccessiblePartStates(1) & a11y::kSelected);

    // A disabled button (nothing to save yet) refuses, as it refuses a click.
    EXPECT_FALSE(Of(calc::ComSave).DoAccessibleAction());
}

}  // namespace
}  // namespace kes::app
