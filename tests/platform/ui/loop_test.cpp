// Timers on the virtual clock, Run, the nested modal loop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "tests/platform/ui/script_timer.h"

namespace kes::ui::test {
namespace {

TEST_F(DesktopTest, WindowTimersTickAtEveryPeriodOfTheVirtualClock) {
    const Hwnd h = Make(0, {0, 0, 10, 10});
    std::vector<std::int64_t> ticks_a, ticks_b;
    desk->SetWindowProc(h, [&](Hwnd hw, Message m, WParam w, LParam l) -> LResult {
        // The tick's time on the virtual clock is recorded, id 1 into ticks_a and any other id
        // into ticks_b.
        if (m == WM_TIMER) (w == 1 ? ticks_a : ticks_b).push_back(desk->Now());
        return desk->DefWindowProc(hw, m, w, l);
    });
    kes::ui::ByHandle(*desk).SetTimer(h, 1, 10);
    kes::ui::ByHandle(*desk).SetTimer(h, 2, 25);
    desk->RunFor(60);
    // RunFor(60) moves the virtual clock from 0 to 60: period 10 ticks six times, period 25 at 25
    // and 50 only.
    EXPECT_EQ(ticks_a, (std::vector<std::int64_t>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(ticks_b, (std::vector<std::int64_t>{25, 50}));
    EXPECT_EQ(desk->Now(), 60);

    EXPECT_TRUE(kes::ui::ByHandle(*desk).KillTimer(h, 2));
    EXPECT_FALSE(kes::ui::ByHandle(*desk).KillTimer(h, 2)) << "already stopped";
    kes::ui::ByHandle(*desk).SetTimer(h, 1, 30);  // restarting with a new period counts from now
    ticks_a.clear();
    desk->RunFor(65);
    // Restarted at 60 with period 30, timer 1 ticks at 90 and 120; RunFor(65) ends at 125, before
    // 150.
    EXPECT_EQ(ticks_a, (std::vector<std::int64_t>{90, 120}));
    // 999 names no window, so SetTimer refuses it.
    EXPECT_FALSE(kes::ui::ByHandle(*desk).SetTimer(999, 1, 10));
}

TEST_F(DesktopTest, LateTimerTicksOnceNotForEveryMissedPeriod) {
    const Hwnd h = Make(0, {0, 0, 10, 10});
    kes::ui::ByHandle(*desk).SetTimer(h, 7, 10);
    // Moving the clock 95 ms skips nine whole periods of 10, yet DoEvents delivers a single
    // WM_TIMER.
    hb->AdvanceClock(95);  // the loop was busy elsewhere
    desk->DoEvents();
    EXPECT_EQ(Only(WM_TIMER).size(), 1u);
    // The next period counts from the late tick at 95, so ten more ms give exactly one more tick.
    desk->RunFor(10);
    EXPECT_EQ(Only(WM_TIMER).size(), 2u) << "and then on at its period from the late tick";
}

TEST_F(DesktopTest, TimerStoppedFromItsOwnTickAndTimersOfADestroyedWindow) {
    ScriptTimer self_stopping(*desk, 10, nullptr);
    int ticks = 0;
    self_stopping.SetOnTick([&] {
        // The timer stops itself from inside its own tick, at 30.
        if (++ticks == 3) self_stopping.Stop();
    });
    self_stopping.Start();
    const Hwnd h = Make(0, {0, 0, 10, 10});
    kes::ui::ByHandle(*desk).SetTimer(h, 1, 5);
    // Until 12 the window's period-5 timer ticks at 5 and 10, and the script timer has ticked
    // once, at 10.
    desk->RunFor(12);
    kes::ui::ByHandle(*desk).DestroyWindow(h);
    log.clear();
    desk->RunFor(100);
    // Three ticks at 10, 20 and 30, then none over the remaining 100 ms.
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(self_stopping.IsRunning());
    EXPECT_TRUE(Only(WM_TIMER).empty()) << "a destroyed window's timers die with it";
}

TEST_F(DesktopTest, RunEndsWhenTheLastTopLevelWindowIsGone) {
    const Hwnd a = Make(0, {0, 0, 10, 10});
    const Hwnd b = Make(0, {20, 0, 10, 10});
    ScriptTimer closer(*desk, 50, nullptr, b);  // it goes with the last window
    // Each tick closes one window, a first and then b, so the last top-level window goes at 100.
    closer.SetOnTick([&] { desk->SendMessage(desk->IsWindow(a) ? a : b, WM_CLOSE); });
    closer.Start();
    // Run returns 0 when it ends because no top-level window is left.
    EXPECT_EQ(desk->Run(), 0);
    EXPECT_FALSE(desk->IsWindow(a));
    EXPECT_FALSE(desk->IsWindow(b));
    EXPECT_EQ(desk->Now(), 100) << "the loop slept until each timer, on the virtual clock";
}

TEST_F(DesktopTest, RunWithNothingLeftToHappenReturnsInsteadOfHanging) {
    Make(0, {0, 0, 10, 10});
    // With no timer, input or task pending, Run returns -1 at once instead of waiting forever.
    EXPECT_EQ(desk->Run(), -1);
}

TEST_F(DesktopTest, AHeldClockMovesOnlyWhenTheIdleScriptMovesIt) {
    const Hwnd w = Make(0, {0, 0, 50, 50});
    kes::ui::ByHandle(*desk).SetTimer(w, 1, 10);
    // With the clock held, time moves only through AdvanceClock, and the loop calls the idle
    // script where it would otherwise sleep.
    hb->HoldClock(true);
    std::vector<std::int64_t> offered, ticks_seen;
    int calls = 0;
    hb->SetIdleScript([&] {
        offered.push_back(hb->OfferedWait());
        ticks_seen.push_back(static_cast<std::int64_t>(Only(WM_TIMER).size()));
        // Traced: call 0 is offered 10 ms, the timer's due time, and sees no tick; call 1 moves
        // the clock to 25, so the overdue timer ticks once; call 2 sees that tick and returns
        // false, and Run gives up with -1.
        switch (calls++) {
            case 0: return true;  // acted without queueing: the loop comes back, no time has passed
            case 1: hb->AdvanceClock(25); return true;
            default: return false;  // the script has ended
        }
    });
    EXPECT_EQ(desk->Run(), -1);
    EXPECT_EQ(desk->Now(), 25);
    ASSERT_EQ(calls, 3);
    EXPECT_EQ(ticks_seen, (std::vector<std::int64_t>{0, 0, 1})) << "a late timer ticks once when the clock moves";
    EXPECT_EQ(offered.front(), 10) << "the wait the loop would have slept";
}

TEST_F(DesktopTest, AWatchedDescriptorIsHandledEachTimeItCanBeReadUntilUnwatched) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::vector<std::string> got;
    desk->WatchReadable(fds[0], [&] {
        char buf[16];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        got.emplace_back(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        // Unwatching from inside its own handler; after this, late stays unread in the pipe.
        if (got.back() == "stop") desk->UnwatchReadable(fds[0]);
    });
    desk->DoEvents();
    EXPECT_TRUE(got.empty()) << "nothing to read yet";
    for (const char* text : {"one", "two", "stop", "late"}) {
        ASSERT_EQ(write(fds[1], text, std::strlen(text)), static_cast<ssize_t>(std::strlen(text)));
        desk->DoEvents();
    }
    EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "stop"}));
    // The test owns both pipe ends and closes them itself.
    close(fds[0]);
    close(fds[1]);
}

TEST_F(DesktopTest, PostedTasksRunFromTheLoopAfterTheHandlerThatPostedThemInTheirOrder) {
    const Hwnd h = Make(0, {0, 0, 10, 10});
    std::vector<std::string> order;
    desk->SetWindowProc(h, [&](Hwnd hw, Message m, WParam w, LParam l) -> LResult {
        if (m == WM_USER) {
            desk->PostTask([&] {
                order.push_back("first");
                // Posted from a task: the next pass, so a task that posts itself cannot starve the loop.
                desk->PostTask([&] { order.push_back("later"); });
            });
            desk->PostTask([&] { order.push_back("second"); });
            order.push_back("handler");
        }
        return desk->DefWindowProc(hw, m, w, l);
    });
    desk->SendMessage(h, WM_USER);
    // SendMessage ran the handler directly; no task has run before DoEvents.
    EXPECT_EQ(order, (std::vector<std::string>{"handler"}));
    desk->DoEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "first", "second"}));
    // The task posted by first runs only on this second pass.
    desk->DoEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "first", "second", "later"}));
}

TEST_F(DesktopTest, ASimulatedClickIsTheUsersMoveDownAndUpOnThatPoint) {
    const Hwnd other = Make(0, {300, 0, 50, 50});
    const Hwnd top = Make(0, {0, 0, 100, 100});
    const Hwnd child = Make(top, {10, 10, 40, 40});
    // other is made active first so that the click's activation of top can be seen.
    desk->SetActiveWindow(other);
    log.clear();
    // The point (5,6) is in child's own coordinates, as the lParam of each mouse message shows.
    desk->SimulateClick(child, {5, 6});
    std::vector<Message> seen;
    for (const Received& r : log)
        if (r.hwnd == child && (r.msg == WM_MOUSEMOVE || r.msg == WM_LBUTTONDOWN || r.msg == WM_LBUTTONUP)) {
            seen.push_back(r.msg);
            EXPECT_EQ(r.l, MakeLParam(5, 6));
        }
    EXPECT_EQ(seen, (std::vector<Message>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(desk->GetActiveWindow(), top) << "the press activates its window, as a real one does";
    EXPECT_EQ(desk->GetMouseButtons(), 0) << "no button is left held";
}

TEST_F(DesktopTest, QuitEndsRunWithItsCode) {
    const Hwnd h = Make(0, {0, 0, 10, 10});
    desk->SetWindowProc(h, [&](Hwnd hw, Message m, WParam w, LParam l) -> LResult {
        // Quit from inside a posted message's handler ends Run with that code while the window
        // lives on.
        if (m == WM_USER) desk->Quit(3);
        return desk->DefWindowProc(hw, m, w, l);
    });
    desk->PostMessage(h, WM_USER);
    EXPECT_EQ(desk->Run(), 3);
    EXPECT_TRUE(desk->IsWindow(h));
}

// ---- Modal loop ----------------------------------------------------------------

class Modal : public DesktopTest {
protected:
    // The dialog is owned by owner and created hidden, so ShowModal shows it; owner's timer with
    // period 10 lets tests check that the owner keeps ticking while the dialog runs. DoEvents
    // delivers the setup messages before the log is emptied.
    void SetUp() override {
        owner = Make(0, {0, 0, 400, 300});
        owner_button = Make(owner, {10, 10, 50, 20});
        WindowDesc d = Desc({100, 100, 200, 100});
        d.owner = owner;
        d.visible = false;
        dialog = MakeWith(d);
        kes::ui::ByHandle(*desk).SetTimer(owner, 1, 10);
        desk->DoEvents();
        log.clear();
    }
    Hwnd owner, owner_button, dialog;
};

TEST_F(Modal, OwnerTakesNoInputButKeepsItsTimersAndPainting) {
    int step = 0;
    hb->SetIdleScript([&] { return false; });
    // The script ticks at 35 and 70; the second tick hides the dialog, which ends ShowModal at 70.
    ScriptTimer script(*desk, 35, nullptr);
    script.SetOnTick([&] {
        switch (step++) {
            case 0:  // while the dialog is up: press on the owner, ask it to repaint
                // The press at (20,20) lands on owner_button, which lies at 10..60 by 10..30.
                hb->Click({20, 20});
                hb->KeyPress('A');
                kes::ui::ByHandle(*desk).InvalidateRect(owner_button);
                break;
            default: kes::ui::ByHandle(*desk).ShowWindow(dialog, false); break;
        }
    });
    script.Start();
    EXPECT_TRUE(desk->ShowModal(dialog));
    EXPECT_EQ(desk->Now(), 70);
    EXPECT_TRUE(TargetsOf(WM_LBUTTONDOWN).empty()) << "the owner is disabled while the dialog runs";
    EXPECT_EQ(TargetsOf(WM_KEYDOWN), (std::vector<Hwnd>{dialog})) << "keys go to the dialog";
    // Period 10 over 70 ms gives at least six owner ticks.
    EXPECT_GE(Only(WM_TIMER).size(), 6u) << "the owner's timer kept running";
    EXPECT_EQ(TargetsOf(WM_PAINT).size(), 1u + 1u) << "the dialog once, then the owner's button";
    EXPECT_EQ(TargetsOf(WM_PAINT).back(), owner_button);
    EXPECT_TRUE(kes::ui::ByHandle(*desk).IsEnabled(owner)) << "enabled again afterwards";
    EXPECT_EQ(desk->GetActiveWindow(), owner);
    EXPECT_FALSE(desk->IsModal(dialog));
}

TEST_F(Modal, DestroyingTheDialogEndsTheLoopAndQuitEndsEveryLoop) {
    // This timer's callback is given in the constructor instead of through SetOnTick.
    ScriptTimer t(*desk, 20, [&] { kes::ui::ByHandle(*desk).DestroyWindow(dialog); });
    t.Start();
    EXPECT_TRUE(desk->ShowModal(dialog));
    t.Stop();

    WindowDesc d = Desc({100, 100, 200, 100});
    d.owner = owner;
    const Hwnd second = MakeWith(d);
    ScriptTimer q(*desk, 20, [&] { desk->Quit(9); });
    q.Start();
    // Quit(9) ends the modal loop, so ShowModal returns false with second still there, and the
    // quit stays pending for Run, which returns 9.
    EXPECT_FALSE(desk->ShowModal(second)) << "the loop ended without the dialog going";
    EXPECT_EQ(desk->Run(), 9) << "the outer loop sees the quit too";
}

TEST_F(Modal, NestedModalDialogs) {
    WindowDesc d = Desc({150, 150, 100, 50});
    d.owner = dialog;
    d.visible = false;
    const Hwnd inner = MakeWith(d);
    std::vector<std::string> order;
    ScriptTimer open_inner(*desk, 10, nullptr);
    // The first tick stops its own timer and opens the inner dialog from inside the outer modal
    // loop; close_inner, 10 ms later, hides it from within the nested loop.
    open_inner.SetOnTick([&] {
        open_inner.Stop();
        order.push_back("inner opens");
        ScriptTimer close_inner(*desk, 10, [&] {
            EXPECT_FALSE(kes::ui::ByHandle(*desk).IsEnabled(dialog)) << "the outer dialog waits for the inner one";
            kes::ui::ByHandle(*desk).ShowWindow(inner, false);
        });
        close_inner.Start();
        EXPECT_TRUE(desk->ShowModal(inner));
        order.push_back("inner closed");
        EXPECT_TRUE(kes::ui::ByHandle(*desk).IsEnabled(dialog));
        EXPECT_FALSE(kes::ui::ByHandle(*desk).IsEnabled(owner)) << "still under the outer dialog";
        kes::ui::ByHandle(*desk).ShowWindow(dialog, false);
    });
    open_inner.Start();
    EXPECT_TRUE(desk->ShowModal(dialog));
    order.push_back("outer closed");
    // The outer ShowModal returns only after the inner one has returned and the tick has hidden
    // dialog.
    EXPECT_EQ(order, (std::vector<std::string>{"inner opens", "inner closed", "outer closed"}));
    EXPECT_TRUE(kes::ui::ByHandle(*desk).IsEnabled(owner));
}

}  // namespace
}  // namespace kes::ui::test
