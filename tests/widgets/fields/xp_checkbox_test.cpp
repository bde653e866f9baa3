/*
 * Drives XpCheckbox on FormFixture's shown form as a user would. The box is a window with two
 * children, a glyph picture and a caption label. The tests click, hover and type through the
 * headless backend, then check the value, the glyph shown, the caption's ink and what the form's
 * handlers logged. Exits are reported by a poll that runs while the desktop does, so the tests
 * wait with desktop_.RunFor for it to fire. Click and MouseOut log the value at the moment they
 * are raised, mouse events log the button, and key events log the key code.
 */
#include "widgets/fields/xp_checkbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "form_fixture.h"
#include "platform/forms/events.h"
#include "platform/ui/keys.h"
#include "widgets/fields/check_bitmaps.h"

namespace kes::fields {
namespace {

class XpCheckboxTest : public FormFixture {
protected:
    XpCheckboxTest() {
        // Handlers are attached by the name "CheckJi" before any box exists. box is read only when
        // an event is raised, after Make has set it.
        for (const forms::Event<>* ev : {&forms::kClick, &kMouseOut}) {
            form_.On("CheckJi", *ev,
                     [this, ev] { log.push_back(std::string(ev->name) + " " + std::to_string(box->Value())); });
        }
        for (const forms::Event<forms::MouseArgs>* ev : {&forms::kMouseDown, &forms::kMouseMove, &forms::kMouseUp}) {
            form_.On("CheckJi", *ev, [this, ev](forms::MouseArgs& m) {
                log.push_back(std::string(ev->name) + " " + std::to_string(m.button));
            });
        }
        for (const forms::Event<forms::KeyArgs>* ev : {&forms::kKeyDown, &forms::kKeyUp}) {
            form_.On("CheckJi", *ev, [this, ev](forms::KeyArgs& k) {
                log.push_back(std::string(ev->name) + " " + std::to_string(k.key_code));
            });
        }
        form_.On("CheckJi", forms::kKeyPress,
                 [this](forms::KeyPressArgs& k) { log.push_back("KeyPress " + std::to_string(k.key_ascii)); });
    }

    XpCheckbox* Make(forms::PropertyBag settings = {}) {
        // Caption, Font and BackColor are set after the caller's settings, so they always override
        // any passed in; a caller adds only other keys, such as Value.
        settings.set("Caption", std::string("是否保存本次记录"));
        settings.set("Font", forms::song_font(9));
        settings.set("BackColor", forms::OleColor{0x00FFFFFF});
        forms::ControlDesign d = Place("xpCheckbox", "CheckJi", -1, {1560, 420, 1680, 255});
        d.settings = std::move(settings);
        box = form_.Create<XpCheckbox>(d);
        desktop_.DoEvents();
        return box;
    }

    // The glyph the picture part shows, as an index of the sheet.
    int ShownGlyph() const {
        // Matches the shown bitmap by pointer identity against the 12 sheet bitmaps, not by
        // comparing pixels. It returns -1 when none matches.
        for (int i = 0; i < 12; ++i) {
            if (box->GlyphBox().Pixels() == CheckGlyphBitmap(i).get()) return i;
        }
        return -1;
    }

    // The colours of the caption's fully inked pixels (宋体 9 points draws from bitmaps, unblended).
    std::set<std::uint32_t> CaptionInk() {
        // The form's back colour is white, so every non-white composed pixel inside the caption's
        // bounds is ink.
        std::set<std::uint32_t> ink;
        const gfx::Rect r = box->CaptionLabel().Bounds();
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                const std::uint32_t c = ColourAt(box->CaptionLabel(), {x, y});
                if (c != 0x00FFFFFF) ink.insert(c);
            }
        }
        return ink;
    }

    XpCheckbox* box = nullptr;
    std::vector<std::string> log;
};

TEST_F(XpCheckboxTest, MouseOutComesOnceAfterCreationWhenThePointerIsElsewhere) {
    // The fixture leaves the pointer at (1, 1), away from the box. The first poll reports after
    // RunFor(5) but within the next RunFor(10), and then stops polling.
    Make();
    log.clear();
    desktop_.RunFor(5);
    EXPECT_TRUE(log.empty());
    desktop_.RunFor(10);
    EXPECT_EQ(log, std::vector<std::string>{"MouseOut 0"});
    desktop_.RunFor(100);
    EXPECT_EQ(log.size(), 1u) << "the poll stops after reporting";
    EXPECT_FALSE(box->Polling());
}

TEST_F(XpCheckboxTest, HoverShowsHotAndLeavingReportsOnce) {
    Make();
    desktop_.RunFor(20);
    log.clear();
    // The glyph shows hot (1), and moving onto the caption keeps it hot. Each move logs MouseMove
    // 0, and the box reports no exit while the pointer stays on either part.
    MoveTo(box->GlyphBox(), {6, 6});
    EXPECT_EQ(ShownGlyph(), 1);
    MoveTo(box->CaptionLabel(), {10, 5});
    EXPECT_EQ(ShownGlyph(), 1);
    desktop_.RunFor(30);
    EXPECT_EQ(log, (std::vector<std::string>{"MouseMove 0", "MouseMove 0"})) << "still over the box";
    MoveAway();
    desktop_.RunFor(30);
    EXPECT_EQ(log.back(), "MouseOut 0");
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(ShownGlyph(), 0);
}

TEST_F(XpCheckboxTest, PointerLeavingTheWindowReportsOnceThoughItsLastPositionWasOverTheBox) {
    Make();
    desktop_.RunFor(20);
    // Both rounds push a PointerLeft while the last known position is over the caption, and each
    // round must give exactly one MouseOut. The second round shows that reporting starts again
    // after the first exit.
    for (int exit = 1; exit <= 2; ++exit) {
        MoveTo(box->GlyphBox(), {6, 6});
        MoveTo(box->CaptionLabel(), {10, 5});
        log.clear();
        ui::BackendEvent gone;
        gone.kind = ui::EventKind::PointerLeft;
        backend_->Push(gone);
        desktop_.RunFor(50);
        EXPECT_EQ(log, std::vector<std::string>{"MouseOut 0"}) << "exit " << exit;
        EXPECT_EQ(ShownGlyph(), 0);
    }
}

// Value 1 shows glyph 4. The glyph click toggles 1 → 0 and the caption click toggles 0 → 1; each
// Click handler sees the value from before its toggle.
TEST_F(XpCheckboxTest, ClicksOnGlyphAndCaptionToggleAfterRaisingClick) {
    forms::PropertyBag bag;
    bag.set("Value", std::int64_t{1});
    Make(bag);
    EXPECT_EQ(ShownGlyph(), 4);
    log.clear();
    ClickAt(box->GlyphBox(), {6, 6});
    EXPECT_EQ(box->Value(), 0);
    ClickAt(box->CaptionLabel(), {4, 4});
    EXPECT_EQ(box->Value(), 1);
    const std::vector<std::string> clicks = [&] {
        std::vector<std::string> c;
        for (const auto& e : log) {
            if (e.rfind("Click", 0) == 0) c.push_back(e);
        }
        return c;
    }();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Click 1", "Click 0"})) << "the handler sees the value before";

    // 2 (grayed) becomes 0, while 3 is kept on a click.
    box->SetValue(2);
    ClickAt(box->GlyphBox(), {6, 6});
    EXPECT_EQ(box->Value(), 0) << "grayed becomes unchecked";
    box->SetValue(3);
    ClickAt(box->GlyphBox(), {6, 6});
    EXPECT_EQ(box->Value(), 3);
}

TEST_F(XpCheckboxTest, RightButtonShowsPressedThenHotAndKeepsTheValue) {
    Make();
    log.clear();
    // The right button is pressed over the glyph and events are pumped while it is still down, so
    // pressed (2) shows. After the release and a move, hot (1) shows and the value is untouched.
    backend_->MouseMoveTo(Screen(box->GlyphBox(), {6, 6}));
    backend_->MouseDown(ui::kRightButton);
    desktop_.DoEvents();
    EXPECT_EQ(ShownGlyph(), 2);
    backend_->MouseUp(ui::kRightButton);
    MoveTo(box->GlyphBox(), {7, 6});
    EXPECT_EQ(ShownGlyph(), 1);
    EXPECT_EQ(box->Value(), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "MouseDown 2"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "MouseUp 2"), 1);
}

TEST_F(XpCheckboxTest, KeysRaiseTheirEventsOnly) {
    // Space reaches the handlers as KeyDown, KeyPress and KeyUp, but it never toggles the value.
    Make();
    box->SetFocus();
    log.clear();
    backend_->KeyDown(ui::VK_SPACE);
    backend_->Type(" ");
    backend_->KeyUp(ui::VK_SPACE);
    desktop_.DoEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"KeyDown 32", "KeyPress 32", "KeyUp 32"}));
    EXPECT_EQ(box->Value(), 0);
}

TEST_F(XpCheckboxTest, DisabledBoxGreysGlyphAndCaptionAndIgnoresClicks) {
    Make();
    // Each round enables the box again so the next SetValue starts from an enabled box. Disabling
    // then shows glyph 4v + 3.
    box->SetForeColor(0x00C00000);
    for (std::int32_t v : {0, 1, 2}) {
        box->SetValue(v);
        box->SetEnabled(false);
        EXPECT_EQ(ShownGlyph(), 4 * v + 3);
        box->SetEnabled(true);
    }
    box->SetEnabled(false);
    // The grey replaces the fore colour, and CaptionInk finding only that one colour shows that no
    // second colour is drawn.
    EXPECT_EQ(box->CaptionLabel().ForeColor(), 0x0092A1A1u);
    EXPECT_EQ(CaptionInk(), std::set<std::uint32_t>{0x0092A1A1u}) << "drawn in the grey, not embossed";
    // A ForeColor set while the box is disabled is stored and shows once the box is enabled. A
    // click in the meantime leaves value 2 and raises no Click.
    box->SetForeColor(0x000000FF);
    EXPECT_EQ(box->CaptionLabel().ForeColor(), 0x0092A1A1u);
    log.clear();
    ClickAt(box->GlyphBox(), {6, 6});
    EXPECT_EQ(box->Value(), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Click 2"), 0);
    box->SetEnabled(true);
    EXPECT_EQ(box->CaptionLabel().ForeColor(), 0x000000FFu);
    EXPECT_EQ(CaptionInk(), std::set<std::uint32_t>{0x000000FFu});
}

TEST_F(XpCheckboxTest, LayoutCentresGlyphAndCaptionIn255Twips) {
    Make();
    // The design height is 255 twips, so LayOutCheck gives glyph_top (255 − 195) / 2 = 30. The
    // caption's top follows from the height the label sized itself to.
    EXPECT_EQ(box->GlyphBox().Top(), 30);
    EXPECT_EQ(box->GlyphBox().Left(), 0);
    EXPECT_EQ(box->GlyphBox().Width(), 195);
    EXPECT_EQ(box->CaptionLabel().Left(), 240);
    const double caption = box->CaptionLabel().Height();
    ASSERT_GT(caption, 0) << "the caption sizes itself to its text";
    EXPECT_EQ(box->CaptionLabel().Top(), static_cast<int>(275 - caption) / 2);
}

TEST_F(XpCheckboxTest, StoredSettingsRoundTrip) {
    forms::PropertyBag bag;
    // The lower-case "value" key is read.
    bag.set("value", std::int64_t{1});
    Make(bag);
    EXPECT_EQ(box->Value(), 1);
    EXPECT_EQ(box->Caption(), "是否保存本次记录");
    EXPECT_EQ(box->Font(), forms::song_font(9));
    EXPECT_EQ(box->BackColor(), 0x00FFFFFFu);
    // A point of the box at (100, 1), away from the glyph, shows white, so the stored back colour
    // is what gets painted.
    EXPECT_EQ(ColourAt(*box, {100, 1}), 0x00FFFFFFu);
    forms::PropertyBag saved;
    box->WriteProperties(saved);
    std::vector<std::string> keys;
    for (const auto& e : saved.entries()) keys.push_back(e.key);
    // Enabled and ForeColor are left at their defaults, so they are not written. Caption differs
    // from the host's default name, so it is written.
    EXPECT_EQ(keys, (std::vector<std::string>{"Font", "Value", "Caption", "BackColor"}));
    EXPECT_EQ(saved.read_int32("Value", 0), 1);
}

// A quick second click is a second click wherever it lands: the desktop reports it as a
// double click, which the box must not swallow.
// A quick second click is a double click: one Click, and the value changes once.
TEST_F(XpCheckboxTest, ADoubleClickTogglesOnceOnEveryPart) {
    Make();
    // Each part is clicked twice in quick succession, starting from value 0. Only one MouseDown 1
    // and one Click may appear, and the value ends at 1.
    const struct {
        const char* part;
        const ui::Window* window;
        gfx::Point at;
    } cases[] = {{"glyph", &box->GlyphBox(), {6, 6}}, {"caption", &box->CaptionLabel(), {4, 4}}, {"box", box, {14, 8}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        box->SetValue(0);
        log.clear();
        ClickAt(*c.window, c.at);
        ClickAt(*c.window, c.at);
        EXPECT_EQ(box->Value(), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "MouseDown 1"), 1);
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("Click", 0) == 0; }),
                  1);
    }
}

// Only a left release that ends a press on the same part clicks; dragging a press off a part
// and back still clicks, and a press dragged away reports its exit once.
TEST_F(XpCheckboxTest, ReleaseClicksOnlyAfterAPressOnTheSamePart) {
    Make();
    const ui::Window& glyph = box->GlyphBox();
    const ui::Window& caption = box->CaptionLabel();
    // 60 pixels down from the glyph's top-left corner lands on the form.
    const gfx::Point below{6, 60};  // on the form, under the glyph
    const struct {
        const char* what;
        const ui::Window* down;
        gfx::Point down_at;
        const ui::Window* up;
        gfx::Point up_at;
        std::int32_t after;
    } cases[] = {
        {"form, then glyph", &glyph, below, &glyph, {6, 6}, 0},
        {"caption, then form", &caption, {4, 4}, &caption, below, 0},
        {"form, then caption", &caption, below, &caption, {4, 4}, 0},
        {"form, then box", box, below, box, {14, 8}, 0},
        {"glyph, off and back", &glyph, {6, 6}, &glyph, {7, 7}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        box->SetValue(0);
        backend_->MouseMoveTo(Screen(*c.down, c.down_at));
        backend_->MouseDown(ui::kLeftButton);
        desktop_.DoEvents();
        // The drag to below and the wait report the exit before the log is cleared. The three
        // later moves must not report it again.
        MoveTo(*c.down, below);
        desktop_.RunFor(30);
        log.clear();
        for (int i = 0; i < 3; ++i) {
            MoveTo(*c.down, {below.x + i, below.y});
            desktop_.RunFor(30);
        }
        EXPECT_EQ(std::count(log.begin(), log.end(), "MouseOut 0"), 0) << "the exit was already reported";
        backend_->MouseMoveTo(Screen(*c.up, c.up_at));
        backend_->MouseUp(ui::kLeftButton);
        desktop_.DoEvents();
        EXPECT_EQ(box->Value(), c.after);
        desktop_.RunFor(1000);  // the next press is no double click
    }
}

}  // namespace
}  // namespace kes::fields
