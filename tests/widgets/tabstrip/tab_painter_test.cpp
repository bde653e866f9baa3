// The main window's two strips drawn to the pixel: the layout, the page frame, the tab bodies
// and outlines next to the active tab, the strip line, and the band drawn by exclusive or.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/surface.h"
#include "widgets/tabstrip/tab_painter.h"
#include "widgets/tabstrip/tab_properties.h"

namespace kes::tabstrip {
namespace {

constexpr int kW = 647, kH = 420;  // ucXTab1, 9705 x 6300 twips

std::uint32_t At(const gfx::Surface& s, int x, int y) { return s.pixel(x, y).bgr(); }
std::uint32_t Resolved(OleColor c) { return gfx::resolve_color(c).bgr(); }

// A strip with the stored settings of the main window's outer (theme 1) or inner (theme 2) strip.
struct Strip {
    explicit Strip(int theme, int active = 0) : p(NewTabProperties({forms::song_font(9), 0x8000000F})) {
        p.tab_style = 1;
        p.tab_theme = theme;
        p.tab_count = 2;
        p.active_tab = active;
        p.active_tab_font = forms::song_font(9, 700);
        p.inactive_tab_font = forms::song_font(9, 400);
        p.active_tab_back_start_color = p.active_tab_back_end_color = 0x00FFFFFF;
        p.back_color = 0x00FFFFFF;
        p.bottom_right_inner_border_color = 0x00A0A0A0;
        p.disabled_tab_back_color = 0x8000000F;
        p.show_focus_rect = false;
        if (theme == 1) {
            p.disabled_tab_fore_color = 0x00A0A0A0;
            p.focused_color = 0x00404040;
            p.hover_color = 0x00C0C0C0;
            p.inactive_tab_back_start_color = 0x00FFFFFF;
            p.inactive_tab_back_end_color = 0x00EAF0F0;
            p.outer_border_color = 0x009B9C91;
            p.top_left_inner_border_color = 0x00FFFFFF;
            tabs = {Tab(" 工资计算 "), Tab(" 国家政策 ")};
        } else {
            p.disabled_tab_fore_color = 0x80000015;
            p.focused_color = 0x00CBBDAF;
            p.hover_color = 0x00EBDDCF;
            p.inactive_tab_back_start_color = p.inactive_tab_back_end_color = 0x00FFFFFF;
            p.inactive_tab_fore_color = 0x00808080;
            p.outer_border_color = 0x00A0A0A0;
            p.tab_strip_back_color = 0x00FFFFFF;
            tabs = {Tab(" 个人所得税说明 "), Tab(" 社会保险缴费比例 ")};
        }
    }

    static TabRecord Tab(const char* caption) {
        TabRecord t;
        t.caption = caption;
        return t;
    }

    StripLook Look() const {
        StripLook look(p);
        look.width = kW;
        look.height = kH;
        look.active_font = gfx::Font(p.active_tab_font);
        look.inactive_font = gfx::Font(p.inactive_tab_font);
        return look;
    }

    // The width the layout gives a caption: measured in the theme's font, plus 14.
    int Width(int i) const {
        const gfx::Font f(p.tab_theme == 2 ? p.active_tab_font : p.inactive_tab_font);
        return f.text_width(tabs[static_cast<std::size_t>(i)].caption) + 14;
    }

    const gfx::Surface& Draw() {
        surface = gfx::Surface(kW, kH);
        gfx::Canvas canvas(surface);
        PaintStrip(canvas, Look(), tabs);
        return surface;
    }

    TabProperties p;
    std::vector<TabRecord> tabs;
    gfx::Surface surface;
};

TEST(Layout, ThemeOneTabsStandOnTheRowAndShareTheEdgeAfterTheActiveTab) {
    Strip s(1);
    LayOutTabs(s.Look(), s.tabs);
    const int w0 = s.Width(0), w1 = s.Width(1);
    EXPECT_EQ(s.tabs[0].tab, (TabRecord::Box{0, 0, w0, 20}));
    EXPECT_EQ(s.tabs[1].tab, (TabRecord::Box{w0, 2, w0 + w1, 20}));
    EXPECT_EQ(s.tabs[1].control_box, (TabRecord::Box{w0 + w1 - 13, 8, w0 + w1 - 3, 18}));

    Strip second(1, 1);
    LayOutTabs(second.Look(), second.tabs);
    EXPECT_EQ(second.tabs[0].tab, (TabRecord::Box{2, 2, w0 + 1, 20}));
    EXPECT_EQ(second.tabs[1].tab, (TabRecord::Box{w0 + 1, 0, w0 + 1 + w1, 20}));
}

TEST(Layout, ThemeTwoMeasuresInTheActiveFontWithoutGaps) {
    Strip s(2, 1);
    LayOutTabs(s.Look(), s.tabs);
    const int w0 = s.Width(0), w1 = s.Width(1);
    EXPECT_EQ(s.tabs[0].tab, (TabRecord::Box{2, 2, w0 + 1, 20}));
    EXPECT_EQ(s.tabs[1].tab, (TabRecord::Box{w0 + 1, 0, w0 + 1 + w1, 20}));
}

TEST(Layout, AMarkedCaptionIsMeasuredOneCharacterShort) {
    Strip s(1);
    s.tabs[0].caption = "&Salary";
    s.tabs[1].caption = "A&&B";
    LayOutTabs(s.Look(), s.tabs);
    const gfx::Font f(s.p.inactive_tab_font);
    EXPECT_EQ(s.tabs[0].tab.right, f.text_width("&Salar") + 14);
    EXPECT_EQ(s.tabs[1].tab.right - s.tabs[1].tab.left, f.text_width("A&") + 14);
}

TEST(ThemeOne, PageFrameStripLineAndTheOpenActiveTab) {
    Strip s(1);
    const gfx::Surface& px = s.Draw();
    const int w0 = s.Width(0), r1 = w0 + s.Width(1);
    const std::uint32_t outer = 0x009B9C91, white = 0x00FFFFFF;
    EXPECT_EQ(At(px, 300, 200), white);                   // the page
    EXPECT_EQ(At(px, kW - 2, 10), Resolved(0x8000000F));  // the strip right of the tabs
    EXPECT_EQ(At(px, 0, 200), outer);                     // page frame: left,
    EXPECT_EQ(At(px, kW - 1, 200), outer);                // right,
    EXPECT_EQ(At(px, 300, kH - 1), outer);                // bottom
    EXPECT_EQ(At(px, r1, 20), outer);                     // the strip line from tab 1's right edge
    EXPECT_EQ(At(px, kW - 1, 20), outer);                 // to the control's
    EXPECT_EQ(At(px, w0 / 2, 20), white);                 // no bottom line under the active tab
    EXPECT_EQ(At(px, 0, 5), outer);                       // its left edge,
    EXPECT_EQ(At(px, w0 - 1, 10), outer);                 // and its right edge
    EXPECT_EQ(At(px, w0 + 4, 20), outer);                 // tab 1's bottom line
    EXPECT_EQ(At(px, w0 + 4, 2), outer);                  // its square top next to the active tab
    EXPECT_EQ(At(px, w0 + 4, 1), Resolved(0x8000000F));   // two pixels lower than tab 0
    EXPECT_EQ(At(px, r1 - 1, 10), outer);                 // its right edge
    EXPECT_EQ(At(px, r1 - 2, 3), outer);                  // and right diagonal
}

TEST(ThemeOne, InactiveBodyIsAGradientFromStartToEnd) {
    Strip s(1);
    const gfx::Surface& px = s.Draw();
    const int x = s.Width(0) + 3;  // left of the caption
    // Rows 2..20 go from FFFFFF to EAF0F0 (blue 255 -> 234, green and red 255 -> 240); row 8 is a third.
    EXPECT_EQ(At(px, x, 4), gfx::Color::from_rgb(253, 253, 253).bgr());
    EXPECT_EQ(At(px, x, 8), gfx::Color::from_rgb(250, 250, 248).bgr());
    EXPECT_EQ(At(px, x, 19), gfx::Color::from_rgb(241, 241, 235).bgr());
}

TEST(ThemeOne, SelectionBandOnTheActiveTab) {
    Strip s(1);
    const gfx::Surface& px = s.Draw();
    const int mid = s.Width(0) / 2;
    EXPECT_EQ(At(px, mid, 0), Shade(0x00404040, -21));
    EXPECT_EQ(At(px, mid, 1), 0x00404040u);
    EXPECT_EQ(At(px, mid, 2), 0x00404040u);
    EXPECT_EQ(At(px, mid, 3), Shade(0x00404040, 21));
    s.p.focused_color = s.p.active_tab_back_start_color;  // a band in the tab's own colour is left out
    const gfx::Surface& plain = s.Draw();
    EXPECT_EQ(At(plain, mid, 1), 0x00FFFFFFu);
}

TEST(ThemeOne, NeighboursRoundTheirCornersWhenTheActiveTabIsLow) {
    Strip s(1);
    s.p.active_tab_height = 19;
    const gfx::Surface& px = s.Draw();
    const int l1 = s.Width(0);                       // the row is 19 high: tab 1 runs from y 1 to 19
    EXPECT_EQ(At(px, l1, 1), Resolved(0x8000000F));  // the corner is cut
    EXPECT_EQ(At(px, l1 + 2, 1), 0x009B9C91u);
    EXPECT_EQ(At(px, l1, 5), 0x009B9C91u);
}

TEST(ThemeOne, TheHoverBandComesAndGoesByExclusiveOr) {
    Strip s(1);
    s.Draw();
    const gfx::Surface before = s.surface;
    gfx::Canvas canvas(s.surface);
    LayOutTabs(s.Look(), s.tabs);
    ASSERT_TRUE(HasBand(s.p, 1));
    const XorPatch band(canvas, BandPixels(s.p, s.tabs, 1));
    band.Apply(canvas);
    const int mid = (s.tabs[1].tab.left + s.tabs[1].tab.right) / 2;
    EXPECT_EQ(At(s.surface, mid, s.tabs[1].tab.top + 1), 0x00C0C0C0u);
    EXPECT_EQ(At(s.surface, mid, s.tabs[1].tab.top), Shade(0x00C0C0C0, -21));
    EXPECT_FALSE(s.surface.same_pixels(before));
    band.Apply(canvas);
    EXPECT_TRUE(s.surface.same_pixels(before));
}

TEST(ThemeOne, NoHoverBandInTheTabsOwnColours) {
    Strip s(1);
    s.p.hover_color = s.p.inactive_tab_back_start_color;
    EXPECT_FALSE(HasBand(s.p, 1));
    Strip two(2);
    EXPECT_FALSE(HasBand(two.p, 1));
}

TEST(ThemeTwo, ActiveTabOpensIntoThePageAndInactiveTabsAreSeparated) {
    Strip s(2);
    const gfx::Surface& px = s.Draw();
    const int r0 = s.Width(0), r1 = r0 + s.Width(1);
    const std::uint32_t outer = 0x00A0A0A0, white = 0x00FFFFFF;
    EXPECT_EQ(At(px, 5, 0), outer);              // the active tab's top,
    EXPECT_EQ(At(px, 0, 10), outer);             // left edge,
    EXPECT_EQ(At(px, r0, 10), 0x00A0A0A0u);      // right edge in the inner border colour,
    EXPECT_EQ(At(px, 5, 21), white);             // and the line under it in its own end colour
    EXPECT_EQ(At(px, r1 - 1, 10), 0x00808080u);  // a separator at the inactive tab's right
    EXPECT_EQ(At(px, r0 + 5, 21), outer);        // the inactive tab's bottom line
    EXPECT_EQ(At(px, kW - 3, 21), outer);        // the strip line after the last tab
    EXPECT_EQ(At(px, kW - 1, 22), outer);        // the short ends of the page frame
    EXPECT_EQ(At(px, kW - 1, 100), outer);
    EXPECT_EQ(At(px, 300, 200), white);
}

TEST(ThemeTwo, NoSeparatorLeftOfTheActiveTab) {
    Strip s(2, 1);
    const gfx::Surface& px = s.Draw();
    const int r0 = s.Width(0) + 1;
    EXPECT_EQ(At(px, r0 - 1, 10), 0x00FFFFFFu);
}

TEST(Gradient, EqualColoursGiveAPlainFill) {
    gfx::Surface s(10, 10);
    gfx::Canvas c(s);
    GradientFill(c, 0, 0, 10, 9, gfx::Color::from_bgr(0x123456), gfx::Color::from_bgr(0x123456), -1, false, false);
    for (int y = 0; y < 10; ++y) EXPECT_EQ(At(s, 5, y), 0x123456u);
}

// A row whose colour part falls exactly halfway between two whole values takes the even one,
// for every height and step, as if the parts were worked out without any rounding error.
struct HalfCase {
    int rows;   // B - T
    int start;  // the red part at row T
    int end;    // and at row B
    int row;    // a row where the part is a whole number and a half
    int expect;
};

class GradientHalves : public ::testing::TestWithParam<HalfCase> {};

TEST_P(GradientHalves, GoToTheEvenNeighbour) {
    const HalfCase& c = GetParam();
    gfx::Surface s(4, c.rows + 1);
    gfx::Canvas canvas(s);
    GradientFill(canvas, 0, 0, 4, c.rows, gfx::Color::from_rgb(c.start, 0, 0), gfx::Color::from_rgb(c.end, 0, 0), -1,
                 false, false);
    EXPECT_EQ(int{s.pixel(1, c.row).r}, c.expect);
}

INSTANTIATE_TEST_SUITE_P(Gradient, GradientHalves,
                         ::testing::Values(HalfCase{18, 0, 75, 15, 62},    // 62.5
                                           HalfCase{18, 1, 148, 15, 124},  // 123.5
                                           HalfCase{20, 0, 82, 15, 62},    // 61.5
                                           HalfCase{20, 0, 166, 15, 124},  // 124.5
                                           HalfCase{14, 0, 29, 7, 14},     // 14.5
                                           HalfCase{14, 1, 62, 7, 32},     // 31.5
                                           HalfCase{18, 255, 240, 3, 252}  // 252.5, the outer strip's tabs
                                           ));

}  // namespace
}  // namespace kes::tabstrip
