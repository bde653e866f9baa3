// The tab strip on a shown form of the headless desktop, driven as a user drives it: presses,
// keys, access keys and the wheel switch pages and the controls on them move; the hover band
// comes and goes with its check, which runs only while the band is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/design.h"
#include "platform/forms/edit_field.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/png.h"
#include "platform/ui/by_handle.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless_backend.h"
#include "widgets/tabstrip/uc_xtab.h"

namespace kes::tabstrip {
namespace {

constexpr gfx::Point kAway{1, 1};

// The pointer's resting place in screen coordinates, away from the strip. The fixture parks the
// pointer here, so the first move onto the strip raises MouseEnter, and the hover test moves it
// back here to leave.
class StripOnForm : public ::testing::Test {
protected:
    // backend_ is declared before desktop_, so it is set first. desktop_ then owns the backend,
    // and backend_ stays a non-owning pointer used to drive input. form_ is declared after
    // desktop_, which it needs.
    StripOnForm()
        : backend_(new ui::HeadlessBackend()),
          desktop_(std::unique_ptr<ui::Backend>(backend_)),
          form_(desktop_, Design()) {
        backend_->MouseMoveTo(kAway);
        factory_ = forms::ControlFactory::WithBuiltins();
        RegisterUcXTab(factory_);
        const services::Status loaded = form_.Load(factory_);
        EXPECT_TRUE(loaded) << loaded.message();
        strip_ = form_.FindAs<UcXTab>("ucXTab1");
        // The handler reads cancel_ each time it runs, so a test that sets cancel_ before a press
        // refuses that switch.
        form_.On("ucXTab1", kBeforeTabSwitch, [this](BeforeTabSwitchArgs& a) {
            log_.push_back("BeforeTabSwitch(" + std::to_string(a.new_tab) + ")");
            a.cancel = cancel_;
        });
        form_.On("ucXTab1", kTabSwitch,
                 [this](TabSwitchArgs& a) { log_.push_back("TabSwitch(" + std::to_string(a.previous_tab) + ")"); });
        form_.On("ucXTab1", kMouseScrollUp, [this] { log_.push_back("MouseScrollUp"); });
        form_.On("ucXTab1", kMouseScrollDown, [this] { log_.push_back("MouseScrollDown"); });
        form_.On("ucXTab1", kMouseEnter, [this] { log_.push_back("MouseEnter"); });
        form_.On("ucXTab1", kMouseLeave, [this] { log_.push_back("MouseLeave"); });
        form_.Show();
        desktop_.DoEvents();
        strip_->SetTabCaption(0, "&Pay");
        strip_->SetTabCaption(1, "P&olicy");
        strip_->SetTabCaption(2, "&Notes");
        // Clearing here keeps anything logged while showing the form and setting the captions out
        // of every test's expected log.
        log_.clear();
    }

    // The strip sits at left 120 and top 600 on a 9000 by 5000 client, with three edit fields
    // placed inside it, one per page.
    static forms::FormDesign Design() {
        forms::FormDesign d;
        d.name = "ForTest";
        d.client_width = 9000;
        d.client_height = 5000;
        forms::ControlDesign strip;
        strip.kind = "ucXTab";
        strip.name = "ucXTab1";
        strip.rect = {120, 600, 7500, 3600};
        strip.settings.set("TabStyle", std::int64_t{1});
        strip.settings.set("TabTheme", std::int64_t{1});
        d.controls.push_back(strip);
        // One field per page, laid out for tab 0 active.
        for (int k = 0; k < 3; ++k) {
            forms::ControlDesign f;
            f.kind = "EditField";
            f.name = "Field";
            f.index = k;
            f.container = "ucXTab1";
            // Field k sits k pages to the left, 10000 each. With tab 0 active, field 0 is at 120,
            // field 1 at -9880 and field 2 at -19880. The tests expect each left to be 120 plus
            // (active tab minus k) times 10000.
            f.rect = {120 - k * 10000.0, 600, 1500, 330};
            f.tab_index = k + 1;
            d.controls.push_back(f);
        }
        return d;
    }

    gfx::Point Screen(gfx::Point client) const { return strip_->ClientToScreen(client); }
    // The centre of tab i's box in the strip's client coordinates, read from the layout model, so
    // presses and moves land on that tab whatever its size.
    gfx::Point TabMiddle(int i) const {
        const TabRecord::Box& b = strip_->Model().tabs()[static_cast<std::size_t>(i)].tab;
        return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
    // Each input helper sends through the backend and then runs DoEvents, so the strip has handled
    // the input before the test reads its state.
    void Click(gfx::Point client) {
        backend_->Click(Screen(client));
        desktop_.DoEvents();
    }
    void MoveTo(gfx::Point client) {
        backend_->MouseMoveTo(Screen(client));
        desktop_.DoEvents();
    }
    void Key(ui::KeyCode key, ui::ShiftState shift = 0) {
        backend_->KeyPress(key, shift);
        desktop_.DoEvents();
    }
    double FieldLeft(int k) const { return form_.Find("Field", k)->Left(); }
    // KillTimer reports whether the hover timer was set. When it was, it is set again at once, so
    // asking leaves the check running as it was found.
    bool HoverCheckRuns() {
        const bool running = kes::ui::ByHandle(desktop_).KillTimer(strip_->hwnd(), kHoverTimerId);
        if (running) kes::ui::ByHandle(desktop_).SetTimer(strip_->hwnd(), kHoverTimerId, kHoverCheckMs);
        return running;
    }

    ui::HeadlessBackend* backend_;
    ui::Desktop desktop_;
    forms::ControlFactory factory_;
    forms::Form form_;
    // Points into form_, found by name after Load.
    UcXTab* strip_ = nullptr;
    std::vector<std::string> log_;
    // Written into the args' cancel by the BeforeTabSwitch handler.
    bool cancel_ = false;
};

TEST_F(StripOnForm, PressingATabShowsItsPageAndMovesTheOthersAway) {
    Click(TabMiddle(2));
    EXPECT_EQ(strip_->ActiveTab(), 2);
    // With tab 2 active, field 2 comes to 120, and fields 0 and 1 move two and one pages to the
    // right: 120 + 20000 and 120 + 10000.
    EXPECT_EQ(FieldLeft(2), 120);
    EXPECT_EQ(FieldLeft(0), 20120);
    EXPECT_EQ(FieldLeft(1), 10120);
    // MouseEnter comes first because the press moves the pointer from kAway onto the strip.
    // BeforeTabSwitch names the tab being switched to, and TabSwitch names the tab left.
    EXPECT_EQ(log_, (std::vector<std::string>{"MouseEnter", "BeforeTabSwitch(2)", "TabSwitch(0)"}));
    // Only the shown page's field is in reach of Tab.
    std::vector<forms::Control*> order = form_.TabOrder();
    EXPECT_NE(std::find(order.begin(), order.end(), form_.Find("Field", 2)), order.end());
    EXPECT_EQ(std::find(order.begin(), order.end(), form_.Find("Field", 0)), order.end());
}

TEST_F(StripOnForm, ACancelledSwitchLeavesThePageAsItWas) {
    cancel_ = true;
    Click(TabMiddle(1));
    EXPECT_EQ(strip_->ActiveTab(), 0);
    // A cancelled switch moves nothing: field 1 stays one page to the left, at 120 - 10000.
    EXPECT_EQ(FieldLeft(0), 120);
    EXPECT_EQ(FieldLeft(1), -9880);
}

TEST_F(StripOnForm, KeysAccessKeysAndTheWheelSwitch) {
    strip_->SetFocus();
    desktop_.DoEvents();
    // Right from tab 0 gives 1, and Ctrl+PageDown gives 2. Right on the last tab goes round to 0,
    // and Alt+O picks tab 1 through the O in "P&olicy".
    Key(ui::VK_RIGHT);
    EXPECT_EQ(strip_->ActiveTab(), 1);
    Key(ui::VK_NEXT, ui::kCtrlMask);
    EXPECT_EQ(strip_->ActiveTab(), 2);
    Key(ui::VK_RIGHT);
    EXPECT_EQ(strip_->ActiveTab(), 0);
    Key('O', ui::kAltMask);
    EXPECT_EQ(strip_->ActiveTab(), 1);
    EXPECT_EQ(FieldLeft(1), 120);
    // The wheel is turned with the pointer over the strip. A turn of minus WHEEL_DELTA moves one
    // tab on, and plus WHEEL_DELTA moves one back.
    MoveTo(TabMiddle(1));
    backend_->Wheel(-ui::WHEEL_DELTA);
    desktop_.DoEvents();
    EXPECT_EQ(strip_->ActiveTab(), 2);
    backend_->Wheel(ui::WHEEL_DELTA);
    desktop_.DoEvents();
    EXPECT_EQ(strip_->ActiveTab(), 1);
    EXPECT_EQ(FieldLeft(1), 120);
}

TEST_F(StripOnForm, TheFocusOnAPageThatGoesOutOfViewComesToTheStrip) {
    // Each entry is one way of going from tab 0 to tab 1, labelled so a failure names the way.
    const std::vector<std::pair<std::string, std::function<void()>>> switches = {
        {"a press", [this] { Click(TabMiddle(1)); }},
        {"an access key", [this] { Key('O', ui::kAltMask); }},
        {"the wheel",
         [this] {
             MoveTo(TabMiddle(0));
             backend_->Wheel(-ui::WHEEL_DELTA);
             desktop_.DoEvents();
         }},
        {"code", [this] { strip_->SetActiveTab(1); }},
    };
    for (const auto& [how, switch_to_page_1] : switches) {
        // Every round starts again from tab 0 with the focus in field 0, the field that then goes
        // out of view.
        strip_->SetActiveTab(0);
        form_.Find("Field", 0)->SetFocus();
        desktop_.DoEvents();
        switch_to_page_1();
        EXPECT_EQ(strip_->ActiveTab(), 1) << how;
        EXPECT_EQ(desktop_.GetFocus(), strip_->hwnd()) << how;
        // A key typed now edits nothing out of sight.
        backend_->Type("7");
        desktop_.DoEvents();
        // Field 0 must stay empty through all four rounds, so a 7 landing in it in any round fails
        // that round or a later one.
        EXPECT_EQ(form_.FindAs<forms::EditField>("Field", 0)->Text(), "") << how;
    }
}

TEST_F(StripOnForm, TheHoverBandComesWithThePointerAndGoesWithItsCheck) {
    // Update paints the strip, so before holds its look with no band drawn.
    strip_->Update();
    const gfx::Surface before = strip_->hDC();
    EXPECT_FALSE(HoverCheckRuns());
    MoveTo(TabMiddle(1));
    EXPECT_TRUE(strip_->HoverDrawn());
    EXPECT_TRUE(HoverCheckRuns());
    EXPECT_FALSE(strip_->hDC().same_pixels(before));
    // Moving through the backend alone, with no DoEvents, leaves it to the hover check to notice
    // the pointer has gone. RunFor(30) gives that check time to run.
    backend_->MouseMoveTo(kAway);
    desktop_.RunFor(30);
    EXPECT_FALSE(strip_->HoverDrawn());
    EXPECT_FALSE(HoverCheckRuns()) << "no check runs while the pointer is outside";
    // Taking the band off must restore exactly the pixels it covered.
    EXPECT_TRUE(strip_->hDC().same_pixels(before));
    EXPECT_EQ(log_, (std::vector<std::string>{"MouseEnter", "MouseLeave"}));
}

TEST_F(StripOnForm, MovingFromTabToTabMovesTheBand) {
    strip_->Update();
    MoveTo(TabMiddle(1));
    MoveTo(TabMiddle(2));
    desktop_.RunFor(30);  // the check finds the pointer off tab 1 and takes its band away
    // A further move of one pixel inside tab 2, made after the check has run.
    MoveTo({TabMiddle(2).x + 1, TabMiddle(2).y});
    EXPECT_TRUE(strip_->HoverDrawn());
    const int mid2 = TabMiddle(2).x, top2 = strip_->Model().tabs()[2].tab.top;
    const int mid1 = TabMiddle(1).x, top1 = strip_->Model().tabs()[1].tab.top;
    // The pixel one below each tab's top is sampled: tab 2's must be hover_color, and tab 1's must
    // not.
    EXPECT_EQ(strip_->hDC().pixel(mid2, top2 + 1).bgr(), strip_->Properties().hover_color);
    EXPECT_NE(strip_->hDC().pixel(mid1, top1 + 1).bgr(), strip_->Properties().hover_color);
}

TEST_F(StripOnForm, APressTakesTheBandOffAndStopsItsCheck) {
    MoveTo(TabMiddle(1));
    // The pointer is already on tab 1 with its band up, so this press is what must take the band
    // off and kill the timer.
    Click(TabMiddle(1));
    EXPECT_EQ(strip_->ActiveTab(), 1);
    EXPECT_FALSE(strip_->HoverDrawn());
    EXPECT_FALSE(HoverCheckRuns());
}

TEST_F(StripOnForm, AddControlPutsAControlOnATab) {
    forms::ControlDesign d;
    d.kind = "Label";
    d.name = "Extra";
    d.rect = {300, 300, 900, 255};
    auto* label = form_.Create<forms::Label>(d);
    // As the assertions show, the call makes tab 2 active and gives the label left 240 and width
    // 900 inside the strip.
    strip_->AddControl(label, 0, 240, 900, -1, -1, 2);
    EXPECT_EQ(strip_->ActiveTab(), 2);
    EXPECT_EQ(label->Container(), strip_);
    EXPECT_EQ(label->Left(), 240);
    EXPECT_EQ(label->Width(), 900);
    strip_->SetActiveTab(0);
    // Going back to tab 0 moves the label two pages to the left, like the fields.
    EXPECT_EQ(label->Left(), 240 - 20000);
}

TEST_F(StripOnForm, SettingsWrittenReadBack) {
    strip_->SetTabEnabled(2, false);
    strip_->SetHoverColor(0x00C0C0C0);
    forms::PropertyBag bag;
    strip_->WriteProperties(bag);
    // Each read passes a default that differs from the value written, so a key that was never
    // written fails the check.
    EXPECT_EQ(bag.read_string("TabCaption(1)", ""), "P&olicy");
    // The access key stored is the character after the & in "P&olicy".
    EXPECT_EQ(bag.read_int32("TabAccessKey(1)", 0), 'O');
    EXPECT_FALSE(bag.read_bool("TabEnabled(2)", true));
    EXPECT_EQ(bag.read_color("HoverColor", 0), 0x00C0C0C0u);
    EXPECT_EQ(bag.read_int32("TabTheme", 0), 1);
}

TEST_F(StripOnForm, ErrorsComeBackWithTheStripAsSource) {
    // Tab 9 is past the three tabs, and a count of 0 is refused. Each error names the strip and
    // the property as its source, and the count stays 3.
    EXPECT_EQ(strip_->SetTabCaption(9, "x").error.source, "ucXTab.TabCaption");
    EXPECT_EQ(strip_->SetTabCount(0).error.source, "ucXTab.TabCount");
    EXPECT_EQ(strip_->TabCount(), 3);
}

TEST_F(StripOnForm, UnloadingPutsTheFirstPageBackWithoutRaisingEvents) {
    strip_->SetActiveTab(2);
    log_.clear();
    ui::Desktop::DispatchScope keep(desktop_);  // the objects stay to be looked at
    form_.Unload();
    EXPECT_EQ(strip_->ActiveTab(), 0);
    // Unload shows page 0 again while LastActiveTab keeps tab 2. log_ stays empty, so no switch
    // event was raised.
    EXPECT_EQ(strip_->LastActiveTab(), 2);
    EXPECT_TRUE(log_.empty());
}

TEST_F(StripOnForm, TheFormsMovingAndSizingAreReported) {
    std::vector<std::string> status;
    form_.On("ucXTab1", kStatus, [&status](StatusArgs& a) { status.push_back(a.text); });
    // WM_MOVING and WM_SIZING carry a pointer to a window rectangle in lParam, so the form's own
    // rectangle is passed by address.
    gfx::Rect place = kes::ui::ByHandle(desktop_).GetWindowRect(form_.hwnd());
    const auto at = reinterpret_cast<ui::LParam>(&place);
    desktop_.SendMessage(form_.hwnd(), ui::WM_MOVING, 0, at);
    desktop_.SendMessage(form_.hwnd(), ui::WM_EXITSIZEMOVE);
    desktop_.SendMessage(form_.hwnd(), ui::WM_SIZING, 0, at);
    desktop_.SendMessage(form_.hwnd(), ui::WM_EXITSIZEMOVE);
    // Each WM_EXITSIZEMOVE reports the end of whichever move or size came before it.
    EXPECT_EQ(status, (std::vector<std::string>{"Form is moving...", "Finished Moving.", "Form is sizing...",
                                                "Finished Sizing."}));
}

// Each tab wears a picture of one plain colour; after the tab list changes, every tab must show
// the picture it now holds and no other.
struct PictureCase {
    // Also the instance's test name, through the name generator below.
    const char* name;
    std::function<void(UcXTab&)> change;
    std::string shown;  // per tab: the colour seen on it, R, G, B or - for none
};

// Each case first gives tabs 0, 1 and 2 red, green and blue pictures and checks they show as RGB.
// It then changes the tab list.
class TabPictures : public StripOnForm, public ::testing::WithParamInterface<PictureCase> {
protected:
    static constexpr std::uint32_t kColours[] = {0x000000FF, 0x0000FF00, 0x00FF0000};  // R, G, B as 0x00BBGGRR

    // Fills a 16 by 16 surface with one colour, writes it as a PNG under the test temp directory
    // and returns a reference to that file.
    static forms::PictureRef Plain(std::uint32_t bgr, const char* name) {
        gfx::Surface s(16, 16);
        gfx::Canvas c(s);
        c.fill_rect({0, 0, 16, 16}, gfx::Color::from_bgr(bgr));
        // Named after the case: the cases run side by side in processes of their own.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised test names hold a '/', as in FollowTheirTabs/RemovingTheFirstTab, which
        // would otherwise split the file name into a directory.
        std::replace(test.begin(), test.end(), '/', '_');
        const std::string path = ::testing::TempDir() + "/tabstrip_" + test + "_" + name + ".png";
        EXPECT_TRUE(gfx::write_png(s, path));
        return {path};
    }

    // The colours of kColours found on tab i, as letters.
    std::string Seen(int i) const {
        // Every pixel of the box, edges included, is compared with each colour in turn; the scan
        // for a colour stops at its first match. Letters come in R, G, B order, whatever the
        // layout.
        const TabRecord::Box& b = strip_->Model().tabs()[static_cast<std::size_t>(i)].tab;
        std::string seen;
        for (int k = 0; k < 3; ++k) {
            bool found = false;
            for (int y = b.top; y <= b.bottom && !found; ++y)
                for (int x = b.left; x <= b.right && !found; ++x)
                    found = strip_->hDC().pixel(x, y).bgr() == kColours[k];
            if (found) seen.push_back("RGB"[k]);
        }
        // "-" marks a tab on which none of the three colours appears.
        return seen.empty() ? "-" : seen;
    }
};

TEST_P(TabPictures, FollowTheirTabs) {
    const PictureCase& c = GetParam();
    ASSERT_TRUE(strip_->SetTabPicture(0, Plain(kColours[0], "red")).ok());
    ASSERT_TRUE(strip_->SetTabPicture(1, Plain(kColours[1], "green")).ok());
    ASSERT_TRUE(strip_->SetTabPicture(2, Plain(kColours[2], "blue")).ok());
    ASSERT_EQ(Seen(0) + Seen(1) + Seen(2), "RGB");
    c.change(*strip_);
    desktop_.DoEvents();
    std::string shown;
    // Every tab now present adds at least one character, so a wrong tab count also changes the
    // string.
    for (int i = 0; i < strip_->TabCount(); ++i) shown += Seen(i);
    EXPECT_EQ(shown, c.shown);
}

// Removing tab 0 leaves green and blue. InsertTab(0, ...) puts a tab with no picture after red.
// Shrinking to one tab and growing back gives two new tabs without pictures, so dropped pictures
// do not return.
INSTANTIATE_TEST_SUITE_P(TabList, TabPictures,
                         ::testing::Values(PictureCase{"RemovingTheFirstTab", [](UcXTab& s) { s.RemoveTab(0); }, "GB"},
                                           PictureCase{"InsertingAfterTheFirstTab",
                                                       [](UcXTab& s) { s.InsertTab(0, "New"); }, "R-GB"},
                                           PictureCase{"ShrinkingAndGrowingAgain",
                                                       [](UcXTab& s) {
                                                           s.SetTabCount(1);
                                                           s.SetTabCount(3);
                                                       },
                                                       "R--"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two strips 12000 and 9705 wide, on an unshown form with only ucXTab registered, must get page
// pitches of 13000 and 10000.
TEST(PagePitch, FollowsTheControlsWidth) {
    ui::Desktop desktop(std::make_unique<ui::HeadlessBackend>());
    forms::FormDesign d;
    d.name = "ForWide";
    d.client_width = 14000;
    forms::ControlDesign strip;
    strip.kind = "ucXTab";
    strip.name = "Wide";
    strip.rect = {0, 0, 12000, 3000};
    d.controls.push_back(strip);
    // The same design is pushed again with only its name and width changed, so the two strips
    // differ in nothing else.
    strip.name = "Narrow";
    strip.rect.width = 9705;
    d.controls.push_back(strip);
    forms::Form form(desktop, d);
    forms::ControlFactory f;
    RegisterUcXTab(f);
    ASSERT_TRUE(form.Load(f));
    EXPECT_EQ(form.FindAs<UcXTab>("Wide")->PagePitch(), 13000);
    EXPECT_EQ(form.FindAs<UcXTab>("Narrow")->PagePitch(), 10000);
}

}  // namespace
}  // namespace kes::tabstrip
