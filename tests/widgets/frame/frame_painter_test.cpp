// Drawing of the frame: the gradient primitive, the program's look (Style 5) to the pixel against
// values worked out from its recipe, the caption buttons' looks and glyphs, and caption fitting.
#include "widgets/frame/frame_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/canvas.h"
#include "platform/gfx/surface.h"

namespace kes::frame {
namespace {

using gfx::Color;

constexpr Color kSentinel = Color::from_rgb(1, 2, 3);
Color Grey(int v) { return Color::from_rgb(v, v, v); }

TEST(LineGradient, NeverPaintsItsFirstAndLastLine) {
    gfx::Surface s(4, 8, kSentinel.argb());
    gfx::Canvas c(s);
    LineGradient(c, Grey(0), Grey(100), 0, 1, 5, 4, true);  // rows 2 to 5, steps of 20
    EXPECT_EQ(s.pixel(0, 1), kSentinel);
    EXPECT_EQ(s.pixel(0, 2), Grey(20));
    EXPECT_EQ(s.pixel(3, 5), Grey(80));
    EXPECT_EQ(s.pixel(0, 6), kSentinel);
    // A horizontal fill stops before its end coordinate.
    gfx::Surface h(8, 4, kSentinel.argb());
    gfx::Canvas ch(h);
    LineGradient(ch, Grey(0), Grey(100), 1, 0, 5, 3, false);
    EXPECT_EQ(h.pixel(2, 2), Grey(20));
    EXPECT_EQ(h.pixel(2, 3), kSentinel);
    EXPECT_EQ(h.pixel(6, 0), kSentinel);
}

// The program's frame: dark &H404040, light &HFFFFFF, 200 × 120, a 31-pixel bar.
FrameLook ProgramLook() {
    FrameLook l;
    l.style = 5;
    l.dark = Grey(0x40);
    l.light = Grey(0xFF);
    l.background = Grey(0xE0);
    l.width = 200;
    l.height = 120;
    l.bar_height = 31;
    l.buttons = LayOutButtons(200, 31, 5, {true, false, true});
    return l;
}

gfx::Surface Paint(const FrameLook& l) {
    gfx::Surface s(l.width, l.height, l.background.argb());
    gfx::Canvas c(s);
    DrawTitleBarInitial(c, l);
    DrawTitleBar(c, l);
    return s;
}

TEST(Style5, EveryRowOfTheBarMatchesItsRecipe) {
    // Row 0: white blended with light; rows 1 to 7: light towards M = Blend(light, D2, 128) = 144 in
    // twelve steps of −9.25 from row −2; row 8: Blend(dark, light, 128); rows 9 to 30: dark.
    const int want[31] = {255, 227, 218, 209, 200, 190, 181, 172, 159, 64, 64, 64, 64, 64, 64, 64,
                          64,  64,  64,  64,  64,  64,  64,  64,  64,  64, 64, 64, 64, 64, 64};
    const gfx::Surface s = Paint(ProgramLook());
    for (int y = 0; y < 31; ++y)
        for (int x : {0, 60, 199}) EXPECT_EQ(s.pixel(x, y), Grey(want[y])) << "x " << x << " row " << y;
}

TEST(Style5, ShadowBorderAndCornerPixels) {
    const FrameLook l = ProgramLook();
    const gfx::Surface s = Paint(l);
    const Color dark = Grey(0x40), d2 = Grey(0x20), back = Grey(0xE0);
    // Row H: dark at the ends, D2 from 5 to W − 6.
    EXPECT_EQ(s.pixel(0, 31), dark);
    EXPECT_EQ(s.pixel(4, 31), dark);
    EXPECT_EQ(s.pixel(5, 31), d2);
    EXPECT_EQ(s.pixel(194, 31), d2);
    EXPECT_EQ(s.pixel(195, 31), dark);
    // The shadow below fades from Blend(back, black, 128) = 112 to the background in eight steps of 14.
    EXPECT_EQ(s.pixel(100, 33), Grey(126 + 14));
    EXPECT_EQ(s.pixel(100, 38), Grey(112 + 14 * 7 - 0));
    EXPECT_EQ(s.pixel(100, 39), back);
    // The client border: two dark lines and a D2 one on each side, one at the bottom.
    EXPECT_EQ(s.pixel(0, 80), dark);
    EXPECT_EQ(s.pixel(1, 80), dark);
    EXPECT_EQ(s.pixel(2, 80), d2);
    EXPECT_EQ(s.pixel(3, 80), back);
    EXPECT_EQ(s.pixel(199, 80), dark);
    EXPECT_EQ(s.pixel(198, 80), dark);
    EXPECT_EQ(s.pixel(197, 80), d2);
    EXPECT_EQ(s.pixel(100, 119), dark);
    // Corners under the bar.
    struct P {
        int x, y;
        Color c;
    } corners[] = {{2, 32, dark},   {2, 33, dark},   {3, 32, dark},   {4, 32, d2},   {3, 33, d2},
                   {197, 32, dark}, {197, 33, dark}, {196, 32, dark}, {195, 32, d2}, {196, 33, d2}};
    for (const P& p : corners) EXPECT_EQ(s.pixel(p.x, p.y), p.c) << p.x << "," << p.y;
}

TEST(Style5, ButtonsSitFromTheRightAndTheirGlyphsAreWhite) {
    const FrameLook l = ProgramLook();
    EXPECT_EQ(l.buttons[kSlotClose].left, 176);
    EXPECT_EQ(l.buttons[kSlotMin].left, 155);  // the hidden maximize button takes no place
    EXPECT_EQ(l.buttons[kSlotClose].top, 8);   // round(6.5) = 6, + 2
    EXPECT_EQ(LeftmostButton(l.buttons), kSlotMin);
    const gfx::Surface s = Paint(l);
    const int x = 176, y = 8;
    for (auto [dx, dy] : {std::pair{5, 5}, {13, 13}, {9, 9}, {6, 5}, {5, 6}, {5, 13}, {13, 5}, {9, 8}})
        EXPECT_EQ(s.pixel(x + dx, y + dy), Grey(255)) << dx << "," << dy;
    for (auto [dx, dy] : {std::pair{14, 14}, {4, 5}, {9, 4}, {14, 5}, {9, 11}})
        EXPECT_EQ(s.pixel(x + dx, y + dy), Grey(0x40)) << dx << "," << dy;
    // The minimize bar: rows 11 to 13, columns 5 to 13.
    for (int dy = 11; dy <= 13; ++dy) {
        EXPECT_EQ(s.pixel(155 + 5, y + dy), Grey(255));
        EXPECT_EQ(s.pixel(155 + 13, y + dy), Grey(255));
        EXPECT_EQ(s.pixel(155 + 14, y + dy), Grey(0x40));
    }
}

TEST(Style5, HotAndPressedButtonsShowABoxWithAnOpenCorneredFrameAndADarkGlyph) {
    const FrameLook l = ProgramLook();
    gfx::Surface s = Paint(l);
    gfx::Canvas c(s);
    const int x = 176, y = 8;
    DrawCaptionBtn(c, l, kSlotClose, ButtonLook::Hot, l.dark);
    EXPECT_EQ(s.pixel(x, y), Grey(159));    // the corner stays open: the bar's row 8
    EXPECT_EQ(s.pixel(x + 1, y), Grey(0));  // black frame
    EXPECT_EQ(s.pixel(x, y + 1), Grey(0));
    EXPECT_EQ(s.pixel(x + 18, y + 17), Grey(0));
    EXPECT_EQ(s.pixel(x + 1, y + 1), Grey(170));   // Blend(dark, white, 128) = 159, then 96 / 9 a row
    EXPECT_EQ(s.pixel(x + 9, y + 9), Grey(0x40));  // the glyph in dark
    EXPECT_EQ(s.pixel(x + 2, y + 8), Grey(244));   // nearly white at the middle of the box

    DrawCaptionBtn(c, l, kSlotClose, ButtonLook::Pressed, l.dark);
    EXPECT_EQ(s.pixel(x + 1, y), Grey(159));       // the bar is back where the hot frame was
    EXPECT_EQ(s.pixel(x + 2, y + 1), Grey(0));     // the frame one pixel right and down
    EXPECT_EQ(s.pixel(x + 6, y + 6), Grey(0x40));  // the glyph too
    EXPECT_EQ(s.pixel(x + 14, y + 14), Grey(0x40));

    DrawCaptionBtn(c, l, kSlotClose, ButtonLook::Normal, l.light);
    EXPECT_EQ(Paint(l).pixel(x + 2, y + 1).r, s.pixel(x + 2, y + 1).r);
    EXPECT_EQ(s.pixel(x + 5, y + 5), Grey(255));
}

TEST(Style5, WithoutShadowOnlyTheDarkLineIsDrawn) {
    FrameLook l = ProgramLook();
    l.shadow = false;
    const gfx::Surface s = Paint(l);
    EXPECT_EQ(s.pixel(100, 31), Grey(0x40));
    EXPECT_EQ(s.pixel(100, 33), Grey(0xE0));
}

TEST(TitleBarPicture, IsOnlyExtendedToTheRightWhenTheFrameGrowsWider) {
    // Look 1's grip sits where the initial painting centred it; growing keeps it there.
    FrameLook l = ProgramLook();
    l.style = 1;
    l.bar_height = 41;
    l.width = 100;
    TitleBarPicture bar;
    bar.PaintInitial(l);
    EXPECT_EQ(bar.end(), 99);
    const Color grip = bar.picture().pixel(42, 18);
    EXPECT_NE(grip, bar.picture().pixel(43, 18));
    l.width = 80;
    bar.Extend(l);
    EXPECT_EQ(bar.end(), 99);
    EXPECT_EQ(bar.picture().width(), 100);
    l.width = 160;
    bar.Extend(l);
    EXPECT_EQ(bar.end(), 159);
    EXPECT_EQ(bar.picture().pixel(42, 18), grip);
    // The new part carries the bar's rows, and no second grip.
    for (int y = 0; y < 41; ++y) EXPECT_EQ(bar.picture().pixel(150, y), bar.picture().pixel(20, y)) << y;
    EXPECT_EQ(bar.picture().pixel(72, 18), bar.picture().pixel(73, 18));
}

TEST(FrameLayout, CaptionBarHeightAndButtonPlaces) {
    const gfx::Font bold("宋体", 9, 700, 134);
    ASSERT_EQ(bold.text_extent("H").height, 12);
    EXPECT_EQ(CaptionBarHeight(bold, 16), 31);
    EXPECT_EQ(CaptionBarHeight(bold, 24), 39);  // the icon decides
    EXPECT_EQ(TitleBarHeight(1, 31), 41);
    const ButtonPlaces all = LayOutButtons(300, 31, 0, {true, true, true});
    EXPECT_EQ(all[kSlotClose].left, 276);
    EXPECT_EQ(all[kSlotMax].left, 255);
    EXPECT_EQ(all[kSlotMin].left, 234);
    EXPECT_EQ(LayOutButtons(300, 41, 1, {true, true, true})[0].top, 16);  // round(11.5 + 3) + 2
    EXPECT_EQ(LeftmostButton(LayOutButtons(300, 31, 0, {false, false, false})), kSlotNone);
}

TEST(FrameLayout, WithNoButtonsTheCaptionMayReachWMinus12) {
    FrameLook l = ProgramLook();
    l.buttons = LayOutButtons(200, 31, 5, {false, false, false});
    EXPECT_EQ(CaptionRect(l).right(), 188);
    l.buttons = LayOutButtons(200, 31, 5, {true, true, true});
    EXPECT_EQ(CaptionRect(l).right(), 134 - 12);
}

TEST(TrimWord, ACaptionTooLongEndsInDotsAndOneThatCannotShowACharacterDisappears) {
    const gfx::Font f("宋体", 9, 700, 134);
    const std::string text = "操作步骤及相关说明";
    EXPECT_EQ(TrimWord(f, text, 1000), text);
    const std::string cut = TrimWord(f, text, f.text_width("操作步...") + 1);
    EXPECT_EQ(cut, "操作步...");
    EXPECT_EQ(TrimWord(f, text, f.text_width("...")), "");
    EXPECT_EQ(TrimWord(f, text, 0), "");
}

}  // namespace
}  // namespace kes::frame
