// Top-level windows and the Window object.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/ui/window.h"

namespace kes::ui::test {
namespace {

TEST_F(DesktopTest, CentresOnTheOwnerOrTheWorkAreaAndStaysOnIt) {
    EXPECT_EQ(desk->GetWorkArea(), (gfx::Rect{0, 0, 800, 560}));
    const Hwnd owner = Make(0, {100, 100, 400, 300});
    WindowDesc d = Desc({0, 0, 200, 100});
    d.owner = owner;
    const Hwnd dlg = MakeWith(d);
    // Centring uses the owner when there is one: the owner's middle is (300,250), so the 200x100
    // dialog goes to (300-100, 250-50) = (200,200).
    kes::ui::ByHandle(*desk).CenterWindow(dlg);
    EXPECT_EQ(kes::ui::ByHandle(*desk).GetWindowRect(dlg), (gfx::Rect{200, 200, 200, 100}));
    // Passing true centres on the work area instead: ((800-200)/2, (560-100)/2) = (300,230).
    kes::ui::ByHandle(*desk).CenterWindow(dlg, true);
    EXPECT_EQ(kes::ui::ByHandle(*desk).GetWindowRect(dlg), (gfx::Rect{300, 230, 200, 100}));
    kes::ui::ByHandle(*desk).SetWindowRect(owner, {-300, 500, 400, 300});  // mostly off the screen
    kes::ui::ByHandle(*desk).CenterWindow(dlg);
    // The owner's middle (-100,650) would put the dialog at (-200,600); it is clamped to x 0 and
    // to y 560-100 = 460, keeping it whole on the work area.
    EXPECT_EQ(kes::ui::ByHandle(*desk).GetWindowRect(dlg), (gfx::Rect{0, 460, 200, 100}))
        << "pulled back onto the work area";
}

TEST_F(DesktopTest, OnTwoMonitorsAWindowOpensOnThePointersAndADialogOnItsOwners) {
    // A second monitor to the right of the first; the work area expected for it below is 30 rows
    // shorter than the monitor, 770 instead of 800.
    hb->AddMonitor({800, 0, 1280, 800}, 30);
    struct Case {
        gfx::Point pointer;
        gfx::Rect work;
    };
    // Each case puts the pointer on one monitor and expects that monitor's work area.
    for (const Case& c : {Case{{100, 100}, {0, 0, 800, 560}}, Case{{1500, 300}, {800, 0, 1280, 770}}}) {
        hb->MouseMoveTo(c.pointer);
        desk->DoEvents();
        EXPECT_EQ(desk->GetWorkArea(), c.work);
        WindowDesc d = Desc({0, 0, 400, 300});
        d.visible = false;
        const Hwnd main = MakeWith(d);
        kes::ui::ByHandle(*desk).CenterWindow(main);
        kes::ui::ByHandle(*desk).ShowWindow(main, true);
        EXPECT_EQ(kes::ui::ByHandle(*desk).GetWindowRect(main), CenteredRect({400, 300}, c.work, c.work))
            << "on the pointer's monitor";
        EXPECT_EQ(desk->GetWorkArea(main), c.work);
        kes::ui::ByHandle(*desk).DestroyWindow(main);
    }
    // The pointer went back to the first monitor; the dialog follows its owner on the second,
    // kept inside that monitor's work area when the owner hangs over its edge.
    hb->MouseMoveTo({100, 100});
    desk->DoEvents();
    const Hwnd owner = Make(0, {1900, 600, 300, 200});
    // GetScreenRect gives the whole monitor holding the owner, not its work area.
    EXPECT_EQ(desk->GetScreenRect(owner), (gfx::Rect{800, 0, 1280, 800}));
    WindowDesc d = Desc({0, 0, 200, 100});
    d.owner = owner;
    const Hwnd dlg = MakeWith(d);
    // The owner's middle (2050,700) puts the dialog at (1950,650); its right edge would pass
    // 800+1280 = 2080, so x becomes 2080-200 = 1880, while y 650+100 = 750 already fits above 770.
    kes::ui::ByHandle(*desk).CenterWindow(dlg);
    EXPECT_EQ(kes::ui::ByHandle(*desk).GetWindowRect(dlg), (gfx::Rect{1880, 650, 200, 100}))
        << "centred on the owner, pulled back inside the second monitor";
}

TEST_F(DesktopTest, MinimizeRestoreTopmostAndCaption) {
    const Hwnd a = Make(0, {0, 0, 200, 200});
    const Hwnd b = Make(0, {100, 100, 200, 200});
    EXPECT_EQ(desk->WindowFromPoint({150, 150}), b) << "the later, active one is in front";
    kes::ui::ByHandle(*desk).SetTopmost(a, true);
    EXPECT_EQ(desk->WindowFromPoint({150, 150}), a) << "always on top wins";
    EXPECT_TRUE(hb->NativeTopmost(desk->GetNativeId(a)));
    kes::ui::ByHandle(*desk).SetTopmost(a, false);
    // Once a is no longer topmost, activating b puts it in front again.
    desk->SetActiveWindow(b);
    EXPECT_EQ(desk->WindowFromPoint({150, 150}), b);

    kes::ui::ByHandle(*desk).MinimizeWindow(b);
    EXPECT_TRUE(hb->NativeMinimized(desk->GetNativeId(b)));
    EXPECT_EQ(desk->WindowFromPoint({150, 150}), a) << "a minimized window takes no pointer";
    EXPECT_EQ(Only(WM_SIZE).back().w, SIZE_MINIMIZED);
    kes::ui::ByHandle(*desk).RestoreWindow(b);
    EXPECT_FALSE(kes::ui::ByHandle(*desk).IsMinimized(b));
    EXPECT_EQ(desk->GetActiveWindow(), b);

    kes::ui::ByHandle(*desk).SetWindowText(a, "工资计算");
    EXPECT_EQ(hb->NativeTitle(desk->GetNativeId(a)), "工资计算");
    kes::ui::ByHandle(*desk).ShowWindow(a, false);
    EXPECT_FALSE(hb->NativeVisible(desk->GetNativeId(a)));
}

TEST_F(DesktopTest, DestroyingAnOwnerTakesItsOwnedWindowsAlong) {
    const Hwnd owner = Make(0, {0, 0, 100, 100});
    WindowDesc d = Desc({0, 0, 50, 50});
    d.owner = owner;
    const Hwnd owned = MakeWith(d);
    kes::ui::ByHandle(*desk).DestroyWindow(owner);
    EXPECT_FALSE(desk->IsWindow(owned));
    EXPECT_TRUE(desk->GetTopLevelWindows().empty());
}

// Records each handler call as a string in a list the test owns, so the order of events can be
// compared; it refuses every close.
class Clicker : public Window {
public:
    Clicker(Desktop& d, const WindowDesc& w, std::vector<std::string>& seen) : Window(d, w), seen_(seen) {}
    // Destroying the window here, while the object is still a Clicker, lets OnDestroy dispatch to
    // this override; once the base destructor runs the object is only a Window.
    ~Clicker() override {
        if (hwnd()) kes::ui::ByHandle(desktop()).DestroyWindow(hwnd());  // so OnDestroy reaches this class
    }

protected:
    void OnMouseDown(const MouseEvent& e) override { seen_.push_back("down " + std::to_string(e.pos.x)); }
    void OnDoubleClick(const MouseEvent&) override { seen_.push_back("double"); }
    bool OnMouseWheel(const MouseEvent& e) override {
        seen_.push_back("wheel " + std::to_string(e.wheel_delta) + " at " + std::to_string(e.pos.x));
        return true;
    }
    void OnChar(char32_t c, ShiftState) override { seen_.push_back(std::string("char ") + char(c)); }
    bool OnClose() override {
        seen_.push_back("close refused");
        return false;
    }
    void OnDestroy() override { seen_.push_back("destroy"); }

private:
    std::vector<std::string>& seen_;
};

TEST_F(DesktopTest, WindowObjectGetsItsMessagesAsHandlers) {
    std::vector<std::string> seen;
    const Hwnd form = Make(0, {0, 0, 200, 100});
    // A 50x50 child at (10,10) in the form; its handle maps back to the object through
    // WindowObject.
    auto c = std::make_unique<Clicker>(*desk, Desc({10, 10, 50, 50}, form), seen);
    const Hwnd h = c->hwnd();
    EXPECT_EQ(desk->WindowObject(h), c.get());
    c->Focus();
    // Two clicks at one point: the first arrives as a mouse-down at client x 15-10 = 5, the second
    // only as a double click.
    hb->Click({15, 20});
    hb->Click({15, 20});
    // WHEEL_DELTA is 120, so the handler records -120, at the pointer's client x of 5.
    hb->Wheel(-WHEEL_DELTA);
    hb->Type("k");
    desk->DoEvents();
    desk->SendMessage(h, WM_CLOSE);
    EXPECT_TRUE(desk->IsWindow(h));
    // Freeing the object destroys its window, which delivers the last entry, destroy.
    c.reset();
    EXPECT_FALSE(desk->IsWindow(h)) << "the object takes its window along";
    EXPECT_EQ(seen,
              (std::vector<std::string>{"down 5", "double", "wheel -120 at 5", "char k", "close refused", "destroy"}));
}

TEST_F(DesktopTest, WindowObjectOutlivesItsDestroyedWindow) {
    std::vector<std::string> seen;
    const Hwnd form = Make(0, {0, 0, 200, 100});
    Clicker c(*desk, Desc({10, 10, 50, 50}, form), seen);
    // Destroying the form takes its child along: the object gets OnDestroy and its handle drops to
    // 0 while the object itself lives on.
    kes::ui::ByHandle(*desk).DestroyWindow(form);
    EXPECT_EQ(c.hwnd(), 0u);
    EXPECT_EQ(seen, (std::vector<std::string>{"destroy"}));
    c.Invalidate();  // harmless on a dead window
    EXPECT_FALSE(c.IsVisible());
}

}  // namespace
}  // namespace kes::ui::test
