// The tab list, switching and its events, captions and access keys, the failures handed back,
// the selection rules of presses, keys, access keys and the wheel, and the pages that follow.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/widgets/tabstrip/fake_strip.h"
#include "widgets/tabstrip/tab_model.h"

namespace kes::tabstrip {
namespace {

using test::FakeStrip;
using Events = std::vector<std::string>;

// ---- switching --------------------------------------------------------------------------------

struct SwitchCase {
    // The case name doubles as the generated test name through the name generator of the
    // instantiation.
    const char* name;
    int start;  // the active tab before
    int write;  // the value written to ActiveTab
    // The tab expected to be active after the write.
    int active;
    // The events expected from the write alone, in the form Events() lists them without freezing.
    Events events;
};

class Switching : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(Switching, SelectsAndReports) {
    const SwitchCase& c = GetParam();
    FakeStrip s;
    s.model.SetActiveTab(c.start);
    // Clearing here keeps the events of the first switch out of the comparison.
    s.log.clear();
    s.model.SetActiveTab(c.write);
    EXPECT_EQ(s.model.ActiveTab(), c.active);
    EXPECT_EQ(s.Events(), c.events);
}

// Out-of-range writes fall back to tab 0. From tab 2, writing 5 reports BeforeTabSwitch(0) and
// then TabSwitch(2). When tab 0 is already active the fallback changes nothing and raises nothing,
// just like rewriting the current tab.
INSTANTIATE_TEST_SUITE_P(
    ActiveTab, Switching,
    ::testing::Values(SwitchCase{"ToNext", 0, 1, 1, {"BeforeTabSwitch(1)", "TabSwitch(0)"}},
                      SwitchCase{"PastTheEndSelectsFirst", 2, 5, 0, {"BeforeTabSwitch(0)", "TabSwitch(2)"}},
                      SwitchCase{"NegativeSelectsFirst", 1, -1, 0, {"BeforeTabSwitch(0)", "TabSwitch(1)"}},
                      SwitchCase{"PastTheEndOnFirstDoesNothing", 0, 5, 0, {}},
                      SwitchCase{"SameTabDoesNothing", 1, 1, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// LastActiveTab holds the tab that was active just before the latest switch, so it reads 0 and
// then 1 as the writes go to 1 and then 2.
TEST(Switching, LastActiveTabIsTheTabBefore) {
    FakeStrip s;
    s.model.SetActiveTab(1);
    EXPECT_EQ(s.model.LastActiveTab(), 0);
    s.model.SetActiveTab(2);
    EXPECT_EQ(s.model.LastActiveTab(), 1);
}

// A cancel from BeforeTabSwitch must leave no trace. The active and last active tabs, the
// controls' left edges and the draw count all stay the same, and only the asking event is logged.
TEST(Switching, CancelLeavesEverythingAsItWas) {
    FakeStrip s;
    s.model.SetActiveTab(1);
    s.lefts = {-9880, 120};  // a control of tab 0 and one of tab 1, with tab 1 active
    // The draw count is taken after the first switch, so any redraw during the refused one would
    // show up.
    const int draws = s.draws;
    s.log.clear();
    s.cancel_next = true;
    s.model.SetActiveTab(2);
    EXPECT_EQ(s.model.ActiveTab(), 1);
    EXPECT_EQ(s.model.LastActiveTab(), 0);
    EXPECT_EQ(s.lefts, (std::vector<double>{-9880, 120}));
    EXPECT_EQ(s.draws, draws);
    EXPECT_EQ(s.Events(), Events{"BeforeTabSwitch(2)"});
}

// The control of tab i sits at 120 plus (active minus i) times 10000. Going from tab 0 to tab 2
// adds 20000 to every left edge, and then going to tab 1 takes 10000 off each.
TEST(Pages, SwitchingMovesEveryControlByThePitch) {
    FakeStrip s;
    s.lefts = {-19880, 120, -9880};  // tab 2, tab 0 and tab 1, with tab 0 active
    s.model.SetActiveTab(2);
    EXPECT_EQ(s.lefts, (std::vector<double>{120, 20120, 10120}));
    s.model.SetActiveTab(1);
    EXPECT_EQ(s.lefts, (std::vector<double>{-9880, 10120, 120}));
}

// Up to 10000 the pitch is 10000. Above that the cases read as the width plus 1000, so 12000 gives
// 13000.
TEST(Pages, PitchFollowsAWideControl) {
    EXPECT_EQ(TabModel::PagePitchFor(9705), 10000);
    EXPECT_EQ(TabModel::PagePitchFor(10000), 10000);
    EXPECT_EQ(TabModel::PagePitchFor(12000), 13000);
    EXPECT_EQ(TabModel::PagePitchFor(10000.5), 11000);  // 11000.5 to the even neighbour
}

// ---- the tab count ------------------------------------------------------------------------------

TEST(TabCount, GrowingNamesTheNewTabsWithABlank) {
    FakeStrip s;
    // Added tabs get the caption "Tab n" with a space and start out enabled.
    ASSERT_TRUE(s.model.SetTabCount(5).ok());
    EXPECT_EQ(s.model.TabCaption(3), "Tab 3");
    EXPECT_EQ(s.model.TabCaption(4), "Tab 4");
    EXPECT_TRUE(s.model.TabEnabled(4));
    EXPECT_EQ(s.model.tabs().size(), 5u);
}

// Dropping the active tab moves the selection to tab 0 silently. Neither BeforeTabSwitch nor
// TabSwitch is raised, and the remaining control is not shifted.
TEST(TabCount, ShrinkingPastTheActiveTabMovesItWithoutEvents) {
    FakeStrip s;
    s.model.SetActiveTab(2);
    s.lefts = {120};
    s.log.clear();
    ASSERT_TRUE(s.model.SetTabCount(1).ok());
    EXPECT_EQ(s.model.ActiveTab(), 0);
    EXPECT_TRUE(s.Events().empty());
    EXPECT_EQ(s.lefts, std::vector<double>{120});
    EXPECT_EQ(s.model.tabs().size(), 1u);
}

// Both 0 and -3 hand back error 380 with the property's own name as the source, and the tab count
// stays at the new strip's 3.
TEST(TabCount, ZeroOrLessIsRefusedWithTheStripAsSource) {
    FakeStrip s;
    for (int n : {0, -3}) {
        const TabResult<> r = s.model.SetTabCount(n);
        EXPECT_EQ(r.error.number, 380);
        EXPECT_EQ(r.error.description, "Invalid property value");
        EXPECT_EQ(r.error.source, "ucXTab.TabCount");
        EXPECT_EQ(s.model.TabCount(), 3);
    }
}

// Reads of an index outside 0 to count-1 give an empty caption or false. Writes and the picture
// read return error 9, with the routine named as the source.
TEST(Indexes, OutsideTheListReadEmptyAndRefuseWrites) {
    FakeStrip s;
    EXPECT_EQ(s.model.TabCaption(3), "");
    EXPECT_EQ(s.model.TabCaption(-1), "");
    EXPECT_FALSE(s.model.TabEnabled(3));
    const TabResult<> caption = s.model.SetTabCaption(3, "x");
    EXPECT_EQ(caption.error.number, 9);
    EXPECT_EQ(caption.error.description, "Subscript out of range");
    EXPECT_EQ(caption.error.source, "ucXTab.TabCaption");
    EXPECT_EQ(s.model.SetTabEnabled(-1, false).error.source, "ucXTab.TabEnabled");
    EXPECT_EQ(s.model.TabPicture(7).error.source, "ucXTab.TabPicture");
    EXPECT_EQ(s.model.SetTabPicture(7, {}).error.number, 9);
}

// ---- captions and access keys -------------------------------------------------------------------

struct KeyCase {
    // The caption written to tab 1.
    const char* caption;
    // The key expected, upper-cased for Latin letters, or 0 when the caption names none.
    std::int32_t key;
};

class AccessKeys : public ::testing::TestWithParam<KeyCase> {};

// AccessKeyString holds one character per tab that has a key, so with a single marked caption it
// is either that key or empty.
TEST_P(AccessKeys, TheLastSingleMarkerNamesTheKey) {
    FakeStrip s;
    ASSERT_TRUE(s.model.SetTabCaption(1, GetParam().caption).ok());
    EXPECT_EQ(s.model.TabAccessKey(1), GetParam().key);
    const std::u32string expected = GetParam().key ? std::u32string(1, char32_t(GetParam().key)) : U"";
    EXPECT_EQ(s.model.AccessKeyString(), expected);
}

// "&&" is a literal ampersand, so "A&&B&c" names C. Of two markers the last one wins, so "&a&b"
// names B. A non-Latin character after the marker is kept as it is.
INSTANTIATE_TEST_SUITE_P(Captions, AccessKeys,
                         ::testing::Values(KeyCase{"&Salary", 'S'}, KeyCase{"Pay && tax", 0}, KeyCase{"A&&B&c", 'C'},
                                           KeyCase{"&a&b", 'B'}, KeyCase{"Plain", 0}, KeyCase{" 工资计算 ", 0},
                                           KeyCase{"&工资", U'工'}));

// Setting a caption places its key at the end of AccessKeyString. Replacing tab 0's "&Pay" with
// "&Rates" turns "PT" into "TR", and an unmarked caption drops its tab's key.
TEST(AccessKeysString, ANewCaptionTakesTheOldKeyOut) {
    FakeStrip s;
    s.model.SetTabCaption(0, "&Pay");
    s.model.SetTabCaption(1, "&Tax");
    EXPECT_EQ(s.model.AccessKeyString(), U"PT");
    s.model.SetTabCaption(0, "&Rates");
    EXPECT_EQ(s.model.AccessKeyString(), U"TR");
    s.model.SetTabCaption(1, "Tax");
    EXPECT_EQ(s.model.AccessKeyString(), U"R");
}

// A marker with nothing after it gives error 5, and both the caption and the key list keep their
// earlier state.
TEST(AccessKeysString, ACaptionEndingInAMarkerIsRefusedAndChangesNothing) {
    FakeStrip s;
    s.model.SetTabCaption(0, "&Pay");
    const TabResult<> r = s.model.SetTabCaption(0, "Pay &");
    EXPECT_EQ(r.error.number, 5);
    EXPECT_EQ(r.error.source, "ucXTab.TabCaption");
    EXPECT_EQ(s.model.TabCaption(0), "&Pay");
    EXPECT_EQ(s.model.AccessKeyString(), U"P");
}

// Captions missing from the bag read as "Tab0" without the blank. A tab added afterwards still
// gets "Tab 4", and the stored key of tab 1 shows up in AccessKeyString.
TEST(StoredSettings, MissingCaptionsReadWithoutABlank) {
    forms::PropertyBag bag;
    bag.set("TabCount", std::int64_t{4});
    bag.set("TabCaption(1)", std::string("&Rates"));
    bag.set("TabAccessKey(1)", std::int64_t{'R'});
    bag.set("tabenabled(2)", false);  // stored keys come in lower case
    FakeStrip s;
    // ReadTabSettings builds properties and tabs from the bag using a default ambient look, and
    // Load hands them to the model.
    s.model.Load(ReadTabSettings(bag, {}));
    EXPECT_EQ(s.model.TabCaption(0), "Tab0");
    EXPECT_EQ(s.model.TabCaption(3), "Tab3");
    EXPECT_FALSE(s.model.TabEnabled(2));
    EXPECT_EQ(s.model.AccessKeyString(), U"R");
    ASSERT_TRUE(s.model.SetTabCount(5).ok());
    EXPECT_EQ(s.model.TabCaption(4), "Tab 4");
}

// A setting equal to its default is not written, so tab 0's "Tab0", XRadius and tab 0's control
// count are absent. Everything that was written reads back equal, including the spaces around the
// caption.
TEST(StoredSettings, DefaultsAreLeftOutAndTheRestReadsBack) {
    // The same ambient look is used to build the defaults, to write and to read back.
    const AmbientLook ambient{forms::song_font(), 0x8000000F};
    TabProperties p = NewTabProperties(ambient);
    std::vector<TabRecord> tabs(2);
    tabs[0].caption = "Tab0";
    tabs[1].caption = " 国家政策 ";
    p.tab_count = 2;
    p.tab_theme = 1;
    p.outer_border_color = 0x009B9C91;
    p.show_focus_rect = false;
    p.active_tab_font = forms::song_font(9, 700);
    forms::PropertyBag bag;
    WriteTabSettings(bag, p, tabs, ambient);
    EXPECT_FALSE(bag.contains("TabCaption(0)"));
    EXPECT_FALSE(bag.contains("XRadius"));
    EXPECT_FALSE(bag.contains("TabContCtrlCnt(0)"));
    EXPECT_TRUE(bag.contains("TabCaption(1)"));
    const StoredTabs back = ReadTabSettings(bag, ambient);
    EXPECT_EQ(back.properties.tab_count, 2);
    EXPECT_EQ(back.properties.tab_theme, 1);
    EXPECT_EQ(back.properties.outer_border_color, 0x009B9C91u);
    EXPECT_FALSE(back.properties.show_focus_rect);
    EXPECT_EQ(back.properties.active_tab_font, forms::song_font(9, 700));
    EXPECT_EQ(back.tabs[1].caption, " 国家政策 ");
}

// A new strip has three tabs named with a blank and theme 0's disabled-tab colours. Its hover and
// focus colours differ from what those theme values would suggest.
TEST(NewStrip, TakesThemeZerosColoursButKeepsHoverAndFocus) {
    FakeStrip s;
    const TabProperties& p = s.model.properties();
    EXPECT_EQ(s.model.TabCount(), 3);
    EXPECT_EQ(s.model.TabCaption(2), "Tab 2");
    EXPECT_EQ(p.disabled_tab_back_color, 0x8000000Fu);  // theme 0, not the bare default 0x80000010
    EXPECT_EQ(p.disabled_tab_fore_color, 0x80000015u);
    EXPECT_EQ(p.hover_color, 0x003BC7FFu);
    EXPECT_EQ(p.focused_color, 0x00EE8269u);
    EXPECT_EQ(s.model.GetThemeInfo(), "None");
}

// SetTabTheme writes only the colours its preset covers. Theme 2 sets the inactive start colour
// but leaves the top-left inner border alone. Theme detection finds no visual style, falls back to
// theme 0, and theme 0 does set that border.
TEST(Themes, WritingTheThemeAppliesItsPresetOnly) {
    FakeStrip s;
    s.model.mutable_properties().top_left_inner_border_color = 0x00123456;
    s.model.SetTabTheme(2);
    EXPECT_EQ(s.model.properties().inactive_tab_back_start_color, 0x80000016u);
    EXPECT_EQ(s.model.properties().top_left_inner_border_color, 0x00123456u);  // theme 2 leaves it
    s.model.SetUseThemeDetection(true);                                        // no visual style here: theme 0
    EXPECT_EQ(s.model.properties().tab_theme, 0);
    EXPECT_EQ(s.model.properties().top_left_inner_border_color, 0x80000014u);
}

// Both forms are fixed strings; the long form adds a date and time in brackets.
TEST(Version, NumbersAndDate) {
    EXPECT_EQ(Version(false), "1.0.85");
    EXPECT_EQ(Version(true), "1.0.85 (11/13/2006 8:07:02 AM )");
}

// The log is never cleared here, so the single count covers the constructor and both refreshes.
TEST(Refresh, RaisesAfterCompleteInitOnce) {
    FakeStrip s;
    s.model.Refresh();
    s.model.Refresh();
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "AfterCompleteInit"), 1);
}

// ---- presses, keys, access keys, the wheel -------------------------------------------------------

struct InputCase {
    const char* name;
    // The tab count set before anything else happens.
    int tabs;
    int active;
    int disabled;  // -1: none
    // The input under test, applied after the layout.
    std::function<void(TabModel&)> act;
    int expect;
};

class Selection : public ::testing::TestWithParam<InputCase> {};

TEST_P(Selection, PicksTheRightTab) {
    const InputCase& c = GetParam();
    FakeStrip s;
    ASSERT_TRUE(s.model.SetTabCount(c.tabs).ok());
    s.model.SetActiveTab(c.active);
    if (c.disabled >= 0) {
        ASSERT_TRUE(s.model.SetTabEnabled(c.disabled, false).ok());
    }
    // SetTabCount adds tabs after the constructor's layout, so laying out again gives every tab,
    // new ones included, its 40-pixel box before presses are aimed.
    s.LayOut();
    c.act(s.model);
    EXPECT_EQ(s.model.ActiveTab(), c.expect);
}

// The shift-state value these tests pass for Ctrl; PageUp and PageDown switch tabs only with it.
constexpr int kCtrl = 2;
// Tab i covers x from 40i to 40i+40 and y from 0 to 20, both ends included: y 20 still hits, y 21
// misses, and x 40 lies on tabs 0 and 1 and picks tab 0. Keys 39 and 37 step right and left with
// wrap-around, but a disabled tab next in line stops the step instead of being skipped. The wheel
// at -120 goes to the next tab and at 120 to the previous one, without wrapping.
INSTANTIATE_TEST_SUITE_P(
    Input, Selection,
    ::testing::Values(InputCase{"PressOnATab", 3, 0, -1, [](TabModel& m) { m.PressAt(50, 10); }, 1},
                      InputCase{"PressBelowTheRow", 3, 0, -1, [](TabModel& m) { m.PressAt(50, 21); }, 0},
                      InputCase{"PressOnTheRowsLastLine", 3, 0, -1, [](TabModel& m) { m.PressAt(50, 20); }, 1},
                      InputCase{"PressOnASharedEdgeTakesTheLowerTab", 3, 2, -1, [](TabModel& m) { m.PressAt(40, 5); },
                                0},
                      InputCase{"PressOnADisabledTab", 3, 0, 2, [](TabModel& m) { m.PressAt(90, 5); }, 0},
                      InputCase{"RightToNext", 3, 0, -1, [](TabModel& m) { m.KeyDown(39, 0); }, 1},
                      InputCase{"RightOnLastWraps", 3, 2, -1, [](TabModel& m) { m.KeyDown(39, 0); }, 0},
                      InputCase{"RightOnLastWithFirstDisabled", 3, 2, 0, [](TabModel& m) { m.KeyDown(39, 0); }, 2},
                      InputCase{"RightIntoDisabledIsBlocked", 3, 0, 1, [](TabModel& m) { m.KeyDown(39, 0); }, 0},
                      InputCase{"CtrlPageDown", 3, 1, -1, [](TabModel& m) { m.KeyDown(34, kCtrl); }, 2},
                      InputCase{"PageDownWithoutCtrl", 3, 1, -1, [](TabModel& m) { m.KeyDown(34, 0); }, 1},
                      InputCase{"LeftOnFirstWraps", 3, 0, -1, [](TabModel& m) { m.KeyDown(37, 0); }, 2},
                      InputCase{"LeftOnOneTab", 1, 0, -1, [](TabModel& m) { m.KeyDown(37, 0); }, 0},
                      InputCase{"CtrlPageUp", 3, 2, -1, [](TabModel& m) { m.KeyDown(33, kCtrl); }, 1},
                      InputCase{"LeftIntoDisabledIsBlocked", 3, 2, 1, [](TabModel& m) { m.KeyDown(37, 0); }, 2},
                      InputCase{"WheelTowardTheUserOnLast", 3, 2, -1, [](TabModel& m) { m.Wheel(-120); }, 2},
                      InputCase{"WheelTowardTheUser", 3, 0, -1, [](TabModel& m) { m.Wheel(-120); }, 1},
                      InputCase{"WheelAwayOnFirst", 3, 0, -1, [](TabModel& m) { m.Wheel(120); }, 0},
                      InputCase{"WheelAway", 3, 2, -1, [](TabModel& m) { m.Wheel(120); }, 1},
                      InputCase{"WheelStopsAtADisabledTab", 3, 0, 1, [](TabModel& m) { m.Wheel(-120); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The scroll event is raised and true is returned even when the active tab cannot move: at the
// last tab for -120 and at the first for 120.
TEST(Wheel, RaisesTheScrollEventEvenAtTheEnds) {
    FakeStrip s;
    s.model.SetActiveTab(2);
    s.log.clear();
    EXPECT_TRUE(s.model.Wheel(-120));
    EXPECT_EQ(s.Events(), Events{"MouseScrollUp"});
    s.log.clear();
    s.model.SetActiveTab(0);
    s.log.clear();
    EXPECT_TRUE(s.model.Wheel(120));
    EXPECT_EQ(s.Events(), Events{"MouseScrollDown"});
}

// A disabled active tab and use_mouse_wheel_scroll set to false each make Wheel return false, with
// no event and no switch.
TEST(Wheel, ADisabledActiveTabOrTheSwitchOffIgnoresIt) {
    FakeStrip s;
    s.model.SetTabEnabled(0, false);
    s.log.clear();
    EXPECT_FALSE(s.model.Wheel(-120));
    s.model.SetTabEnabled(0, true);
    s.model.mutable_properties().use_mouse_wheel_scroll = false;
    EXPECT_FALSE(s.model.Wheel(-120));
    EXPECT_TRUE(s.Events().empty());
    EXPECT_EQ(s.model.ActiveTab(), 0);
}

// Access keys match regardless of case. Pressing the key of the tab that is already active raises
// nothing, and the key of a disabled tab leaves the selection alone.
TEST(AccessKey, SelectsItsTabOnceAndSkipsDisabledTabs) {
    FakeStrip s;
    s.model.SetTabCaption(1, "&Salary");
    s.model.SetTabCaption(2, "&Policy");
    s.log.clear();
    s.model.AccessKey('s');
    EXPECT_EQ(s.model.ActiveTab(), 1);
    s.model.AccessKey('s');
    EXPECT_EQ(s.Events(), (Events{"BeforeTabSwitch(1)", "TabSwitch(0)"}));
    s.model.SetTabEnabled(2, false);
    s.model.AccessKey('P');
    EXPECT_EQ(s.model.ActiveTab(), 1);
}

// ---- inserting and removing tabs ----------------------------------------------------------------

TEST(InsertTab, TheActiveTabStaysAndLaterPagesMoveLeft) {
    FakeStrip s;  // A, B, C
    s.model.SetTabCaption(0, "A");
    s.model.SetTabCaption(1, "B");
    s.model.SetTabCaption(2, "&C");
    s.model.SetTabEnabled(1, false);
    s.model.SetActiveTab(2);
    s.lefts = {20120, 10120, 120};  // the controls of A, B and C, with C active
    s.log.clear();
    // Position 0 inserts after tab 0, so the new tab becomes tab 1 and every later tab, the active
    // one included, moves up by one index.
    s.model.InsertTab(0, "&New");
    EXPECT_EQ(s.model.TabCount(), 4);
    EXPECT_EQ(s.model.TabCaption(1), "&New");
    EXPECT_EQ(s.model.TabCaption(2), "B");
    EXPECT_EQ(s.model.TabCaption(3), "&C");
    EXPECT_FALSE(s.model.TabEnabled(2));  // the disabled mark moved with B
    EXPECT_TRUE(s.model.TabEnabled(1));
    EXPECT_EQ(s.model.ActiveTab(), 3);
    EXPECT_EQ(s.model.AccessKeyString(), U"NC");
    // With C (now tab 3) active: A three pages right of view, B one, the new tab between them.
    EXPECT_EQ(s.lefts, (std::vector<double>{30120, 10120, 120}));
    // The insertion runs frozen, and TabInsert with the given position is logged last, after the
    // thaw.
    EXPECT_EQ(s.log.front(), "Freeze");
    EXPECT_EQ(s.log.back(), "TabInsert(0)");
}

// Only the control of the tab before the new one moves, from 10120 to 20120, because it is now two
// tabs from the active one; the active page stays at 120.
TEST(InsertTab, ANewTabBeforeTheActiveOneKeepsTheActivePageInView) {
    FakeStrip s;
    s.model.SetActiveTab(1);
    s.lefts = {10120, 120, -9880};  // the controls of tabs 0, 1 and 2, with tab 1 active
    s.model.InsertTab(0, "New");
    EXPECT_EQ(s.model.ActiveTab(), 2);
    EXPECT_EQ(s.lefts, (std::vector<double>{20120, 120, -9880}));
}

struct RemoveCase {
    const char* name;
    // The tab made active before the removal.
    int active;
    int removed;
    // The active tab expected afterwards, counted in the shortened list.
    int expect_active;
    std::vector<double> expect_lefts;  // the controls that were on tabs 0, 1 and 2, afterwards
};

class RemoveTab : public ::testing::TestWithParam<RemoveCase> {};

// In every case here the page shown afterwards sits at 120, and the removed tab's control ends at
// a left edge above 120, out of view.
TEST_P(RemoveTab, KeepsTheShownPageAndHidesTheRemovedOne) {
    const RemoveCase& c = GetParam();
    FakeStrip s;
    // These are set before the switch, so SetActiveTab shifts them into place for the chosen
    // active tab.
    s.lefts = {120, -9880, -19880};  // with tab 0 active
    s.model.SetActiveTab(c.active);
    s.model.RemoveTab(c.removed);
    EXPECT_EQ(s.model.TabCount(), 2);
    EXPECT_EQ(s.model.ActiveTab(), c.expect_active);
    EXPECT_EQ(s.lefts, c.expect_lefts);
    EXPECT_EQ(s.log.back(), "TabRemove(" + std::to_string(c.removed) + ")");
}

// Removing tab 0 while tab 2 is active shifts the active index down to 1. Removing the active tab
// 1 hands the selection to the old tab 2, which is now tab 1. Removing the active last tab selects
// tab 1, to its left.
INSTANTIATE_TEST_SUITE_P(Rule, RemoveTab,
                         ::testing::Values(RemoveCase{"BeforeTheActive", 2, 0, 1, {40120, 10120, 120}},
                                           RemoveCase{"AfterTheActive", 0, 2, 0, {120, -9880, 10120}},
                                           RemoveCase{"TheActiveTakesItsRightNeighbour", 1, 1, 1, {10120, 30120, 120}},
                                           RemoveCase{
                                               "TheActiveLastTakesItsLeftNeighbour", 2, 2, 1, {10120, 120, 20120}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Positions 3 and -2 are refused with error 9, and a caption ending in a marker with error 5, all
// before any event. Position -1 is accepted and inserts at the front.
TEST(InsertAndRemove, PositionsOutsideTheListAreRefused) {
    FakeStrip s;
    EXPECT_EQ(s.model.InsertTab(3, "x").error.source, "ucXTab.InsertTab");
    EXPECT_EQ(s.model.InsertTab(-2, "x").error.number, 9);
    EXPECT_EQ(s.model.InsertTab(0, "x&").error.number, 5);
    EXPECT_EQ(s.model.RemoveTab(3).error.source, "ucXTab.RemoveTab");
    EXPECT_EQ(s.model.TabCount(), 3);
    EXPECT_TRUE(s.Events().empty());
    ASSERT_TRUE(s.model.InsertTab(-1, "First").ok());
    EXPECT_EQ(s.model.TabCaption(0), "First");
}

// Both first go back to tab 0; a BeforeTabSwitch handler that refuses that refuses the change,
// and the caller learns of it.
TEST(InsertAndRemove, ARefusedWayToTheFirstTabIsReportedAndChangesNothing) {
    // Each call runs against a fresh strip with tab 1 active and the next BeforeTabSwitch
    // cancelled.
    const std::vector<std::pair<const char*, std::function<TabResult<>(TabModel&)>>> calls = {
        {"InsertTab", [](TabModel& m) { return m.InsertTab(0, "New"); }},
        {"RemoveTab", [](TabModel& m) { return m.RemoveTab(2); }},
    };
    for (const auto& [routine, call] : calls) {
        SCOPED_TRACE(routine);
        FakeStrip s;
        s.model.SetActiveTab(1);
        s.lefts = {10120, 120, -9880};
        s.cancel_next = true;
        s.log.clear();
        const TabResult<> r = call(s.model);
        // Error 5 names the called routine as its source.
        EXPECT_EQ(r.error.number, 5);
        EXPECT_EQ(r.error.source, std::string("ucXTab.") + routine);
        EXPECT_EQ(s.model.TabCount(), 3);
        EXPECT_EQ(s.model.ActiveTab(), 1);
        // The unchanged left edges show that no control moved before the refusal.
        EXPECT_EQ(s.lefts, (std::vector<double>{10120, 120, -9880}));
        EXPECT_EQ(s.Events(), Events{"BeforeTabSwitch(0)"});
    }
}

// The lone remaining tab cannot be removed, and nothing is logged, not even the freezing.
TEST(RemoveTab, TheLastTabLeftStays) {
    FakeStrip s;
    ASSERT_TRUE(s.model.SetTabCount(1).ok());
    s.log.clear();
    s.model.RemoveTab(0);
    EXPECT_EQ(s.model.TabCount(), 1);
    EXPECT_TRUE(s.log.empty());
}

}  // namespace
}  // namespace kes::tabstrip
