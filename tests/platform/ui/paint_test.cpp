// Painting on request, composition of the tree, partial updates, kept pictures and freezing.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "platform/gfx/canvas.h"

namespace kes::ui::test {
namespace {

// Packed values for gfx::Color::from_bgr, the form that C and At compare in.
constexpr std::uint32_t kWhite = 0x00FFFFFF, kRed = 0x000000FF, kBlue = 0x00FF0000, kGreen = 0x0000FF00;

class Paint : public DesktopTest {
protected:
    // top is at screen (50,50), sized 120x80. Points below are in top's pixels. On x, red covers
    // 10..29, blue 40..59 and label 70..89, each 20 rows down from y 10.
    void SetUp() override {
        top = Colored(0, {50, 50, 120, 80}, kWhite);
        red = Colored(top, {10, 10, 20, 20}, kRed);
        blue = Colored(top, {40, 10, 20, 20}, kBlue);
        // Clips blue to a rounded shape, so its corners show top's white.
        kes::ui::ByHandle(*desk).SetWindowRgn(blue, gfx::Region::rounded_rect(0, 0, 21, 21, 10, 10));
        // Draws a green line across its top row and nothing else.
        WindowDesc d = Desc({70, 10, 20, 20}, top);
        // Transparent: top's white stays under every pixel that label does not draw.
        d.transparent = true;
        label = desk->CreateWindow(d, [this](Hwnd h, Message m, WParam w, LParam l) -> LResult {
            log.push_back({h, m, w, l});
            // wParam carries a PaintRequest pointer whose canvas is in label's own pixels.
            if (m == WM_PAINT)
                reinterpret_cast<PaintRequest*>(w)->canvas.fill_rect({0, 0, 20, 1}, gfx::Color::from_bgr(kGreen));
            return desk->DefWindowProc(h, m, w, l);
        });
        // From red-local (15,15) it would reach top pixels 25..44, but only 25..29 on each axis,
        // inside red, shows.
        clipped = Colored(red, {15, 15, 20, 20}, kGreen);  // sticks out of red; only red's part shows
    }
    Hwnd Colored(Hwnd parent, gfx::Rect r, std::uint32_t color) {
        WindowDesc d = Desc(r, parent);
        d.background = color;
        return MakeWith(d);
    }
    // Reads top's composed picture at a point in top's pixels. The tests call it right after
    // changes, without pumping.
    gfx::Color At(int x, int y) { return desk->ComposedPicture(top).pixel(x, y); }
    static gfx::Color C(std::uint32_t bgr) { return gfx::Color::from_bgr(bgr); }
    Hwnd top, red, blue, label, clipped;
};

TEST_F(Paint, ComposesTheTreeClippedByRectanglesAndRegions) {
    struct Case {
        const char* what;
        gfx::Point at;  // top-level pixels
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"parent background", {5, 5}, kWhite},
        {"opaque child", {12, 12}, kRed},
        {"right edge is outside the child", {30, 12}, kWhite},
        {"grandchild inside its parent", {27, 27}, kGreen},
        {"grandchild cut by its parent", {31, 27}, kWhite},
        {"shaped child inside its region", {50, 20}, kBlue},
        {"shaped child's cut corner shows the parent", {40, 10}, kWhite},
        {"transparent child's own drawing", {75, 10}, kGreen},
        {"transparent child leaves the parent showing", {75, 15}, kWhite},
    };
    for (const Case& c : cases) EXPECT_EQ(At(c.at.x, c.at.y), C(c.expected)) << c.what;
    EXPECT_EQ(hb->Presented(desk->GetNativeId(top)).pixel(12, 12), C(kRed)) << "the backend shows the same picture";
    kes::ui::ByHandle(*desk).ShowWindow(red, false);
    EXPECT_EQ(At(12, 12), C(kWhite)) << "hidden: its place is painted by the parent again";
}

// A window made hidden gets its native window as it is first shown, and its first present shows
// it whole, though little was dirty by then. Asking its picture while hidden loses no paint.
TEST_F(Paint, AWindowMadeHiddenGetsItsNativeWindowWhenShownAndIsPresentedWhole) {
    WindowDesc d = Desc({300, 200, 60, 40});
    d.visible = false;
    d.background = kRed;
    const Hwnd hidden = desk->CreateWindow(
        d, [this](Hwnd h, Message m, WParam w, LParam l) -> LResult { return desk->DefWindowProc(h, m, w, l); });
    EXPECT_EQ(desk->GetNativeId(hidden), 0) << "no native window while it was never shown";
    // Asked while hidden: the first present after showing must still be whole, so this request
    // cannot have used up the pending paint.
    desk->ComposedPicture(hidden);
    kes::ui::ByHandle(*desk).ShowWindow(hidden, true);
    const NativeId native = desk->GetNativeId(hidden);
    ASSERT_NE(native, 0);
    // Only a 5x5 corner is dirty, yet the single present covers all 60x40. (50,30) is outside that
    // corner and still shows red.
    kes::ui::ByHandle(*desk).InvalidateRect(hidden, gfx::Rect{0, 0, 5, 5});
    desk->DoEvents();
    EXPECT_EQ(hb->PresentCount(native), 1);
    EXPECT_EQ(hb->LastPresentedArea(native), (gfx::Rect{0, 0, 60, 40}));
    EXPECT_EQ(hb->Presented(native).pixel(50, 30), C(kRed));
    kes::ui::ByHandle(*desk).DestroyWindow(hidden);
}

TEST_F(Paint, OnlyWhatChangedIsRepaintedAndPresented) {
    // Composes once so setup's pending paint is done before anything is counted.
    desk->ComposedPicture(top);
    log.clear();
    kes::ui::ByHandle(*desk).InvalidateRect(blue);
    desk->DoEvents();
    EXPECT_EQ(TargetsOf(WM_PAINT), (std::vector<Hwnd>{top, blue}))
        << "the parent only for the region's cut corners, then the child";
    // The present covers just blue's rectangle in top's pixels.
    EXPECT_EQ(hb->LastPresentedArea(desk->GetNativeId(top)), (gfx::Rect{40, 10, 20, 20}));

    log.clear();
    kes::ui::ByHandle(*desk).InvalidateRect(red, gfx::Rect{0, 0, 5, 5});
    desk->DoEvents();
    EXPECT_EQ(TargetsOf(WM_PAINT), (std::vector<Hwnd>{red})) << "an opaque child covers its parent";

    log.clear();
    desk->DoEvents();
    EXPECT_TRUE(Only(WM_PAINT).empty()) << "nothing invalid, nothing painted";
}

TEST_F(Paint, MovingAWindowRepaintsWhereItWas) {
    desk->ComposedPicture(top);
    // Same 20x20, moved down 30. The old place reads white and (12,42), red-local (2,2), reads
    // red, with no pumping in between.
    kes::ui::ByHandle(*desk).SetWindowRect(red, {10, 40, 20, 20});
    EXPECT_EQ(At(12, 12), C(kWhite));
    EXPECT_EQ(At(12, 42), C(kRed));
    EXPECT_TRUE(Only(WM_SIZE).empty()) << "moved only";
    EXPECT_EQ(Only(WM_MOVE).back().l, MakeLParam(10, 40));

    // A top-level window's picture does not depend on where it is on the screen.
    log.clear();
    // Same size, new screen place; the picture is read at the same point as before.
    kes::ui::ByHandle(*desk).SetWindowRect(top, {60, 70, 120, 80});
    desk->DoEvents();
    EXPECT_TRUE(Only(WM_PAINT).empty()) << "moving a top-level window repaints nothing";
    EXPECT_EQ(At(12, 42), C(kRed));
}

TEST_F(Paint, PersistentWindowKeepsWhatWasDrawnOutsideAPaintRequest) {
    // DrawOnWindow paints into red's kept picture at once: 3x3 blue at red's origin, top pixel
    // (10,10).
    desk->SetPersistent(red, true);
    desk->DrawOnWindow(red, [](gfx::Canvas& c) { c.fill_rect({0, 0, 3, 3}, gfx::Color::from_bgr(kBlue)); });
    EXPECT_EQ(At(10, 10), C(kBlue));
    log.clear();
    // Invalidating all of top forces a recompose. red's pixels must come from its kept picture,
    // with no paint request to red.
    kes::ui::ByHandle(*desk).InvalidateRect(top);
    EXPECT_EQ(At(10, 10), C(kBlue)) << "recomposing shows the kept picture again";
    EXPECT_EQ(At(20, 20), C(kRed));
    const std::vector<Hwnd> painted = TargetsOf(WM_PAINT);
    EXPECT_EQ(std::count(painted.begin(), painted.end(), red), 0) << "and asks it for no paint";
    ASSERT_NE(desk->PersistentPicture(red), nullptr);
    EXPECT_EQ(desk->PersistentPicture(red)->pixel(1, 1), C(kBlue));
    // blue was never made persistent.
    EXPECT_EQ(desk->PersistentPicture(blue), nullptr);
}

TEST_F(Paint, FrozenWindowShowsItsOldPictureUntilThawed) {
    desk->ComposedPicture(top);
    // A zero wParam turns redraw off for red.
    desk->SendMessage(red, WM_SETREDRAW, 0);  // as a widget freezes its window
    EXPECT_FALSE(desk->IsRedrawOn(red));
    kes::ui::ByHandle(*desk).SetBackground(red, kBlue);
    kes::ui::ByHandle(*desk).SetBackground(top, kGreen);
    EXPECT_EQ(At(12, 12), C(kRed)) << "frozen";
    EXPECT_EQ(At(5, 5), C(kGreen)) << "the rest goes on changing";
    // Turning redraw on again shows the background set while frozen.
    kes::ui::ByHandle(*desk).SetRedraw(red, true);
    EXPECT_EQ(At(12, 12), C(kBlue));
}

TEST_F(Paint, PaintRequestNamesTheDirtyPartInWindowPixels) {
    desk->ComposedPicture(top);
    log.clear();
    // In red's own pixels. The procedure is swapped in afterwards; the paint waits for
    // UpdateWindow.
    kes::ui::ByHandle(*desk).InvalidateRect(red, gfx::Rect{2, 3, 4, 5});
    std::vector<gfx::Rect> dirty;
    desk->SetWindowProc(red, [&](Hwnd h, Message m, WParam w, LParam l) -> LResult {
        if (m == WM_PAINT) dirty.push_back(reinterpret_cast<PaintRequest*>(w)->dirty);
        return desk->DefWindowProc(h, m, w, l);
    });
    kes::ui::ByHandle(*desk).UpdateWindow(red);
    // Exactly one paint, carrying exactly the invalidated rectangle.
    EXPECT_EQ(dirty, (std::vector<gfx::Rect>{{2, 3, 4, 5}}));
}

}  // namespace
}  // namespace kes::ui::test
