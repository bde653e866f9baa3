// Mouse routing: capture, leave notifications, double clicks, the wheel, pointer shapes.
#include <gtest/gtest.h>

#include "fixture.h"

namespace kes::ui::test {
namespace {

// Fixture tree: top at screen (100,100) sized 300x200, button at top-client (10,10) sized 80x30
// (screen 110..189 by 110..139), and inner over button's right 20 pixels (screen 170..189).
// Button's client point is screen minus (110,110).
class Mouse : public DesktopTest {
protected:
    void SetUp() override {
        top = Make(0, {100, 100, 300, 200});
        button = Make(top, {10, 10, 80, 30});
        inner = Make(button, {60, 0, 20, 30});
        // Pumps what creation queued, then empties the log, so every test counts from nothing.
        desk->DoEvents();
        log.clear();
    }
    // Pumps right after the move, so that move's messages are logged before the next step checks
    // them.
    void Go(gfx::Point screen) {
        hb->MouseMoveTo(screen);
        desk->DoEvents();
    }
    Hwnd top, button, inner;
    // Used by OneLeaveNotificationPerExit's procedure: true while a leave request granted by
    // TrackMouseLeave is outstanding.
    bool waiting = false;
};

TEST_F(Mouse, CaptureKeepsMessagesComingOutsideTheWindow) {
    Go({120, 120});
    kes::ui::ByHandle(*desk).SetCapture(button);
    Go({50, 60});  // far outside, even outside the top-level window
    hb->MouseUp(kLeftButton);
    desk->DoEvents();
    const auto moves = Only(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].hwnd, button);
    // (50,60) minus button's client origin (110,110) gives (-60,-50).
    EXPECT_EQ(XFromLParam(moves[1].l), -60) << "client coordinates go negative outside";
    EXPECT_EQ(YFromLParam(moves[1].l), -50);
    EXPECT_EQ(TargetsOf(WM_LBUTTONUP), (std::vector<Hwnd>{button}));

    // The log is not cleared first, so the check counts every WM_CAPTURECHANGED since setup;
    // exactly one, to button, is expected.
    const Hwnd other = Make(top, {200, 10, 50, 50});
    kes::ui::ByHandle(*desk).SetCapture(other);
    EXPECT_EQ(TargetsOf(WM_CAPTURECHANGED), (std::vector<Hwnd>{button})) << "the loser is told";
    kes::ui::ByHandle(*desk).ReleaseCapture();
    log.clear();
    // (150,250) is inside top but below button, so with capture released the move belongs to top.
    Go({150, 250});
    EXPECT_EQ(TargetsOf(WM_MOUSEMOVE), (std::vector<Hwnd>{top})) << "after release the window under the pointer";
}

TEST_F(Mouse, OneLeaveNotificationPerExit) {
    // As the widgets do: ask for a leave on the first move after entering.
    const WindowProc old = desk->SetWindowProc(button, nullptr);
    desk->SetWindowProc(button, [this, old](Hwnd h, Message m, WParam w, LParam l) -> LResult {
        // Requests a leave only when none is outstanding; waiting holds TrackMouseLeave's result,
        // so a refused request is tried again on the next move.
        if (m == WM_MOUSEMOVE && !waiting) waiting = desk->TrackMouseLeave(h);
        if (m == WM_MOUSELEAVE) waiting = false;
        return Desktop::CallWindowProc(old, h, m, w, l);
    });
    // The loop never clears the log, so each step gives the running total of WM_MOUSELEAVE
    // messages.
    struct Step {
        gfx::Point to;
        std::size_t leaves_so_far;
    };
    const Step steps[] = {
        {{115, 115}, 0}, {{120, 118}, 0}, {{125, 120}, 0},  // moving about inside: no leave
        {{250, 250}, 1},                                    // out: one leave
        {{260, 250}, 1}, {{270, 250}, 1},                   // further out: no more
        {{115, 115}, 1},                                    // back in: asks again
        {{175, 115}, 2},                                    // onto its child: that is leaving too
        {{50, 50}, 2},                                      // from the child off the top-level window
    };
    for (const Step& s : steps) {
        Go(s.to);
        EXPECT_EQ(TargetsOf(WM_MOUSELEAVE).size(), s.leaves_so_far) << s.to.x << "," << s.to.y;
    }
    // Both leaves are button's. Inner never asks for one, so moving from inner off the top-level
    // window adds none.
    EXPECT_EQ(TargetsOf(WM_MOUSELEAVE), (std::vector<Hwnd>{button, button}));
}

// ---- The press: from a button going down until every button is up ------------------------

TEST_F(Mouse, APressGoesOnToTheWindowPressedWhereverThePointerGoes) {
    Go({115, 115});
    hb->MouseDown(kLeftButton);
    desk->DoEvents();
    struct Step {
        const char* what;
        gfx::Point to;
        Message expect;
        Hwnd target;
        gfx::Point client;
    };
    // Each client point is screen minus (110,110): (250,250) gives (140,140), (50,50) gives
    // (-60,-60), and (175,115) gives (65,5) for button, though inner lies there.
    const Step steps[] = {
        {"over its parent", {250, 250}, WM_MOUSEMOVE, button, {140, 140}},
        {"off the top-level window", {50, 50}, WM_MOUSEMOVE, button, {-60, -60}},
        {"onto its child", {175, 115}, WM_MOUSEMOVE, button, {65, 5}},
    };
    for (const Step& st : steps) {
        log.clear();
        Go(st.to);
        const auto got = Only(st.expect);
        ASSERT_EQ(got.size(), 1u) << st.what;
        EXPECT_EQ(got[0].hwnd, st.target) << st.what;
        EXPECT_EQ(XFromLParam(got[0].l), st.client.x) << st.what;
        EXPECT_EQ(YFromLParam(got[0].l), st.client.y) << st.what;
    }
    log.clear();
    Go({250, 250});
    // A whole right click over top while left is still held. Its down must go to button as well.
    hb->Click({250, 250}, kRightButton);  // a second button while the first is held
    hb->MouseUp(kLeftButton);
    desk->DoEvents();
    EXPECT_EQ(TargetsOf(WM_RBUTTONDOWN), (std::vector<Hwnd>{button}));
    EXPECT_EQ(TargetsOf(WM_LBUTTONUP), (std::vector<Hwnd>{button})) << "the release outside is the pressed one's";
    EXPECT_EQ(desk->GetCapture(), 0u) << "no capture was taken for it";
    log.clear();
    Go({260, 250});
    EXPECT_EQ(TargetsOf(WM_MOUSEMOVE), (std::vector<Hwnd>{top})) << "once every button is up, the window under it";
}

TEST_F(Mouse, AWindowThatAppearsDuringAPressDoesNotTakeItsRelease) {
    // In both cases the press opens a window the size and place of top. gets_the_rest lists who
    // should receive the later move and the release.
    struct Case {
        const char* what;
        bool modal;  // the press opens a dialog that disables the pressed window's own
        std::vector<Hwnd> gets_the_rest;
    };
    // Disabled mid-press, the pressed window loses the press: the rest goes to nobody.
    for (const Case& c : {Case{"a window over the pointer", false, {button}}, Case{"a modal dialog", true, {}}}) {
        Hwnd opened = 0;
        const WindowProc old = desk->GetWindowProc(button);
        desk->SetWindowProc(button, [&, old](Hwnd h, Message m, WParam w, LParam l) -> LResult {
            if (m == WM_LBUTTONDOWN && !opened) {
                WindowDesc d = Desc({100, 100, 300, 200});
                d.owner = c.modal ? top : 0;
                opened = MakeWith(d);
                // In the modal case top is disabled, and the expectation is that no window,
                // neither button nor the dialog, gets the move or the release.
                if (c.modal) kes::ui::ByHandle(*desk).EnableWindow(top, false);
            }
            return Desktop::CallWindowProc(old, h, m, w, l);
        });
        hb->AdvanceClock(1000);  // not a double click of the case before
        Go({115, 115});
        hb->MouseDown(kLeftButton);
        desk->DoEvents();
        ASSERT_NE(opened, 0u) << c.what;
        log.clear();
        Go({120, 120});
        hb->MouseUp(kLeftButton);
        desk->DoEvents();
        EXPECT_EQ(TargetsOf(WM_MOUSEMOVE), c.gets_the_rest) << c.what;
        EXPECT_EQ(TargetsOf(WM_LBUTTONUP), c.gets_the_rest) << c.what;
        // Restores the procedure, removes the opened window, re-enables top and pumps, so the next
        // case starts from the same tree.
        desk->SetWindowProc(button, old);
        kes::ui::ByHandle(*desk).DestroyWindow(opened);
        kes::ui::ByHandle(*desk).EnableWindow(top, true);
        desk->DoEvents();
    }
}

TEST_F(Mouse, LeaveWhenTheWindowGoesAwayUnderAStillPointer) {
    Go({115, 115});
    ASSERT_TRUE(desk->TrackMouseLeave(button));
    kes::ui::ByHandle(*desk).ShowWindow(button, false);
    desk->DoEvents();
    EXPECT_EQ(TargetsOf(WM_MOUSELEAVE), (std::vector<Hwnd>{button}));
    EXPECT_FALSE(desk->TrackMouseLeave(999)) << "no such window";
}

TEST_F(Mouse, LeaveHandlerMayDestroyTheWindowThePointerMovesOnto) {
    const Hwnd popup = Make(top, {150, 10, 40, 40});
    // On its leave, button destroys popup, the very window the press below lands on.
    desk->SetWindowProc(button, [this, popup](Hwnd h, Message m, WParam w, LParam l) -> LResult {
        if (m == WM_MOUSELEAVE) kes::ui::ByHandle(*desk).DestroyWindow(popup);
        return desk->DefWindowProc(h, m, w, l);
    });
    Go({115, 115});
    desk->TrackMouseLeave(button);
    // A press that is the first news of the pointer being over the popup.
    BackendEvent press;
    // Pushed to the backend with no move before it, so the press itself tells the desktop the
    // pointer left button for (260,120), inside popup at screen 250..289 by 110..149.
    press.kind = EventKind::MouseDown;
    press.screen_pos = {260, 120};
    press.button = press.buttons = kLeftButton;
    hb->Push(press);
    desk->DoEvents();
    EXPECT_FALSE(desk->IsWindow(popup));
    EXPECT_EQ(TargetsOf(WM_LBUTTONDOWN), (std::vector<Hwnd>{top})) << "the press goes to what is there now";
}

TEST_F(Mouse, DoubleClicksByTimeAndPlace) {
    struct Case {
        const char* what;
        std::int64_t delay_ms;
        gfx::Point second;
        Message expected;
    };
    // The cases set the rule. The second press must come within 500 ms inclusive (501 fails). It
    // must be within 2 pixels on each axis of the first: (122,118) pairs, (123,120) does not. It
    // must land on the same window: (200,200) is over top, not button.
    const Case cases[] = {
        {"quick and still", 100, {120, 120}, WM_LBUTTONDBLCLK}, {"at the limit", 500, {120, 120}, WM_LBUTTONDBLCLK},
        {"too slow", 501, {120, 120}, WM_LBUTTONDOWN},          {"within the slop", 100, {122, 118}, WM_LBUTTONDBLCLK},
        {"moved too far", 100, {123, 120}, WM_LBUTTONDOWN},     {"on another window", 100, {200, 200}, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        hb->AdvanceClock(10000);  // forget any earlier click
        hb->Click({120, 120});
        desk->DoEvents();
        hb->AdvanceClock(c.delay_ms);
        log.clear();
        hb->Click(c.second);
        desk->DoEvents();
        ASSERT_FALSE(Only(c.expected).empty()) << c.what;
        // Also checks that the other kind is absent, so a case cannot pass by producing both a
        // down and a double click.
        EXPECT_EQ(Only(c.expected == WM_LBUTTONDOWN ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN).size(), 0u) << c.what;
    }
}

TEST_F(Mouse, ThirdClickStartsAgainAndWindowsMayRefuseDoubleClicks) {
    // No clock advance: the four presses must give down, double click, down, double click, so a
    // third press starts a new pair.
    for (int i = 0; i < 4; ++i) hb->Click({120, 120});
    desk->DoEvents();
    EXPECT_EQ(Only(WM_LBUTTONDOWN).size(), 2u);
    EXPECT_EQ(Only(WM_LBUTTONDBLCLK).size(), 2u);

    // A press of another button between two left presses breaks the pair.
    hb->AdvanceClock(10000);
    log.clear();
    hb->Click({120, 120});
    hb->Click({120, 120}, kRightButton);
    hb->Click({120, 120});
    desk->DoEvents();
    EXPECT_EQ(Only(WM_LBUTTONDOWN).size(), 2u);
    EXPECT_TRUE(Only(WM_LBUTTONDBLCLK).empty());

    // plain is at top-client (100,100), screen 200..249, and refuses double clicks, so two quick
    // presses at (210,210) both arrive as WM_LBUTTONDOWN.
    WindowDesc d = Desc({100, 100, 50, 50}, top);
    d.double_clicks = false;
    const Hwnd plain = MakeWith(d);
    log.clear();
    hb->Click({210, 210});
    hb->Click({210, 210});
    desk->DoEvents();
    EXPECT_EQ(TargetsOf(WM_LBUTTONDOWN), (std::vector<Hwnd>{plain, plain}));
}

TEST_F(Mouse, ButtonMessagesCarryKeysAndClientPosition) {
    // Queued without pumping; the one DoEvents below delivers them in order. (125,130) is button
    // client (15,20), the lParam checked below.
    hb->MouseMoveTo({125, 130});
    hb->KeyDown(VK_SHIFT, kShiftMask);
    hb->MouseDown(kLeftButton);
    hb->MouseMoveTo({126, 131});
    hb->MouseUp(kLeftButton);
    desk->DoEvents();
    const auto down = Only(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].w, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(down[0].l, MakeLParam(15, 20));
    EXPECT_EQ(Only(WM_MOUSEMOVE).back().w, MK_LBUTTON | MK_SHIFT) << "held while moving";
    EXPECT_EQ(Only(WM_LBUTTONUP)[0].w, MK_SHIFT) << "released: no longer held";
}

TEST_F(Mouse, WheelCarriesSignedDeltaAndClimbsToAParentThatWantsIt) {
    Go({115, 115});
    hb->Wheel(-WHEEL_DELTA);
    hb->Wheel(2 * WHEEL_DELTA);
    desk->DoEvents();
    const auto wheels = Only(WM_MOUSEWHEEL);
    // button's default handling hands each one to top.
    ASSERT_EQ(wheels.size(), 4u);
    // Entries run button, top for each event, so index 2 is the second event as button got it:
    // -WHEEL_DELTA reads -120 and 2 * WHEEL_DELTA reads 240.
    EXPECT_EQ(wheels[0].hwnd, button);
    EXPECT_EQ(wheels[1].hwnd, top);
    EXPECT_EQ(WheelDeltaFromWParam(wheels[0].w), -120);
    EXPECT_EQ(WheelDeltaFromWParam(wheels[2].w), 240);
    EXPECT_EQ(XFromLParam(wheels[0].l), 115) << "wheel positions are screen positions";
    EXPECT_EQ(YFromLParam(wheels[0].l), 115);
}

TEST_F(Mouse, PointerShapeFollowsTheWindowUnlessAParentDecides) {
    kes::ui::ByHandle(*desk).SetWindowCursor(button, Cursor::Stock(CursorKind::Hand));
    Go({115, 115});
    EXPECT_EQ(hb->PointerShape().kind, CursorKind::Hand);
    Go({250, 250});
    EXPECT_EQ(hb->PointerShape().kind, CursorKind::Arrow);
    // top now answers WM_SETCURSOR itself and returns 1. The expectation is that this overrides
    // button's own cursor even with the pointer over button.
    desk->SetWindowProc(top, [&](Hwnd h, Message m, WParam w, LParam l) -> LResult {
        if (m == WM_SETCURSOR) {
            desk->SetCursor(Cursor::Stock(CursorKind::SizeAll));
            return 1;
        }
        return desk->DefWindowProc(h, m, w, l);
    });
    Go({115, 115});
    EXPECT_EQ(hb->PointerShape().kind, CursorKind::SizeAll);
}

TEST_F(Mouse, APressAMenuTookEndsWithItsReleaseAndTheNextClickArrives) {
    // As the system menu does: the press opens a modal window that takes the capture, so the
    // pressed window loses the press and the capture gets the release.
    Hwnd menu = 0;
    const WindowProc old = desk->GetWindowProc(button);
    desk->SetWindowProc(button, [&, old](Hwnd h, Message m, WParam w, LParam l) -> LResult {
        // Done once. Before default handling, the menu is owned by top, top is disabled and the
        // menu takes the capture.
        if (m == WM_LBUTTONDOWN && !menu) {
            WindowDesc d = Desc({300, 100, 80, 80});
            d.owner = top;
            menu = MakeWith(d);
            kes::ui::ByHandle(*desk).EnableWindow(top, false);
            kes::ui::ByHandle(*desk).SetCapture(menu);
        }
        return Desktop::CallWindowProc(old, h, m, w, l);
    });
    Go({115, 115});
    hb->Click({115, 115});
    desk->DoEvents();
    ASSERT_NE(menu, 0u);
    EXPECT_EQ(TargetsOf(WM_LBUTTONUP), (std::vector<Hwnd>{menu}));
    kes::ui::ByHandle(*desk).DestroyWindow(menu);
    kes::ui::ByHandle(*desk).EnableWindow(top, true);
    log.clear();
    hb->Click({115, 115}, kRightButton);
    desk->DoEvents();
    EXPECT_EQ(TargetsOf(WM_RBUTTONDOWN), (std::vector<Hwnd>{button}));
    EXPECT_EQ(TargetsOf(WM_RBUTTONUP), (std::vector<Hwnd>{button}));
}

TEST_F(Mouse, CaptionDragMovesTheTopLevelWindow) {
    // Logs each message, then turns any left press into a caption press, which starts the
    // desktop's own move.
    desk->SetWindowProc(top, [&](Hwnd h, Message m, WParam w, LParam l) -> LResult {
        log.push_back({h, m, w, l});
        if (m == WM_LBUTTONDOWN) return desk->SendMessage(h, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return desk->DefWindowProc(h, m, w, l);
    });
    // The press is at top-client (200,5), above button. The moves add up to (+50,+50), so top goes
    // from (100,100) to (150,150) at the same size.
    hb->MouseMoveTo({300, 105});
    hb->MouseDown(kLeftButton);
    hb->MouseMoveTo({310, 125});
    hb->MouseMoveTo({350, 155});
    hb->MouseUp(kLeftButton);
    desk->DoEvents();
    EXPECT_EQ(kes::ui::ByHandle(*desk).GetWindowRect(top), (gfx::Rect{150, 150, 300, 200}));
    EXPECT_EQ(hb->NativeBounds(desk->GetNativeId(top)), (gfx::Rect{150, 150, 300, 200}));
    // One WM_MOVING for each of the two moves made while the button is held.
    EXPECT_EQ(Only(WM_MOVING).size(), 2u);
    EXPECT_EQ(Only(WM_EXITSIZEMOVE).size(), 1u);
    EXPECT_TRUE(Only(WM_LBUTTONUP).empty()) << "the desktop's move took the release";
}

}  // namespace
}  // namespace kes::ui::test
