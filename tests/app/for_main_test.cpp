#include "app/for_main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/for_help.h"
#include "app/help_text.h"
#include "calc/fields.h"
#include "platform/forms/design.h"
#include "platform/forms/text_box.h"
#include "platform/gfx/png.h"
#include "platform/services/headless.h"
#include "platform/services/settings_store.h"
#include "platform/ui/by_handle.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless_backend.h"
#include "widgets/button/kzbutton.h"
#include "widgets/fields/xp_checkbox.h"
#include "widgets/tabstrip/uc_xtab.h"

namespace kes::app {
namespace {

// A main window loaded on a headless desktop, its store in a folder of the test's own.
class ForMainTest : public ::testing::Test {
protected:
    ForMainTest()
        : folder(std::filesystem::path(::testing::TempDir()) /
                 ("for_main_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                  std::to_string(std::random_device{}()))),
          desktop(MakeBackend()),
          store(services::SettingsStore::at_path((folder / "settings.ini").string())) {
        services::set_headless(true);
        std::filesystem::remove_all(folder);
    }
    ~ForMainTest() override { std::filesystem::remove_all(folder); }

    std::unique_ptr<ui::Backend> MakeBackend() {
        auto backend = std::make_unique<ui::HeadlessBackend>();
        headless_ = backend.get();
        return backend;
    }
    ui::HeadlessBackend& headless() { return *headless_; }

    ForMain& Open() {
        main = std::make_unique<ForMain>(desktop, store);
        EXPECT_TRUE(main->Load(nullptr));
        return *main;
    }

    std::filesystem::path folder;
    ui::HeadlessBackend* headless_ = nullptr;
    ui::Desktop desktop;
    services::SettingsStore store;
    std::unique_ptr<ForMain> main;
};

TEST_F(ForMainTest, TheDesignLoadsWholeAndEveryHandlerFindsItsControl) {
    ForMain& m = Open();
    EXPECT_EQ(m.DesignError(), "");
    EXPECT_EQ(m.form()->Caption(), "Kestrane v5.0.0914");
}

// The pay engine's table of fields and the window's design are written apart: the design must
// hold every field of the table once, typed where the table says the user types (TextFinall(4)
// is the one result the design leaves enabled), and no numeric field the table lacks beyond the
// special deductions' box of the policy tab.
TEST(ForMainDesignTest, HoldsEveryFieldOfTheTableOnceEnabledAsItsRoleSays) {
    std::vector<int> seen(calc::all_fields().size(), 0);
    for (const forms::ControlDesign& c : ForMainDesign().controls) {
        if (c.kind != "xpText") continue;
        const std::optional<calc::ControlId> id = calc::control_named(c.name, c.index);
        if (!id) {
            EXPECT_EQ(c.display_name(), "TextZhuanXiang") << "a field the table lacks";
            continue;
        }
        ASSERT_TRUE(calc::is_field(*id)) << c.display_name();
        ++seen[static_cast<std::size_t>(calc::field_slot(*id))];
        const bool typed = calc::field_role(*id) == calc::Role::Input || *id == calc::TextFinall(4);
        EXPECT_EQ(c.enabled(), typed) << c.display_name();
    }
    for (const calc::ControlId field : calc::all_fields())
        EXPECT_EQ(seen[static_cast<std::size_t>(calc::field_slot(field))], 1) << calc::control_name(field);
}

TEST_F(ForMainTest, FieldsHaveTheirPixelSizes) {
    ForMain& m = Open();
    const auto size = [&](calc::ControlId id) {
        const forms::Control* c = m.ControlFor(id);
        return c ? kes::ui::ByHandle(desktop).GetClientRect(c->hwnd()).size() : gfx::Size{};
    };
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(size(calc::TextPerMes(i)), (gfx::Size{65, 22})) << i;
        EXPECT_EQ(size(calc::TextJiaBan(i)), (gfx::Size{65, 22})) << i;
    }
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(size(calc::TextPerJia(i)), (gfx::Size{49, 22})) << i;
        EXPECT_EQ(size(calc::TextComJia(i)), (gfx::Size{49, 22})) << i;
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(size(calc::TextFinall(i)), (gfx::Size{65, 22})) << i;
}

// The dark buttons stand on the white page of their tab: their corners and the strips outside
// their face show it; of the three big ones, each overlapping the next by two rows, compute lies on top.
TEST_F(ForMainTest, TheDarkButtonsShowThePageAroundThemAndComputeLiesOnTop) {
    ForMain& m = Open();
    m.Show();
    desktop.DoEvents();
    auto* strip = m.form()->FindAs<tabstrip::UcXTab>("ucXTab1");
    ASSERT_NE(strip, nullptr);
    const ui::Hwnd top = m.form()->hwnd();
    const auto pixel = [&](const forms::Control& c, int x, int y) {
        const gfx::Point at = kes::ui::ByHandle(desktop).ClientToScreen(c.hwnd(), {x, y});
        const gfx::Point origin = kes::ui::ByHandle(desktop).ClientToScreen(top, {0, 0});
        return desktop.ComposedPicture(top).raw_pixel(at.x - origin.x, at.y - origin.y) & 0xFFFFFFu;
    };
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    const std::pair<int, std::vector<const char*>> tabs[] = {{0, {"ComComputer", "ComReset", "ComExit"}},
                                                             {1, {"ComDefult", "ComSave", "ComCancel"}}};
    for (const auto& [tab, buttons] : tabs) {
        strip->SetActiveTab(tab);
        desktop.DoEvents();
        for (const char* name : buttons) {
            const forms::Control& b = *m.form()->Find(name);
            const gfx::Size size = kes::ui::ByHandle(desktop).GetClientRect(b.hwnd()).size();
            EXPECT_EQ(pixel(b, size.width - 1, 0), kWhite) << name << " top right";
            EXPECT_EQ(pixel(b, 0, size.height - 1), kWhite) << name << " bottom left";
        }
    }
    strip->SetActiveTab(0);
    desktop.DoEvents();
    // Where compute's last rows lie over reset's first, and reset's over exit's: the upper
    // button's own rows (shadow or page) show, not the lower one's top edge (its face lightened).
    for (const auto& [upper, lower] : {std::pair{"ComComputer", "ComReset"}, std::pair{"ComReset", "ComExit"}}) {
        const forms::Control& u = *m.form()->Find(upper);
        const forms::Control& l = *m.form()->Find(lower);
        const gfx::Size size = kes::ui::ByHandle(desktop).GetClientRect(u.hwnd()).size();
        const gfx::Point overlap = kes::ui::ByHandle(desktop).ScreenToClient(
            u.hwnd(), kes::ui::ByHandle(desktop).ClientToScreen(l.hwnd(), {size.width / 2, 0}));
        ASSERT_LT(overlap.y, size.height) << upper << " and " << lower << " overlap";
        EXPECT_EQ(desktop.WindowFromPoint(kes::ui::ByHandle(desktop).ClientToScreen(l.hwnd(), {size.width / 2, 0})),
                  u.hwnd())
            << upper;
        EXPECT_NE(pixel(l, size.width / 2, 0), 0x8C8C8Cu) << upper << " over " << lower;
    }
}

TEST_F(ForMainTest, TheStoredRecordBoxIsReadAsAWholeNumber) {
    struct Case {
        const char* stored;
        int value;
    };
    // Halves go to the even neighbour; a text that is no number leaves the box as designed.
    const Case cases[] = {{"0", 0},   {" 0 ", 0}, {"1", 1}, {"0.5", 0}, {"1.5", 2},
                          {"2.5", 2}, {"abc", 1}, {"", 1},  {"1e99", 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(store.write("GongZi", calc::kCheckJiKey, c.stored));
        ForMain& m = Open();
        EXPECT_EQ(m.view().check_value(calc::CheckJi), c.value) << '"' << c.stored << '"';
        m.Unload();
    }
}

TEST_F(ForMainTest, AStoredTextGoesIntoItsFieldUnchanged) {
    ASSERT_TRUE(store.write("XiShus", "ComShenyu", "1.5"));
    ASSERT_TRUE(store.write("GongZi", "KouChu", " 12 abc"));
    ForMain& m = Open();
    EXPECT_EQ(m.view().text(calc::TextXiShus(4)), "1.5");
    EXPECT_EQ(m.view().text(calc::TextXiShus(5)), "20");
    EXPECT_EQ(m.view().text(calc::TextPerMes(9)), " 12 abc");
}

// Today's tax as the store keeps it: absent or unknown is the 2008 table, and the notes, the
// chosen button and the special deductions follow the stored choice.
TEST_F(ForMainTest, TheStoredTaxTableIsReadWith2008ForAnythingElse) {
    struct Case {
        const char* table;  // nullptr: no key
        const char* special;
        calc::TaxTableYear expected;
        int button;
        float taken_off;
    };
    const Case cases[] = {
        {nullptr, nullptr, calc::TaxTableYear::y2008, 0, 0},
        {"2011", "800", calc::TaxTableYear::y2011, 1, 800},
        {"2019", "1500.5", calc::TaxTableYear::y2019, 2, 1500.5f},
        {"2020", "abc", calc::TaxTableYear::y2008, 0, 0},
        {"", "-5", calc::TaxTableYear::y2008, 0, 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder);
        if (c.table) {
            ASSERT_TRUE(store.write("ZhenCe", kTaxTableKey, c.table));
        }
        if (c.special) {
            ASSERT_TRUE(store.write("ZhenCe", kSpecialKey, c.special));
        }
        ForMain& m = Open();
        const std::string label = c.table ? c.table : "(none)";
        EXPECT_EQ(m.engine().model().tax_table, c.expected) << label;
        EXPECT_EQ(m.engine().model().special_deductions, c.taken_off) << label;
        for (int k = 0; k < kTaxTableChoices; ++k) {
            auto* b = m.form()->FindAs<button::KzButton>("ComShuiBiao", k);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->Value(), k == c.button) << label << " button " << k;
        }
        auto* notes = m.form()->FindAs<forms::TextBox>("Text1");
        ASSERT_TRUE(notes);
        EXPECT_EQ(notes->Text(), TaxNotes(c.expected)) << label;
        EXPECT_FALSE(m.form()->Find("ComSave")->Enabled()) << label;
        // Loading writes nothing, whatever it found.
        const std::size_t keys = store.entries().size();
        m.Unload();
        EXPECT_EQ(store.entries().size(), keys) << label;
    }
}

// The compute command lets waiting events run first; when one of them is the exit button, the
// rest of the command finds no window: it neither writes the emptied fields as the pay record nor
// shows a message with nothing to own it.
TEST_F(ForMainTest, AComputeThatLetTheExitButtonRunEndsQuietly) {
    ForMain& m = Open();
    m.Show();
    m.engine().model().ZeroClicks = 2;  // the next zero wage would say so
    bool dialog_shown = false;
    headless().SetIdleScript([&] {
        for (const ui::Hwnd h : desktop.GetTopLevelWindows()) dialog_shown |= kes::ui::ByHandle(desktop).IsVisible(h);
        return false;
    });
    forms::Control* exit = m.form()->Find("ComExit");
    ASSERT_TRUE(exit);
    const gfx::Point at = kes::ui::ByHandle(desktop).ClientToScreen(exit->hwnd(), {20, 10});
    headless().MouseMoveTo(at);
    headless().Click(at);
    m.Compute();
    EXPECT_FALSE(m.Loaded());
    EXPECT_FALSE(dialog_shown);
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.ini"));
}

// A key typed into the set wage and still waiting in the queue when compute runs is in the
// figures: the command lets waiting events run before it reads a field.
TEST_F(ForMainTest, AKeyStillWaitingIsInTheComputedMonth) {
    ForMain& m = Open();
    m.Show();
    desktop.DoEvents();
    headless().KeyPress(ui::VK_END);
    headless().Type("1");
    m.Compute();
    EXPECT_EQ(m.view().text(calc::TextPerMes(0)), "56001");
    EXPECT_EQ(m.view().text(calc::TextPerMes(11)), "56001");
}

// The build draws the help picture from the main window; what the program holds reads back as
// the pay tab at the help window's size.
TEST(HelpPicturePng, IsThePayTabAtTheHelpWindowsSize) {
    std::string error;
    const std::optional<gfx::Surface> picture = gfx::decode_png(HelpPicturePng(), &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), kHelpPictureWidth);
    EXPECT_EQ(picture->height(), kHelpPictureHeight);
    // The pay tab is in it: far from a picture of one colour.
    int dark = 0;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) dark += picture->pixel(x, y).r < 128;
    EXPECT_GT(dark, 2000);
}

}  // namespace
}  // namespace kes::app
