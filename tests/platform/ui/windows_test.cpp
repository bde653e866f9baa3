// The window tree, hit-testing, window procedures and the message queue.
#include <gtest/gtest.h>

#include <memory>

#include "fixture.h"

namespace kes::ui::test {
namespace {

// Builds one top-level window with overlapping, hidden, disabled and shaped children; each rect is
// relative to its parent, so a sits at screen (110,110) and b at (150,150).
class HitTest : public DesktopTest {
public:
    void SetUp() override {
        top = Make(0, {100, 100, 300, 200});
        a = Make(top, {10, 10, 100, 100});
        a1 = Make(a, {0, 0, 50, 50});
        b = Make(top, {50, 50, 100, 100});  // above a where they overlap
        hidden = Make(top, {200, 10, 50, 50}, false);
        disabled = Make(top, {200, 100, 50, 50});
        kes::ui::ByHandle(*desk).EnableWindow(disabled, false);
        disabled_child = Make(disabled, {0, 0, 20, 20});
        // Screen rect (360,110) to (389,139); with the region below only x 375 to 389 hits.
        shaped = Make(top, {260, 10, 30, 30});
        // Only the right half of `shaped` is hit.
        kes::ui::ByHandle(*desk).SetWindowRgn(shaped, gfx::Region(gfx::Rect{15, 0, 15, 30}));
    }
    Hwnd top, a, a1, b, hidden, disabled, disabled_child, shaped;
};

TEST_F(HitTest, FindsTheDeepestVisibleEnabledWindowInsideItsRegion) {
    struct Case {
        const char* what;
        gfx::Point screen;
        // A pointer to a fixture member, read with this->* only after SetUp has filled it in.
        Hwnd HitTest::*expected;
    };
    const Case cases[] = {
        {"child of a child", {115, 115}, &HitTest::a1},
        {"child outside its grandchild", {165, 115}, &HitTest::a},
        {"upper sibling wins the overlap", {155, 155}, &HitTest::b},
        {"right and bottom edges belong outside", {260, 260}, &HitTest::top},
        {"hidden window passes through", {310, 120}, &HitTest::top},
        {"disabled window and its child pass through", {305, 205}, &HitTest::top},
        {"outside the region passes through", {365, 120}, &HitTest::top},
        {"inside the region hits", {380, 120}, &HitTest::shaped},
    };
    // (165,115) lies in a but past a1's last column 159; (365,120) is local x 5 in shaped, left of
    // the region's 15; (380,120) is local x 20, inside it.
    for (const Case& c : cases) EXPECT_EQ(desk->WindowFromPoint(c.screen), this->*c.expected) << c.what;
    EXPECT_EQ(desk->WindowFromPoint({99, 150}), 0u) << "left of the top-level window";
}

TEST_F(HitTest, TopLevelRegionAndDisabledTopLevel) {
    // Rounded corners of radius 40 cut off the window's top-left pixel at screen (100,100);
    // (250,250) is just past b's last pixel at 249 and so hits top.
    kes::ui::ByHandle(*desk).SetWindowRgn(top, gfx::Region::rounded_rect(0, 0, 301, 201, 40, 40));
    EXPECT_EQ(desk->WindowFromPoint({100, 100}), 0u) << "cut-off corner";
    EXPECT_EQ(desk->WindowFromPoint({250, 250}), top);
    // A disabled top-level window takes its whole tree out of hit-testing: (115,115) would
    // otherwise be a1.
    kes::ui::ByHandle(*desk).EnableWindow(top, false);
    EXPECT_EQ(desk->WindowFromPoint({115, 115}), 0u);
}

TEST_F(HitTest, CoordinatesAndTree) {
    // a1's client origin is (110,110), so (3,4) maps to (113,114); b's origin is (150,150), hence
    // (0,0).
    EXPECT_EQ(kes::ui::ByHandle(*desk).ClientToScreen(a1, {3, 4}), (gfx::Point{113, 114}));
    EXPECT_EQ(kes::ui::ByHandle(*desk).ScreenToClient(b, {150, 150}), (gfx::Point{0, 0}));
    EXPECT_EQ(kes::ui::ByHandle(*desk).GetTopLevel(a1), top);
    EXPECT_EQ(desk->GetChildren(top).back(), shaped) << "children are listed bottom first";
    // Raising a brings a1 above b too, and (155,155) lies inside a1, which spans 110 to 159.
    desk->SetZOrder(a, ZOrder::Top);
    EXPECT_EQ(desk->WindowFromPoint({155, 155}), a1) << "a (and its child) raised above b";
    kes::ui::ByHandle(*desk).DestroyWindow(a);
    EXPECT_FALSE(desk->IsWindow(a));
    EXPECT_FALSE(desk->IsWindow(a1)) << "children go with their parent";
    EXPECT_EQ(desk->WindowFromPoint({115, 115}), top);
}

TEST_F(DesktopTest, HandlesAreNonZeroAndNeverReused) {
    const Hwnd t = Make(0, {0, 0, 10, 10});
    const Hwnd c = Make(t, {0, 0, 5, 5});
    EXPECT_NE(t, 0u);
    kes::ui::ByHandle(*desk).DestroyWindow(c);
    const Hwnd c2 = Make(t, {0, 0, 5, 5});
    EXPECT_NE(c2, c);
    EXPECT_EQ(desk->SendMessage(c, WM_USER), 0) << "a message to a dead handle does nothing";
    EXPECT_EQ(Make(c, {0, 0, 1, 1}), 0u) << "a dead parent makes no window";
}

// ---- Window procedures -------------------------------------------------------

TEST_F(DesktopTest, ReplacedProcedureChainsBeforeAndAfterTheOldOne) {
    const Hwnd h = desk->CreateWindow(Desc({0, 0, 10, 10}), [](Hwnd, Message m, WParam w, LParam) -> LResult {
        return m == WM_USER ? static_cast<LResult>(w) * 10 : 0;
    });
    std::vector<std::string> order;
    auto hook = [&](const char* name) {
        // Setting null returns the current procedure, which is then wrapped; the window holds null
        // only until the next line replaces it.
        WindowProc prev = desk->SetWindowProc(h, nullptr);
        desk->SetWindowProc(h, [&, name, prev](Hwnd hw, Message m, WParam w, LParam l) -> LResult {
            if (m != WM_USER) return Desktop::CallWindowProc(prev, hw, m, w, l);
            order.push_back(std::string(name) + " before");
            const LResult r = Desktop::CallWindowProc(prev, hw, m, w, l);
            order.push_back(std::string(name) + " after");
            return r + 1;  // an after-phase may change the result
        });
        return prev;
    };
    // Each hook wraps the one before: sending 4 gives 40 from the base, 41 from first and 42 from
    // second, with second entered first and left last.
    const WindowProc original = hook("first");
    hook("second");
    EXPECT_EQ(desk->SendMessage(h, WM_USER, 4), 42);
    EXPECT_EQ(order, (std::vector<std::string>{"second before", "first before", "first after", "second after"}));
    desk->SetWindowProc(h, original);
    EXPECT_EQ(desk->SendMessage(h, WM_USER, 4), 40);
}

TEST_F(DesktopTest, ProcedureReplacedDuringItsOwnCallFinishesTheCall) {
    const Hwnd h = desk->CreateWindow(Desc({0, 0, 10, 10}), nullptr);
    int calls_after_replace = 0;
    std::string big(200, 'x');  // captured state that dies with the old procedure
    // The lambda's copy of big lives in the procedure object that the call below replaces.
    desk->SetWindowProc(h, [&, big](Hwnd hw, Message m, WParam, LParam) -> LResult {
        if (m != WM_USER) return 0;
        // Replaced mid-call: the running call must finish with its own captures, while later sends
        // get 7.
        desk->SetWindowProc(hw, [](Hwnd, Message, WParam, LParam) -> LResult { return 7; });
        ++calls_after_replace;
        return static_cast<LResult>(big.size());  // still readable: the running call keeps its procedure
    });
    EXPECT_EQ(desk->SendMessage(h, WM_USER), 200);
    EXPECT_EQ(desk->SendMessage(h, WM_USER), 7);
    // 1 shows the old procedure ran once and was not called again.
    EXPECT_EQ(calls_after_replace, 1);
}

TEST_F(DesktopTest, SendsNestInsideTheSameWindowsProcedure) {
    std::vector<int> depth_seen;
    int depth = 0;
    // Each level sends to the same window with w one less, so depth reaches 4 for w 3, 2, 1, 0 and
    // the results add up to 6.
    const Hwnd h = desk->CreateWindow(Desc({0, 0, 10, 10}), [&](Hwnd hw, Message m, WParam w, LParam) -> LResult {
        if (m != WM_USER) return 0;
        ++depth;
        depth_seen.push_back(depth);
        const LResult inner = w > 0 ? desk->SendMessage(hw, WM_USER, w - 1) : 0;
        --depth;
        return inner + static_cast<LResult>(w);
    });
    EXPECT_EQ(desk->SendMessage(h, WM_USER, 3), 3 + 2 + 1 + 0);
    EXPECT_EQ(depth_seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(DesktopTest, WindowDestroyedInsideItsOwnMessage) {
    const Hwnd top = Make(0, {0, 0, 50, 50});
    const Hwnd h =
        desk->CreateWindow(Desc({0, 0, 10, 10}, top), [&](Hwnd hw, Message m, WParam w, LParam l) -> LResult {
            if (m == WM_USER) {
                // The window is gone before the procedure returns, yet its return value 5 still
                // reaches the sender.
                kes::ui::ByHandle(*desk).DestroyWindow(hw);
                return 5;
            }
            return desk->DefWindowProc(hw, m, w, l);
        });
    EXPECT_EQ(desk->SendMessage(h, WM_USER), 5);
    EXPECT_FALSE(desk->IsWindow(h));
}

// A window object freed by its own handler (a form unloaded from its key event) that
// leaves the key to the default handling.
TEST_F(DesktopTest, WindowObjectFreedByItsOwnHandlerIsNotTouchedAgain) {
    struct SelfDeleting : Window {
        using Window::Window;
        // Points at the unique_ptr that owns this object, so a handler can hand ownership to
        // DeleteLater.
        std::unique_ptr<SelfDeleting>* holder = nullptr;
        bool OnKeyDown(const KeyEvent&) override {
            // Ownership leaves the holder at once, but the object lives until the dispatch
            // unwinds; returning false hands the key on to the default handling.
            desktop().DeleteLater(std::move(*holder));
            return false;
        }
        bool OnClose() override {
            desktop().DeleteLater(std::move(*holder));
            return true;
        }
    };
    for (Message m : {WM_KEYDOWN, WM_CLOSE}) {
        auto w = std::make_unique<SelfDeleting>(*desk, Desc({10, 10, 50, 50}));
        // The loop's own pointer is the holder, so after the send it is null whichever message was
        // used.
        w->holder = &w;
        const Hwnd h = w->hwnd();
        desk->SendMessage(h, m, m == WM_KEYDOWN ? VK_ESCAPE : 0, 0);
        EXPECT_EQ(w, nullptr);
        EXPECT_FALSE(desk->IsWindow(h));
    }
}

// The lifetime rule: what a handler frees through DeleteLater lives until the dispatch has
// unwound to the loop; freed outside any dispatch, it goes at once.
TEST_F(DesktopTest, DeleteLaterFreesOnlyOnceTheDispatchHasUnwound) {
    struct Tracked {
        bool* alive;
        ~Tracked() { *alive = false; }
    };
    bool alive = true, alive_after_handler = false;
    const Hwnd top = Make(0, {0, 0, 50, 50});
    const Hwnd inner = desk->CreateWindow(Desc({0, 0, 10, 10}, top), [&](Hwnd h, Message m, WParam w, LParam l) {
        if (m == WM_USER) {
            desk->DeleteLater(std::unique_ptr<Tracked>(new Tracked{&alive}));
            desk->SendMessage(h, WM_USER + 1);  // a nested message unwinds, the dispatch does not
            // Read after the nested send has returned: the object given up above must still be
            // alive here.
            alive_after_handler = alive;
        }
        return desk->DefWindowProc(h, m, w, l);
    });
    desk->PostMessage(inner, WM_USER);
    desk->DoEvents();
    EXPECT_TRUE(alive_after_handler) << "freed under the handler that gave it up";
    EXPECT_FALSE(alive) << "not freed once the loop had the dispatch back";

    bool outside = true;
    desk->DeleteLater(std::unique_ptr<Tracked>(new Tracked{&outside}));
    EXPECT_FALSE(outside) << "no dispatch under way: freed at once";
}

// ---- Posted messages and DoEvents ----------------------------------------------

TEST_F(DesktopTest, PostedMessagesArriveInOrderFromTheLoop) {
    const Hwnd h = Make(0, {0, 0, 10, 10});
    const Hwnd gone = Make(h, {0, 0, 5, 5});
    // gone accepts its post while it still exists; destroying it then drops that waiting message,
    // and a later post to the dead handle fails.
    ASSERT_TRUE(desk->PostMessage(h, WM_USER, 1));
    ASSERT_TRUE(desk->PostMessage(gone, WM_USER, 2));
    ASSERT_TRUE(desk->PostMessage(h, WM_USER + 1, 3, 4));
    kes::ui::ByHandle(*desk).DestroyWindow(gone);
    EXPECT_FALSE(desk->PostMessage(gone, WM_USER, 9));
    // Clears what creation and destruction logged, so only what DoEvents delivers is checked.
    log.clear();
    EXPECT_TRUE(Only(WM_USER).empty()) << "nothing is delivered before the loop runs";
    desk->DoEvents();
    std::vector<Received> got;
    // Only application messages, WM_USER and above, are compared in arrival order: h's two, not
    // gone's.
    for (const Received& r : log)
        if (r.msg >= WM_USER) got.push_back(r);
    EXPECT_EQ(got, (std::vector<Received>{{h, WM_USER, 1, 0}, {h, WM_USER + 1, 3, 4}}));
}

TEST_F(DesktopTest, DoEventsRunsWhatWaitsButNotWhatItPostsItself) {
    int runs = 0;
    const Hwnd h = desk->CreateWindow(Desc({0, 0, 10, 10}), [&](Hwnd hw, Message m, WParam w, LParam l) -> LResult {
        if (m == WM_USER) {
            ++runs;
            desk->PostMessage(hw, WM_USER);  // always one more
            return 0;
        }
        return desk->DefWindowProc(hw, m, w, l);
    });
    // One waiting message; DoEvents runs it, and the one it posts waits for the next DoEvents.
    desk->PostMessage(h, WM_USER);
    const std::int64_t before = desk->Now();
    desk->DoEvents();
    EXPECT_EQ(runs, 1) << "DoEvents must return even when a handler keeps posting";
    desk->DoEvents();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(desk->Now(), before) << "DoEvents never sleeps";
}

TEST_F(DesktopTest, DoEventsDeliversWaitingInputAndPaints) {
    const Hwnd top = Make(0, {0, 0, 100, 100});
    desk->DoEvents();
    log.clear();
    hb->MouseMoveTo({10, 10});
    kes::ui::ByHandle(*desk).InvalidateRect(top, gfx::Rect{0, 0, 5, 5});
    desk->DoEvents();
    EXPECT_EQ(Only(WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(Only(WM_PAINT).size(), 1u);
    // Only the invalidated 5x5 rect is presented, not the whole window.
    EXPECT_EQ(hb->LastPresentedArea(desk->GetNativeId(top)), (gfx::Rect{0, 0, 5, 5}));
}

}  // namespace
}  // namespace kes::ui::test
