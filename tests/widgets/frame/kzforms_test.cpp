// The frame on a form of the headless desktop, driven as a user drives it: caption buttons,
// Alt+F4 and the window menu's close, the title-bar drag, double click, the system menu, always
// on top, tooltips, activation and the layout of the controls it holds.
#include "widgets/frame/kzforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control_factory.h"
#include "platform/forms/events.h"
#include "platform/forms/form.h"
#include "platform/services/headless.h"
#include "platform/services/message_box.h"
#include "platform/ui/by_handle.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless_backend.h"

namespace kes::frame {
namespace {

// Client size in pixels of the form each Build makes; tests compare ScaleWidth, client heights and
// window sizes against it.
constexpr int kWidth = 300, kHeight = 200;

// Per-case settings for Build. The defaults give no maximize button, a close button, BorderStyle
// 0, WindowState 0 and a label 60 pixels down, and cases override single fields with designated
// initializers.
struct Options {
    bool max_button = false;
    bool close_button = true;
    // With the 31-pixel bar of Style 5, the frame moves the label to 51 pixels, so the default of
    // 60 shifts it and the client height up by 9.
    int label_top_px = 60;
    int border_style = 0;
    int window_state = 0;
};

// Each test drives the form as a user would: input goes through the headless backend and is then
// pumped with DoEvents before anything is checked.
class FrameOnAForm : public ::testing::Test {
protected:
    // Build can run several times in one test, and each run starts from a new desktop. It designs
    // a form whose kzForms frame covers the whole client area and holds one label, logs the
    // frame's events by name, and loads the form with a factory that knows kzForms. It then shows
    // the form and pumps messages before fetching the frame.
    void Build(Options o = {}) {
        // A case that builds again drops the old form before its desktop.
        frame = nullptr;
        form.reset();
        desktop.reset();
        services::set_headless(true);
        // Clearing the recorded message boxes lets a test count only the boxes its own actions
        // raise.
        services::clear_recorded();
        ::setenv("LANG", "zh_CN.UTF-8", 1);
        auto b = std::make_unique<ui::HeadlessBackend>();
        // This pointer does not own the backend; the desktop owns it after the move below, so the
        // pointer is only good while that desktop lives.
        backend = b.get();
        desktop = std::make_unique<ui::Desktop>(std::move(b));
        forms::FormDesign design;
        design.name = "ForMain";
        design.caption = "工资计算器";
        // Designs are measured in twips, so the pixel sizes are converted on the way in.
        design.client_width = forms::pixels_to_twips(kWidth);
        design.client_height = forms::pixels_to_twips(kHeight);
        design.font = forms::song_font(9);
        forms::ControlDesign f;
        f.kind = "kzForms";
        f.name = "kzForms1";
        // The frame's rectangle starts at the client origin and spans the whole client area, the
        // same twips as the form.
        f.rect = {0, 0, design.client_width, design.client_height};
        f.settings.set("ThemeColor", std::int64_t{5});
        f.settings.set("Style", std::int64_t{5});
        f.settings.set("BorderStyle", std::int64_t{o.border_style});
        f.settings.set("MaxButton", o.max_button);
        f.settings.set("CloseButton", o.close_button);
        f.settings.set("WindowState", std::int64_t{o.window_state});
        f.settings.set("ColorFrom", forms::OleColor{0x404040});
        f.settings.set("ColorTo", forms::OleColor{0xFFFFFF});
        f.settings.set("CustomBackColor", forms::OleColor{0xE0E0E0});
        design.controls.push_back(f);
        forms::ControlDesign label;
        label.kind = "Label";
        label.name = "Label1";
        label.container = "kzForms1";
        // Only the label's top comes from Options, converted to twips; its left, width and height
        // are fixed twips values.
        label.rect = {300, forms::pixels_to_twips(o.label_top_px), 1500, 300};
        label.settings.set("Caption", std::string("设定工资"));
        design.controls.push_back(label);
        form = std::make_unique<forms::Form>(*desktop, design);
        // Each handler captures a pointer to its event and logs the event's name. The events are
        // namespace-scope constants, so the pointers outlive the form, and tests count log entries
        // by name.
        for (const forms::Event<>* e : {&kKzCloseClick, &forms::kDblClick, &forms::kClick, &kReSize})
            form->On("kzForms1", *e, [this, e] { log.push_back(std::string(e->name)); });
        // The built-in controls supply Label, and RegisterKzForms adds the kzForms kind; Load
        // fails without it, and the assertion below then prints the status message.
        factory = forms::ControlFactory::WithBuiltins();
        RegisterKzForms(factory);
        const services::Status loaded = form->Load(factory);
        ASSERT_TRUE(loaded) << loaded.message();
        form->Show();
        // Pumping after Show lets the frame handle showing and activation before the fixture reads
        // anything from it.
        desktop->DoEvents();
        frame = form->FindAs<KzForms>("kzForms1");
        ASSERT_NE(frame, nullptr);
        // Events raised while loading and showing are dropped, so the log holds only what the test
        // itself causes.
        log.clear();
    }

    // Turns a point in the form's client area into the screen point the backend's mouse needs.
    gfx::Point At(int x, int y) const { return kes::ui::ByHandle(*desktop).ClientToScreen(form->hwnd(), {x, y}); }
    gfx::Point ButtonCentre(int slot) const {
        // Aims 9 pixels right of and below the slot's top-left corner, so the pointer lands inside
        // the button.
        const ButtonSlotPlace& b = frame->Buttons()[slot];
        return At(b.left + 9, b.top + 9);
    }
    // The pointer is moved before the button goes down so the press lands at p, and pumping
    // delivers it before the caller asserts.
    void Press(gfx::Point p) {
        backend->MouseMoveTo(p);
        backend->MouseDown(ui::kLeftButton);
        desktop->DoEvents();
    }
    void Release(gfx::Point p) {
        backend->MouseMoveTo(p);
        backend->MouseUp(ui::kLeftButton);
        desktop->DoEvents();
    }
    // An unloaded form's hwnd reads 0, which the close tests use as "the form is gone".
    bool Loaded() const { return form->hwnd() != 0; }

    ui::HeadlessBackend* backend = nullptr;
    std::unique_ptr<ui::Desktop> desktop;
    std::unique_ptr<forms::Form> form;
    forms::ControlFactory factory;
    // Points into the form, which owns the frame; Build clears it before the form is destroyed.
    KzForms* frame = nullptr;
    std::vector<std::string> log;
};

// With Style 5, the bar is 31 pixels high. MaxButton is false, so the maximize slot is hidden, and
// theme 5 takes its colours straight from ColorFrom and ColorTo.
TEST_F(FrameOnAForm, LoadsWithTheProgramsLook) {
    Build();
    EXPECT_EQ(frame->TitleBarHeightPx(), 31);
    EXPECT_EQ(frame->CaptionText(), "工资计算器");
    EXPECT_EQ(frame->ScaleWidth(), kWidth);
    EXPECT_FALSE(frame->Buttons()[kSlotMax].visible);
    EXPECT_EQ(frame->Model().effective(), (ThemeColors{0x404040, 0xFFFFFF}));
    // BackColorStyle 0: the system button face, whatever CustomBackColor says.
    EXPECT_EQ(kes::ui::ByHandle(*desktop).GetBackground(frame->hwnd()), Translated(forms::kColorButtonFace));
}

// Showing a second form takes activation away, and the frame's dark colour changes from ColorFrom
// to a tint. Activating the form again brings ColorFrom back.
TEST_F(FrameOnAForm, AnInactiveFormTintsItsBarAndTurnsBackOnActivation) {
    Build();
    forms::FormDesign other;
    other.name = "Other";
    forms::Form second(*desktop, other);
    second.Show();
    desktop->DoEvents();
    EXPECT_EQ(frame->Model().effective().dark, 0x717171u);
    desktop->SetActiveWindow(form->hwnd());
    desktop->DoEvents();
    EXPECT_EQ(frame->Model().effective().dark, 0x404040u);
}

// The press only marks the close slot as pressed. The release over the same slot raises
// kzCloseClick exactly once and unloads the form.
TEST_F(FrameOnAForm, TheCloseButtonRaisesCloseClickAndUnloadsTheForm) {
    Build();
    Press(ButtonCentre(kSlotClose));
    EXPECT_EQ(frame->PressedButton(), kSlotClose);
    Release(ButtonCentre(kSlotClose));
    EXPECT_EQ(log, (std::vector<std::string>{std::string(kKzCloseClick.name)}));
    EXPECT_FALSE(Loaded());
}

TEST_F(FrameOnAForm, ACloseButtonPressReleasedElsewhereClosesNothing) {
    Build();
    Press(ButtonCentre(kSlotClose));
    Release(At(150, 120));
    EXPECT_TRUE(Loaded());
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string(kKzCloseClick.name)), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string(forms::kClick.name)), 0);
    // Released on another caption button: that one only lights up.
    Press(ButtonCentre(kSlotClose));
    Release(ButtonCentre(kSlotMin));
    EXPECT_TRUE(Loaded());
    EXPECT_FALSE(kes::ui::ByHandle(*desktop).IsMinimized(form->hwnd()));
    EXPECT_EQ(frame->HoveredButton(), kSlotMin);
    EXPECT_EQ(frame->PressedButton(), kSlotNone);
}

// Together, the cases show that a release alone over minimize still minimizes, while a press that
// began on the body and ends on a button does nothing.
TEST_F(FrameOnAForm, ACaptionButtonActsOnlyOnAPressThatBeganOnIt) {
    // Where the press begins (kLost: a press the frame never saw, taken by the desktop), where it
    // is let go, and whether the form is closed or minimized.
    enum Where { kBody, kClose, kMin, kLost };
    struct Case {
        Where press, release;
        bool closed, minimized;
    } cases[] = {
        {kClose, kClose, true, false}, {kMin, kMin, false, true},    {kBody, kClose, false, false},
        {kBody, kMin, false, false},   {kMin, kClose, false, false}, {kLost, kMin, false, true},
    };
    // Each case rebuilds, so no press or hover state carries over from the case before it.
    for (const Case& c : cases) {
        Build();
        const auto at = [&](Where w) {
            return w == kBody ? At(150, 120) : ButtonCentre(w == kClose ? kSlotClose : kSlotMin);
        };
        if (c.press != kLost) Press(at(c.press));
        Release(at(c.release));
        EXPECT_EQ(!Loaded(), c.closed) << c.press << "->" << c.release;
        // A closed form has no window left to query, so the remaining checks apply only to forms
        // still loaded.
        if (!Loaded()) continue;
        EXPECT_EQ(kes::ui::ByHandle(*desktop).IsMinimized(form->hwnd()), c.minimized) << c.press << "->" << c.release;
        EXPECT_EQ(frame->PressedButton(), kSlotNone);
    }
}

TEST_F(FrameOnAForm, TheMinimizeButtonMinimizes) {
    Build();
    Press(ButtonCentre(kSlotMin));
    Release(ButtonCentre(kSlotMin));
    EXPECT_TRUE(kes::ui::ByHandle(*desktop).IsMinimized(form->hwnd()));
    // Checks the native window too, so minimizing reaches the backend as well as the desktop's own
    // view.
    EXPECT_TRUE(backend->NativeMinimized(desktop->GetNativeId(form->hwnd())));
}

// Alt+F4 is pressed as a key, and the close command is sent as WM_SYSCOMMAND with SC_CLOSE. Each
// way closes the form only when CloseButton is true.
TEST_F(FrameOnAForm, AltF4AndTheCloseCommandCloseOnlyWithACloseButton) {
    struct Case {
        bool close_button;
        bool by_command;
        bool closes;
    } cases[] = {{true, false, true}, {true, true, true}, {false, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        Build({.close_button = c.close_button});
        if (c.by_command)
            desktop->SendMessage(form->hwnd(), ui::WM_SYSCOMMAND, ui::SC_CLOSE, 0);
        else
            backend->KeyPress(ui::VK_F4, ui::kAltMask);
        desktop->DoEvents();
        EXPECT_EQ(!Loaded(), c.closes) << c.close_button << c.by_command;
        // Only the close button raises kzCloseClick.
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string(kKzCloseClick.name)), 0);
    }
}

// The form moves by the release point minus the press point: 100 - 60 = 40 across and 42 - 12 = 30
// down. The move to start only begins the drag.
TEST_F(FrameOnAForm, DraggingTheTitleBarMovesTheForm) {
    Build();
    const gfx::Rect before = kes::ui::ByHandle(*desktop).GetWindowRect(form->hwnd());
    // The drag begins with the first move, and the point pressed stays under the pointer.
    const gfx::Point press = At(60, 12), start = At(70, 20), end = At(100, 42);
    Press(press);
    backend->MouseMoveTo(start);
    backend->MouseMoveTo(end);
    Release(end);
    const gfx::Rect after = kes::ui::ByHandle(*desktop).GetWindowRect(form->hwnd());
    EXPECT_EQ(after.x - before.x, 40);
    EXPECT_EQ(after.y - before.y, 30);
    // Not from below the bar, nor from the buttons.
    for (const gfx::Point from : {At(60, 80), ButtonCentre(kSlotMin)}) {
        const gfx::Point to{from.x + 30, from.y + 20};
        Press(from);
        backend->MouseMoveTo(to);
        Release(to);
        EXPECT_EQ(kes::ui::ByHandle(*desktop).GetWindowRect(form->hwnd()), after);
    }
}

// Without a maximize button, two clicks on the bar neither change the state nor raise DblClick.
// With one, they fill the work area, ScaleWidth follows, and the menu enables Restore and disables
// Maximize.
TEST_F(FrameOnAForm, DoubleClickOnTheBarMaximizesAndRestoresOnlyWithAMaximizeButton) {
    Build();
    backend->Click(At(60, 12));
    backend->Click(At(60, 12));
    desktop->DoEvents();
    EXPECT_EQ(frame->WindowState(), kStateNormal);
    EXPECT_TRUE(std::find(log.begin(), log.end(), std::string(forms::kDblClick.name)) == log.end());

    Build({.max_button = true});
    const gfx::Rect normal = kes::ui::ByHandle(*desktop).GetWindowRect(form->hwnd());
    backend->Click(At(60, 12));
    backend->Click(At(60, 12));
    desktop->DoEvents();
    EXPECT_EQ(frame->WindowState(), kStateMaximized);
    EXPECT_EQ(kes::ui::ByHandle(*desktop).GetWindowRect(form->hwnd()), desktop->GetWorkArea());
    EXPECT_EQ(frame->ScaleWidth(), desktop->GetWorkArea().width);
    EXPECT_EQ(frame->Model().menu()[kMnuRestore].enabled, true);
    EXPECT_EQ(frame->Model().menu()[kMnuMaximize].enabled, false);
    // Moves the headless clock on by 1000 so the second pair of clicks is timed apart from the
    // first.
    backend->AdvanceClock(1000);
    backend->Click(At(60, 12));
    backend->Click(At(60, 12));
    desktop->DoEvents();
    EXPECT_EQ(frame->WindowState(), kStateNormal);
    EXPECT_EQ(kes::ui::ByHandle(*desktop).GetWindowRect(form->hwnd()), normal);
}

TEST_F(FrameOnAForm, AFormStoredMaximizedOrMinimizedStillTogglesWithTheMaximizeButton) {
    // A form stored maximized restores to its own size; one stored minimized and brought back by
    // the desktop maximizes, rather than going down again.
    struct Case {
        int stored;
        int state_after_click;
        bool fills_work_area;
    } cases[] = {{kStateMaximized, kStateNormal, false}, {kStateMinimized, kStateMaximized, true}};
    for (const Case& c : cases) {
        // A label at 51 already sits where the frame keeps controls, so the layout adds no shift
        // and the size checks can use kWidth and kHeight directly.
        Build({.max_button = true, .label_top_px = 51, .window_state = c.stored});
        // A form stored minimized is first brought back through the desktop, which is the path the
        // case describes.
        if (kes::ui::ByHandle(*desktop).IsMinimized(form->hwnd())) {
            kes::ui::ByHandle(*desktop).RestoreWindow(form->hwnd());
            desktop->DoEvents();
        }
        Press(ButtonCentre(kSlotMax));
        Release(ButtonCentre(kSlotMax));
        EXPECT_FALSE(kes::ui::ByHandle(*desktop).IsMinimized(form->hwnd())) << c.stored;
        EXPECT_EQ(frame->WindowState(), c.state_after_click) << c.stored;
        const gfx::Rect r = kes::ui::ByHandle(*desktop).GetWindowRect(form->hwnd());
        if (c.fills_work_area)
            EXPECT_EQ(r, desktop->GetWorkArea()) << c.stored;
        else
            EXPECT_EQ(r.size(), (gfx::Size{kWidth, kHeight})) << c.stored;
    }
}

// A right click on a caption button opens no menu, so no menu point is recorded. A right click on
// the bar opens the menu at the click point, and a left click at (10, 10) opens it at (3, 31), on
// the bottom edge of the 31-pixel bar. Escape dismisses the menu each time without closing the
// form.
TEST_F(FrameOnAForm, TheSystemMenuOpensFromTheIconAreaAndByRightClickButNotOnTheButtons) {
    Build();
    backend->MouseMoveTo(ButtonCentre(kSlotClose));
    backend->Click(ButtonCentre(kSlotMin), ui::kRightButton);
    desktop->DoEvents();
    EXPECT_FALSE(frame->LastMenuPoint());

    backend->Click(At(80, 10), ui::kRightButton);
    backend->KeyPress(ui::VK_ESCAPE);
    desktop->DoEvents();
    ASSERT_TRUE(frame->LastMenuPoint());
    EXPECT_EQ(*frame->LastMenuPoint(), At(80, 10));
    EXPECT_TRUE(Loaded());

    backend->Click(At(10, 10));
    backend->KeyPress(ui::VK_ESCAPE);
    desktop->DoEvents();
    EXPECT_EQ(*frame->LastMenuPoint(), At(3, 31));
    EXPECT_TRUE(Loaded());
}

TEST_F(FrameOnAForm, AlwaysOnTopFromTheMenuTwiceReturnsToNormal) {
    Build();
    // Picking the item twice turns always-on-top on and then off. The desktop, the native window
    // and the menu's check mark must agree each time.
    for (bool want : {true, false}) {
        backend->Click(At(80, 10), ui::kRightButton);
        backend->KeyPress(ui::VK_END);  // the last item: always on top
        backend->KeyPress(ui::VK_RETURN);
        desktop->DoEvents();
        EXPECT_EQ(desktop->IsTopmost(form->hwnd()), want);
        EXPECT_EQ(backend->NativeTopmost(desktop->GetNativeId(form->hwnd())), want);
        EXPECT_EQ(frame->Model().menu()[kMnuOnTop].checked, want);
    }
}

TEST_F(FrameOnAForm, TheMenusCloseItemUnloadsWithoutCloseClick) {
    Build();
    backend->Click(At(80, 10), ui::kRightButton);
    // Typing c in the open menu picks its close item. The form unloads, but kzCloseClick is not
    // raised.
    backend->Type("c");
    desktop->DoEvents();
    EXPECT_FALSE(Loaded());
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string(kKzCloseClick.name)), 0);
}

TEST_F(FrameOnAForm, AltSpaceOpensTheMenuAtTheIcon) {
    Build();
    // Alt+Space opens the menu at the same point (3, 31) as a left click in the icon area.
    backend->KeyPress(ui::VK_SPACE, ui::kAltMask);
    backend->KeyPress(ui::VK_ESCAPE);
    desktop->DoEvents();
    ASSERT_TRUE(frame->LastMenuPoint());
    EXPECT_EQ(*frame->LastMenuPoint(), At(3, 31));
}

// Hovering sets the tip text and the custom cursor at once, but the tip window appears only after
// 600 ms of running. Moving to another button switches the text and hides the window, and leaving
// the buttons clears the hover so no tip appears after the delay.
TEST_F(FrameOnAForm, ACaptionButtonShowsItsTipAfterTheDelayWithoutTakingTheFocus) {
    Build();
    backend->MouseMoveTo(ButtonCentre(kSlotClose));
    desktop->DoEvents();
    EXPECT_EQ(frame->HoveredButton(), kSlotClose);
    EXPECT_EQ(frame->CurrentTooltip(), "关闭");
    EXPECT_EQ(desktop->GetCursor().kind, ui::CursorKind::Custom);
    // Counts visible top-level windows other than the form, which is how a shown tip is detected.
    auto shown_tips = [&] {
        int n = 0;
        for (ui::Hwnd h : desktop->GetTopLevelWindows())
            if (h != form->hwnd() && kes::ui::ByHandle(*desktop).IsVisible(h)) ++n;
        return n;
    };
    EXPECT_EQ(shown_tips(), 0);
    desktop->RunFor(600);
    EXPECT_EQ(shown_tips(), 1);
    // The tip appears without taking activation from the form.
    EXPECT_EQ(desktop->GetActiveWindow(), form->hwnd());
    backend->MouseMoveTo(ButtonCentre(kSlotMin));
    desktop->DoEvents();
    EXPECT_EQ(frame->CurrentTooltip(), "最小化");
    EXPECT_EQ(shown_tips(), 0);
    backend->MouseMoveTo(At(150, 150));
    desktop->RunFor(600);
    EXPECT_EQ(frame->HoveredButton(), kSlotNone);
    EXPECT_EQ(shown_tips(), 0);
}

// The frame puts the label at 51 pixels, 20 below the 31-pixel bar, and changes the client height
// by the same shift. For example, a label at 40 moves to 51, and the client height grows from 200
// to 211.
TEST_F(FrameOnAForm, ControlsAreKeptTwentyPixelsBelowTheBar) {
    struct Case {
        int label_top;
        int shift;
    } cases[] = {{56, -5}, {51, 0}, {40, 11}};
    for (const Case& c : cases) {
        Build({.label_top_px = c.label_top});
        forms::Control* label = form->Find("Label1");
        EXPECT_EQ(forms::twips_to_pixels(label->Top()), c.label_top + c.shift) << c.label_top;
        EXPECT_EQ(kes::ui::ByHandle(*desktop).GetClientRect(form->hwnd()).height, kHeight + c.shift) << c.label_top;
        EXPECT_EQ(frame->ScaleHeight(), kHeight + c.shift);
    }
}

TEST_F(FrameOnAForm, ThemeAndColourChangesRepaintOnlyWhenTheyChangeSomething) {
    Build();
    // A ReSize event is logged each time the frame repaints for a change, so counting ReSize
    // events counts those repaints.
    auto resizes = [&] { return std::count(log.begin(), log.end(), std::string(kReSize.name)); };
    // Setting the theme already in use raises nothing, while switching to theme 0 raises one
    // ReSize and brings in that theme's own colours.
    frame->SetThemeColor(5);
    EXPECT_EQ(resizes(), 0);
    frame->SetThemeColor(0);
    EXPECT_EQ(resizes(), 1);
    EXPECT_EQ(frame->Model().effective(), (ThemeColors{0x9C6113, 0xFEECDD}));
    frame->SetThemeColor(5);
    // Inactive, a new dark colour is taken as it is until the next activation change.
    desktop->SendMessage(form->hwnd(), ui::WM_ACTIVATE, ui::WA_INACTIVE, 0);
    EXPECT_EQ(frame->Model().effective().dark, 0x717171u);
    frame->SetColorFrom(0x202020);
    EXPECT_EQ(frame->Model().effective().dark, 0x202020u);
    desktop->SendMessage(form->hwnd(), ui::WM_ACTIVATE, ui::WA_ACTIVE, 0);
    EXPECT_EQ(frame->Model().effective().dark, 0x202020u);
}

// Style 1's bar is 41 pixels, 10 taller, so the label moves from 51 to 61 and the client grows by
// 10. Style 3 goes back to 31 and undoes both.
TEST_F(FrameOnAForm, ChangingToLookOneMakesRoomForItsTallerBarAndBack) {
    Build({.label_top_px = 51});
    forms::Control* label = form->Find("Label1");
    frame->SetStyle(1);
    EXPECT_EQ(frame->TitleBarHeightPx(), 41);
    EXPECT_EQ(forms::twips_to_pixels(label->Top()), 61);
    EXPECT_EQ(kes::ui::ByHandle(*desktop).GetClientRect(form->hwnd()).height, kHeight + 10);
    frame->SetStyle(3);
    EXPECT_EQ(frame->TitleBarHeightPx(), 31);
    EXPECT_EQ(forms::twips_to_pixels(label->Top()), 51);
    EXPECT_EQ(kes::ui::ByHandle(*desktop).GetClientRect(form->hwnd()).height, kHeight);
}

// The frame's scale must match the grown client area in both directions, not only in height.
TEST_F(FrameOnAForm, TheFrameStillCoversItsFormAfterATallerBarGrowsIt) {
    // Look 1 and a 24-pixel icon make the bar taller; the form grows, and the frame with it.
    struct Case {
        const char* change;
        std::function<void(KzForms&)> apply;
        int growth;
    } cases[] = {
        {"Style 1", [](KzForms& f) { f.SetStyle(1); }, 10},
        {"IconSize 24", [](KzForms& f) { f.SetIconSize(24); }, 8},
    };
    for (const Case& c : cases) {
        Build({.label_top_px = 51});
        c.apply(*frame);
        const gfx::Rect client = kes::ui::ByHandle(*desktop).GetClientRect(form->hwnd());
        EXPECT_EQ(client.height, kHeight + c.growth) << c.change;
        EXPECT_EQ(frame->ScaleWidth(), client.width) << c.change;
        EXPECT_EQ(frame->ScaleHeight(), client.height) << c.change;
    }
}

TEST_F(FrameOnAForm, TheSizingStripsSizeTheFormOnlyWithBorderStyleOne) {
    for (int border : {0, 1}) {
        Build({.border_style = border});
        backend->MouseMoveTo(At(150, 100));  // the first move makes the strips
        desktop->DoEvents();
        const gfx::Rect before = kes::ui::ByHandle(*desktop).GetWindowRect(form->hwnd());
        // The right strip: 3 pixels wide, 4 inside the right edge.
        Press(At(kWidth - 6, 100));
        backend->MouseMoveTo(At(kWidth + 40, 100));
        desktop->DoEvents();
        Release(At(kWidth + 40, 100));
        const gfx::Rect after = kes::ui::ByHandle(*desktop).GetWindowRect(form->hwnd());
        if (border == 1) {
            EXPECT_GT(after.width, before.width + 30);
            EXPECT_EQ(frame->ScaleWidth(), after.width);
            // Never narrower than 130 pixels.
            Press(At(after.width - 6, 100));
            // Dragging the right edge back to x = 10 stops at a window width of 130 pixels.
            backend->MouseMoveTo(At(10, 100));
            desktop->DoEvents();
            Release(At(10, 100));
            EXPECT_EQ(kes::ui::ByHandle(*desktop).GetWindowRect(form->hwnd()).width, 130);
        } else {
            // With BorderStyle 0, the same drag leaves the window exactly as it was.
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(FrameOnAForm, TheBottomStripSizesTheHeightAndItsRightEndTheCorner) {
    struct Case {
        int x;  // where the press lands along the bottom strip
        bool widens;
    };
    // At x = 100, the press is on the plain strip and changes only the height. At kWidth - 10 =
    // 290, it is within the last 15 pixels, from 285 on, so it is the corner and widens the window
    // as well.
    for (const Case c : {Case{100, false}, Case{kWidth - 10, true}}) {
        Build({.border_style = 1});
        backend->MouseMoveTo(At(150, 100));
        desktop->DoEvents();
        const gfx::Rect before = kes::ui::ByHandle(*desktop).GetWindowRect(form->hwnd());
        // The bottom strip: 3 pixels high, 4 inside the bottom edge; its last 15 pixels are the corner.
        Press(At(c.x, before.height - 6));
        backend->MouseMoveTo(At(c.x + 40, before.height + 40));
        desktop->DoEvents();
        Release(At(c.x + 40, before.height + 40));
        const gfx::Rect after = kes::ui::ByHandle(*desktop).GetWindowRect(form->hwnd());
        EXPECT_GT(after.height, before.height + 30) << c.x;
        EXPECT_EQ(frame->ScaleHeight(), after.height) << c.x;
        if (c.widens)
            EXPECT_GT(after.width, before.width + 30) << c.x;
        else
            EXPECT_EQ(after.width, before.width) << c.x;
    }
}

// An icon size of -4 makes the title-bar setup fail. The failure shows one message box naming
// TitleBarHeightSetup, and the bar keeps its 31 pixels. Asking for menu item 99 then returns an
// empty string and raises a second box, showing the frame still reports failures after the first
// one.
TEST_F(FrameOnAForm, AFailureIsReportedUnderTheProcedureAndLeavesTheFrameWorking) {
    Build();
    frame->SetIconSize(-4);
    const auto boxes = services::recorded_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Function: TitleBarHeightSetup"), std::string::npos);
    EXPECT_EQ(frame->TitleBarHeightPx(), 31);
    EXPECT_EQ(frame->GetMenuItemValue(99), "");
    EXPECT_EQ(services::recorded_message_boxes().size(), 2u);
}

}  // namespace
}  // namespace kes::frame
