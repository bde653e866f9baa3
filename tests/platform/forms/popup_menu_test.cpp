// The pop-up menu: what the keyboard and the pointer choose, what they pass over (disabled,
// separators, hidden items) and where the menu opens near the edge of the work area.
#include "platform/forms/popup_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless_backend.h"

namespace kes::forms {
namespace {

// Rows: 0 at y 3 (disabled), 1 at 23, a separator at 43, a hidden item, 4 at 52 (default), 5 at 72.
const std::vector<PopupItem> kItems = {
    {"还原(&R)", false},
    {"移动(&M)"},
    {"-"},
    {"Hidden", true, false, false},
    {"关闭(&C)", true, false, true, true},
    {"总在最前面", true, true},
};

class PopupMenuTest : public ::testing::Test {
protected:
    PopupMenuTest() {
        auto b = std::make_unique<ui::HeadlessBackend>();
        backend = b.get();
        desktop = std::make_unique<ui::Desktop>(std::move(b));
        FormDesign d;
        d.name = "ForMain";
        owner = std::make_unique<Form>(*desktop, d);
        owner->Show();
        desktop->DoEvents();
    }
    ~PopupMenuTest() override {
        owner.reset();
        desktop.reset();
    }
    // Queues the user's input, then opens the menu at `at`, which handles it.
    int Track(const std::function<void()>& input, gfx::Point at = {100, 100}) {
        input();
        return TrackPopupMenu(*desktop, owner->hwnd(), kItems, at);
    }

    ui::HeadlessBackend* backend = nullptr;
    std::unique_ptr<ui::Desktop> desktop;
    std::unique_ptr<Form> owner;
};

TEST_F(PopupMenuTest, TheKeyboardMovesOverWhatCannotBeChosen) {
    struct Case {
        std::vector<ui::KeyCode> keys;
        int chosen;
    } cases[] = {
        {{ui::VK_DOWN, ui::VK_RETURN}, 1},
        {{ui::VK_DOWN, ui::VK_DOWN, ui::VK_RETURN}, 4},
        {{ui::VK_UP, ui::VK_RETURN}, 5},
        {{ui::VK_END, ui::VK_UP, ui::VK_RETURN}, 4},
        {{ui::VK_HOME, ui::VK_UP, ui::VK_RETURN}, 5},
        {{ui::VK_END, ui::VK_DOWN, ui::VK_RETURN}, 1},
        {{ui::VK_RETURN, ui::VK_ESCAPE}, kNoChoice},
        {{ui::VK_DOWN, ui::VK_ESCAPE}, kNoChoice},
    };
    for (const Case& c : cases) {
        const int got = Track([&] {
            for (ui::KeyCode k : c.keys) backend->KeyPress(k);
        });
        EXPECT_EQ(got, c.chosen) << "case ending " << c.keys.back() << " after " << c.keys.size() << " keys";
    }
}

TEST_F(PopupMenuTest, AnAccessLetterChoosesItsItemUnlessItIsDisabled) {
    EXPECT_EQ(Track([&] { backend->Type("c"); }), 4);
    EXPECT_EQ(Track([&] { backend->Type("M"); }), 1);
    EXPECT_EQ(Track([&] {
                  backend->Type("r");
                  backend->KeyPress(ui::VK_ESCAPE);
              }),
              kNoChoice);
}

TEST_F(PopupMenuTest, AClickChoosesAClickElsewhereCancels) {
    const gfx::Point at{100, 100};
    struct Case {
        gfx::Point click;
        int chosen;
    } cases[] = {
        {{at.x + 30, at.y + 57}, 4},
        {{at.x + 30, at.y + 75}, 5},
        {{at.x + 300, at.y + 300}, kNoChoice},
    };
    for (const Case& c : cases) EXPECT_EQ(Track([&] { backend->Click(c.click); }, at), c.chosen);
    // Disabled items and separators take a click and stay open.
    for (gfx::Point p : {gfx::Point{at.x + 30, at.y + 8}, gfx::Point{at.x + 30, at.y + 46}})
        EXPECT_EQ(Track(
                      [&] {
                          backend->Click(p);
                          backend->KeyPress(ui::VK_ESCAPE);
                      },
                      at),
                  kNoChoice);
}

TEST_F(PopupMenuTest, NearTheEdgeOfTheWorkAreaItOpensInsideThatMonitor) {
    // A second monitor to the right, its task bar 30 pixels high: the menu stays on the monitor
    // of the point it opens at, never pulled back onto the first.
    backend->AddMonitor({1024, 0, 1280, 800}, 30);
    const gfx::Size size = PopupMenuSize(kItems);
    EXPECT_EQ(size.height, 95);
    for (const gfx::Point at : {gfx::Point{1019, 723}, gfx::Point{2299, 765}}) {
        const gfx::Rect work = desktop->GetWorkAreaAt(at);
        EXPECT_TRUE(work.contains(at));
        const gfx::Point corner{work.right() - size.width, work.bottom() - size.height};
        EXPECT_EQ(Track(
                      [&] {
                          backend->Click({corner.x + 30, corner.y + 30});
                      },
                      {work.right() - 5, work.bottom() - 5}),
                  1)
            << at.x;
    }
}

TEST_F(PopupMenuTest, OnlyHiddenItemsOpenNothing) {
    EXPECT_EQ(TrackPopupMenu(*desktop, owner->hwnd(), {{"Hidden", true, false, false}}, {10, 10}), kNoChoice);
}

}  // namespace
}  // namespace kes::forms
