// The message dialog on the headless desktop: which buttons a flags value shows and where,
// what each press returns, the result kept between calls, keys, and the owner it sits over.
#include "dialog/for_msgx.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog/show_message.h"
#include "platform/forms/edit_field.h"
#include "platform/forms/label.h"
#include "platform/services/headless.h"
#include "platform/ui/by_handle.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless_backend.h"
#include "tests/platform/ui/script_timer.h"
#include "widgets/button/kzbutton.h"
#include "widgets/frame/kzforms.h"

namespace kes::dialog {
namespace {

// ---- the rules, as tables ------------------------------------------------------------------

TEST(MessageFlags, TheStylePartIsDroppedFromTheButtonsCode) {
    // From the table: flags of 16 to 79 lose their multiple of 16 (36 gives 4, 79 gives 15).
    // Negatives and 80 or more pass unchanged.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 0},  {4, 4},   {16, 0},  {17, 1},  {36, 4},  {48, 0},  {63, 15},   {64, 0},
        {68, 4}, {79, 15}, {15, 15}, {80, 80}, {96, 96}, {-1, -1}, {-16, -16},
    };
    for (const auto& [flags, code] : cases) EXPECT_EQ(ButtonsCode(flags), code) << "flags " << flags;
}

TEST(MessageResults, ByCaptionExactlyAndCaseSensitively) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"OK", 1}, {"Cancel", 2}, {"Ignore", 3}, {"Yes", 4}, {"No", 5}, {"ok", 0}, {"OK ", 0}, {"", 0},
    };
    // Only these exact captions map to results. Any other caption, including a lowercase, padded
    // or empty one, gives 0.
    for (const auto& [caption, result] : cases) EXPECT_EQ(ResultOf(caption), result) << caption;
}

// ---- the dialog on a desktop ---------------------------------------------------------------

class DialogTest : public ::testing::Test {
protected:
    // The desktop takes ownership of the backend, and backend_ keeps a raw pointer for driving
    // input. The owner form carries an edit field so focus can be checked after the dialog closes.
    DialogTest() : backend_(new ui::HeadlessBackend()), desktop_(std::unique_ptr<ui::Backend>(backend_)) {
        services::set_headless(true);
        forms::FormDesign d;
        d.name = "ForMain";
        d.client_width = 9000;
        d.client_height = 6000;
        forms::ControlDesign field;
        field.kind = "EditField";
        field.name = "Field";
        field.rect = {240, 240, 2400, 315};
        d.controls.push_back(field);
        owner_ = std::make_unique<forms::Form>(desktop_, d);
        EXPECT_TRUE(owner_->Load(factory_));
        owner_->Show();
        desktop_.DoEvents();
    }
    // Frees the dialog before the form it sits over, while the desktop still exists.
    ~DialogTest() override {
        dialog_.reset();
        owner_.reset();
    }

    // Runs `steps` one after another, 50 ms apart, while the dialog is up.
    std::int32_t Show(std::int32_t flags, std::vector<std::function<void(forms::Form&)>> steps,
                      std::string text = "text") {
        // Shared by the timer ticks, so each tick runs the next step once.
        std::size_t next = 0;
        // The timer ticks every 50 ms on the owner's window, so it keeps firing inside the
        // dialog's modal loop.
        ui::test::ScriptTimer script(desktop_, 50, nullptr, owner_->hwnd());
        script.SetOnTick([&] {
            forms::Form* f = dialog_->LoadedForm();
            // A tick does nothing until the dialog has loaded its form, and nothing once the steps
            // run out.
            if (next < steps.size() && f) steps[next++](*f);
        });
        script.Start();
        // Blocks in the dialog's modal loop until a step closes it, then returns its result.
        return dialog_->dwMessageBox(text, flags, "提示", owner_->hwnd());
    }
    // The three buttons are one indexed set named cmdButton. The pointer is not checked, so i must
    // name an existing button.
    button::KzButton& ButtonOf(forms::Form& f, int i) { return *f.FindAs<button::KzButton>("cmdButton", i); }
    std::function<void(forms::Form&)> ClickButton(int i) {
        return [this, i](forms::Form& f) {
            // Clicks the button's centre, turning client coordinates into screen ones.
            const gfx::Size s = ButtonOf(f, i).ClientSize();
            backend_->Click(
                kes::ui::ByHandle(desktop_).ClientToScreen(ButtonOf(f, i).hwnd(), {s.width / 2, s.height / 2}));
        };
    }
    // A click on the frame's close button.
    std::function<void(forms::Form&)> CloseButton() {
        return [this](forms::Form& f) {
            const auto& kz = *f.FindAs<frame::KzForms>("kzForms1");
            const frame::ButtonSlotPlace& b = kz.Buttons()[frame::kSlotClose];
            // Aims 9 pixels inside the close slot's top-left corner and moves the pointer there
            // before clicking.
            const gfx::Point p = kes::ui::ByHandle(desktop_).ClientToScreen(kz.hwnd(), {b.left + 9, b.top + 9});
            backend_->MouseMoveTo(p);
            backend_->Click(p);
        };
    }
    std::function<void(forms::Form&)> Key(ui::KeyCode key, ui::ShiftState shift = 0) {
        return [this, key, shift](forms::Form&) { backend_->KeyPress(key, shift); };
    }

    ui::HeadlessBackend* backend_;  // owned by the desktop
    ui::Desktop desktop_;
    forms::ControlFactory factory_ = forms::ControlFactory::WithBuiltins();
    std::unique_ptr<forms::Form> owner_;
    // A single dialog serves every Show of a test, so the result kept from one call reaches the
    // next.
    std::unique_ptr<ForMsgx> dialog_ = std::make_unique<ForMsgx>(desktop_);
};

TEST_F(DialogTest, FlagsShowTheirButtonsCentredInARow) {
    struct Case {
        std::int32_t flags;
        std::vector<std::string> captions;
        std::vector<double> lefts;
    };
    // Two buttons sit 1125 apart about the same centre as the single one. Flags of 5, -1 and 80
    // show no button.
    const Case cases[] = {
        {0, {"OK"}, {2032.5}},
        {16, {"OK"}, {2032.5}},  // the single-copy notice
        {1, {"OK", "Cancel"}, {1472.5, 2597.5}},
        {2, {"OK", "Ignore"}, {1472.5, 2597.5}},
        {3, {"Yes", "No"}, {1472.5, 2597.5}},
        {4, {"Yes", "No", "Cancel"}, {910, 2035, 3155}},
        {68, {"Yes", "No", "Cancel"}, {910, 2035, 3155}},
        {0, {"OK"}, {2032.5}},  // after three buttons, only its own
        {5, {}, {}},
        {-1, {}, {}},
        {80, {}, {}},
    };
    for (const Case& c : cases) {
        // Prepare builds the form without showing it, so the layout can be read directly.
        forms::Form* prepared = dialog_->Prepare("text", c.flags, "title", owner_->hwnd());
        ASSERT_NE(prepared, nullptr);
        forms::Form& f = *prepared;
        std::vector<std::string> shown;
        std::vector<double> lefts;
        for (int i = 0; i < 3; ++i) {
            button::KzButton& b = ButtonOf(f, i);
            if (!b.Visible()) continue;
            shown.push_back(b.Caption());
            lefts.push_back(b.Left());
            EXPECT_EQ(b.Top(), 1680) << "flags " << c.flags;
        }
        EXPECT_EQ(shown, c.captions) << "flags " << c.flags;
        EXPECT_EQ(lefts, c.lefts) << "flags " << c.flags;
        EXPECT_EQ(f.Caption(), "title");
        // Unloading after each case lets the next one prove it does not keep buttons from the
        // last.
        dialog_->Unload();
    }
}

TEST_F(DialogTest, APressReturnsItsResultAndClosesTheDialog) {
    struct Case {
        std::int32_t flags;
        int button;
        std::int32_t result;
    };
    const Case cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 1, 3}, {3, 0, 4}, {3, 1, 5}, {4, 2, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(Show(c.flags, {ClickButton(c.button)}), c.result) << "flags " << c.flags << " button " << c.button;
        EXPECT_EQ(dialog_->LoadedForm(), nullptr) << "unloaded at the end of the call";
        // Once the dialog unloads, only the owner is left as a top-level window.
        EXPECT_EQ(desktop_.GetTopLevelWindows().size(), 1u);
    }
}

TEST_F(DialogTest, ClosedThroughItsFrameItReturnsTheResultKeptFromTheLastPress) {
    auto alt_f4 = Key(ui::VK_F4, ui::kAltMask);
    // With no press yet, closing through the frame returns the kept value of 0.
    EXPECT_EQ(Show(0, {alt_f4}), 0) << "no press yet";
    EXPECT_EQ(Show(3, {ClickButton(1)}), 5);
    // Flags of 99 show no buttons, so the kept 5 from the previous No comes back.
    EXPECT_EQ(Show(99, {alt_f4}), 5) << "no button at all: only the frame closes it";
    EXPECT_EQ(Show(-1, {CloseButton()}), 5);
    EXPECT_EQ(Show(2, {ClickButton(1)}), 3);
    EXPECT_EQ(Show(0, {CloseButton()}), 3);
}

TEST_F(DialogTest, TheFirstButtonHasTheFocusAndTabMovesAlongTheRow) {
    // Focus starts on the first button. Tab moves to No, and Shift+Tab from Yes wraps to Cancel.
    EXPECT_EQ(Show(4, {Key(ui::VK_RETURN)}), 4) << "Enter presses Yes";
    EXPECT_EQ(Show(4, {Key(ui::VK_TAB), Key(ui::VK_SPACE)}), 5) << "Tab, then Space presses No";
    EXPECT_EQ(Show(4, {Key(ui::VK_TAB, ui::kShiftMask), Key(ui::VK_RETURN)}), 2) << "Shift+Tab wraps to Cancel";
}

TEST_F(DialogTest, TheOwnerWaitsAndGetsItsFocusBack) {
    auto& field = *owner_->FindAs<forms::EditField>("Field");
    field.SetFocus();
    desktop_.DoEvents();
    ASSERT_TRUE(field.HasFocus());
    bool owner_enabled_meanwhile = true;
    gfx::Rect box, over;
    EXPECT_EQ(
        Show(0, {[&](forms::Form& f) {
                     // Sampled while the dialog is up: the owner must be disabled.
                     owner_enabled_meanwhile = kes::ui::ByHandle(desktop_).IsEnabled(owner_->hwnd());
                     box = f.Bounds();
                     over = owner_->Bounds();
                     backend_->Click(kes::ui::ByHandle(desktop_).ClientToScreen(field.hwnd(), {5, 5}));  // ignored
                     backend_->Type("x");  // goes to the dialog's button, not the field
                 },
                 ClickButton(0)}),
        1);
    // Lets the owner take back its focus before the checks.
    desktop_.DoEvents();
    EXPECT_FALSE(owner_enabled_meanwhile);
    EXPECT_EQ(field.Text(), "");
    EXPECT_TRUE(field.HasFocus()) << "the field that had the focus has it again";
    // The dialog's centre must lie within one pixel of the owner's.
    EXPECT_LE(std::abs((box.x + box.width / 2) - (over.x + over.width / 2)), 1) << "centred on the owner";
    EXPECT_LE(std::abs((box.y + box.height / 2) - (over.y + over.height / 2)), 1);
}

TEST_F(DialogTest, TextBeyondTheLabelIsCutAtItsBottom) {
    std::string text = "第一行\n第二行\n第三行";
    for (int i = 0; i < 12; ++i) text += "\n更多的一行";
    forms::Form* prepared = dialog_->Prepare(text, 0, "关于软件", owner_->hwnd());
    ASSERT_NE(prepared, nullptr);
    forms::Form& f = *prepared;
    f.Show();
    desktop_.DoEvents();
    auto& label = *f.FindAs<forms::Label>("lbText");
    const gfx::Rect lr = label.Bounds();
    const gfx::Surface& picture = f.Picture();
    // The background colour is taken from just below the label's bottom-right corner, where no
    // text is drawn.
    const std::uint32_t back = picture.pixel(lr.x + lr.width - 1, lr.bottom() + 1).bgr();
    int inked_inside = 0;
    for (int y = lr.y; y < lr.bottom(); ++y)
        for (int x = lr.x; x < lr.right(); ++x) inked_inside += picture.pixel(x, y).bgr() != back;
    EXPECT_GT(inked_inside, 0) << "the first lines are shown";
    // Between the label's bottom and the buttons' row nothing of the text is drawn.
    for (int y = lr.bottom(); y < 1680 / 15; ++y)
        for (int x = lr.x; x < lr.right(); ++x)
            ASSERT_EQ(picture.pixel(x, y).bgr(), back) << "text below the label at " << x << "," << y;
    EXPECT_EQ(f.ClientSize(), (gfx::Size{338, 148})) << "the dialog never grows";
    dialog_->Unload();
}

// The way the program uses it: a button of the main window shows a message from its Click; the
// dialog is answered (its OK hides it from its own Click) and unloaded, then the handler
// unloads the main window too, as the exit command does. Nothing may be touched after it is
// freed, and the loop ends with the last window.
TEST(ShowMessageFromAClick, AnsweredEveryWayThenTheOwnerUnloads) {
    struct Case {
        const char* how;
        std::function<void(ui::HeadlessBackend&, ui::Desktop&)> answer;
        std::int32_t result;
    };
    auto ok_button = [](ui::Desktop& d) {
        for (ui::Hwnd t : d.GetTopLevelWindows())
            if (kes::ui::ByHandle(d).GetWindowText(t) == "提示")
                for (ui::Hwnd c : d.GetChildren(t))
                    if (kes::ui::ByHandle(d).IsVisible(c) && kes::ui::ByHandle(d).GetWindowRect(c).y == 1680 / 15)
                        return c;
        return ui::Hwnd{0};
    };
    const Case cases[] = {
        {"a click on OK",
         [&](ui::HeadlessBackend& b, ui::Desktop& d) {
             const ui::Hwnd ok = ok_button(d);
             b.Click(kes::ui::ByHandle(d).ClientToScreen(ok, {10, 10}));
         },
         1},
        {"Enter", [](ui::HeadlessBackend& b, ui::Desktop&) { b.KeyPress(ui::VK_RETURN); }, 1},
        {"Space", [](ui::HeadlessBackend& b, ui::Desktop&) { b.KeyPress(ui::VK_SPACE); }, 1},
        {"Alt+F4", [](ui::HeadlessBackend& b, ui::Desktop&) { b.KeyPress(ui::VK_F4, ui::kAltMask); }, 0},
    };
    for (const Case& c : cases) {
        auto* backend = new ui::HeadlessBackend();
        ui::Desktop desktop{std::unique_ptr<ui::Backend>(backend)};
        forms::ControlFactory factory = forms::ControlFactory::WithBuiltins();
        // The main form's design uses the kzbutton kind, so it is registered on this factory.
        button::RegisterKzButton(factory);
        forms::FormDesign d;
        d.name = "ForMain";
        d.client_width = 6000;
        d.client_height = 3000;
        forms::ControlDesign exit;
        exit.kind = "kzbutton";
        exit.name = "ComExit";
        exit.rect = {240, 240, 1200, 375};
        d.controls.push_back(exit);
        forms::Form main(desktop, d);
        // -1 stays if the Click handler never ran.
        std::int32_t result = -1;
        main.On("ComExit", forms::kClick, [&] {
            result = ShowMessage("是否退出?", 0, "提示", main.hwnd());
            main.Unload();
        });
        ASSERT_TRUE(main.Load(factory));
        main.Show();
        desktop.DoEvents();
        int step = 0;
        ui::test::ScriptTimer script(desktop, 50, nullptr, main.hwnd());
        script.SetOnTick([&] {
            // The first tick clicks ComExit, whose handler blocks inside ShowMessage. On the
            // second tick step++ sees 1, step becomes 2, and the answer is sent.
            if (step++ == 0) {
                const gfx::Size s = main.Find("ComExit")->ClientSize();
                backend->Click(kes::ui::ByHandle(desktop).ClientToScreen(main.Find("ComExit")->hwnd(),
                                                                         {s.width / 2, s.height / 2}));
            } else if (step == 2) {
                c.answer(*backend, desktop);
            }
        });
        script.Start();
        // Run returns 0 once the handler's Unload removes the last window.
        EXPECT_EQ(desktop.Run(), 0) << c.how;
        EXPECT_EQ(result, c.result) << c.how;
        EXPECT_TRUE(desktop.GetTopLevelWindows().empty()) << c.how;
    }
}

// A message shown while another is up (from a timer running in the first one's modal loop) has
// a dialog of its own: both show, and answering the later one leaves the first one as it was.
TEST(ShowMessageCall, AMessageDuringAnotherHasADialogOfItsOwn) {
    auto* backend = new ui::HeadlessBackend();
    ui::Desktop desktop{std::unique_ptr<ui::Backend>(backend)};
    std::int32_t inner = -1;
    auto visible = [&desktop] {
        std::vector<std::string> captions;
        for (ui::Hwnd t : desktop.GetTopLevelWindows())
            if (kes::ui::ByHandle(desktop).IsVisible(t))
                captions.push_back(kes::ui::ByHandle(desktop).GetWindowText(t));
        return captions;
    };
    std::vector<std::string> shown;
    int step = 0;
    ui::test::ScriptTimer script(desktop, 50, nullptr);
    script.SetOnTick([&] {
        // step advances before the case runs, so the tick firing inside the inner dialog's loop,
        // while case 0 is still blocked, sees 1.
        switch (step++) {
            case 0: inner = ShowMessage("内层", 0, "内层标题"); break;
            case 1:
                // Taken while both dialogs are up, the outer one listed first.
                shown = visible();
                backend->KeyPress(ui::VK_RETURN);
                break;
            case 2:
                // The timer stops before the last key, so no tick runs after the outer dialog
                // closes.
                script.Stop();
                backend->KeyPress(ui::VK_RETURN);
                break;
            default: break;
        }
    });
    script.Start();
    // Flags of 3 give Yes and No; the Enter on the last tick presses Yes, the focused first
    // button.
    const std::int32_t outer = ShowMessage("外层", 3, "外层标题");
    EXPECT_EQ(shown, (std::vector<std::string>{"外层标题", "内层标题"}));
    EXPECT_EQ(inner, kResultOK);
    EXPECT_EQ(outer, kResultYes) << "the first dialog kept its own buttons";
    EXPECT_TRUE(visible().empty());
}

TEST(ShowMessageCall, NeedsADesktopAndUsesTheCurrentOne) {
    // With no desktop in existence the call shows nothing and returns 0.
    EXPECT_EQ(ShowMessage("no desktop", 0, "提示"), 0);
    auto* backend = new ui::HeadlessBackend();
    ui::Desktop desktop{std::unique_ptr<ui::Backend>(backend)};
    // Nothing scripted: the loop stalls and the call returns what it keeps.
    EXPECT_EQ(ShowMessage("软件已在运行...", 16, "提示"), 0);
    EXPECT_TRUE(desktop.GetTopLevelWindows().empty()) << "the dialog was unloaded";
}

}  // namespace
}  // namespace kes::dialog
