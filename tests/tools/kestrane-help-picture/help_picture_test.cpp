/*
 * Tests how the help picture is made from a screenshot of the main window. help_map scales a crop
 * rectangle whole onto a picture of kHelpPictureWidth by kHelpPictureHeight (456 by 343, as the
 * first map case shows) and centres it. help_backdrop shrinks the cropped window by averaging.
 * help_callouts places five text boxes and lets some of them point arrows at the given controls.
 * HelpPicture puts these together, and its result must be wholly opaque grey. The fixture paints
 * its window in full colours, so first_colour catches any pixel that escapes the grey conversion.
 */
#include "tools/kestrane-help-picture/help_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"

namespace kes::app {
namespace {

using gfx::Color;
using gfx::Rect;

// The form's face colour; the fixture's window surface starts filled with it.
constexpr Color kFace = Color::from_rgb(212, 208, 200);

// The main window as blocks: a grey form with a title bar, a white page with two groups of
// fields, and the four explained controls in full colours a missed grey conversion would show.
class HelpPictureTest : public ::testing::Test {
protected:
    // Paints back to front: title bar, white page, two framed groups of three rows by two sunken
    // fields, then the four controls last, so that nothing painted later covers their colours.
    HelpPictureTest() : window(666, 500, kFace.argb()) {
        gfx::Canvas c(window);
        c.fill_rect({0, 0, 666, 24}, Color::from_rgb(10, 36, 106));
        c.fill_rect({8, 50, 650, 420}, gfx::kWhite);
        for (int group = 0; group < 2; ++group) {
            c.frame_rect({16, 70 + group * 130, 460, 125}, Color::from_rgb(128, 128, 128));
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 2; ++col) {
                    const Rect field{90 + col * 170, 90 + group * 130 + row * 28, 80, 20};
                    // A blue block is moved 70 pixels left of each field and shrunk, so coloured
                    // pixels lie beside the fields as well as on them.
                    c.fill_rect(field.translated(-70, 4).inflated(-10, -4), Color::from_rgb(0, 0, 255));
                    c.edge(field, gfx::Edge::Sunken);
                }
        }
        c.fill_rect(anchors.check_ji, Color::from_rgb(255, 0, 0));
        c.fill_rect(anchors.check_old, Color::from_rgb(0, 160, 0));
        c.fill_rect(anchors.compute, Color::from_rgb(255, 200, 0));
        c.fill_rect(anchors.wage_field.inflated(-2, -2), Color::from_rgb(255, 255, 180));
    }

    gfx::Surface window;
    // The crop and the four control rectangles; the callout test copies these and replaces only
    // the crop.
    HelpAnchors anchors{
        {8, 50, 650, 300}, {330, 180, 120, 16}, {90, 90, 80, 20}, {330, 300, 120, 16}, {490, 300, 52, 40}};
};

// The first pixel that is not an opaque grey, as text; empty when there is none.
std::string first_colour(const gfx::Surface& s) {
    // Scans rows from the top. A pixel fails when its alpha byte is not 0xFF or its red, green and
    // blue differ, and the answer names its place and raw value for the failure message.
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const std::uint32_t v = s.raw_pixel(x, y);
            const Color c = Color::from_argb(v);
            if ((v >> 24) != 0xFF || c.r != c.g || c.g != c.b)
                return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(v);
        }
    return "";
}

// Counts raw pixels that differ inside r. r must lie inside both surfaces, which is why the caller
// clips it to the picture first.
int changed_in(const gfx::Surface& a, const gfx::Surface& b, Rect r) {
    int n = 0;
    for (int y = r.top(); y < r.bottom(); ++y)
        for (int x = r.left(); x < r.right(); ++x) n += a.raw_pixel(x, y) != b.raw_pixel(x, y);
    return n;
}

// Counts pixels whose red is below 128. On a grey picture that follows their brightness, so dark
// text in a pale box raises the count.
int dark_in(const gfx::Surface& s, Rect r) {
    int n = 0;
    for (int y = r.top(); y < r.bottom(); ++y)
        for (int x = r.left(); x < r.right(); ++x) n += s.pixel(x, y).r < 128;
    return n;
}

TEST(HelpPicture, MapsTheCropWholeAndCentredOntoThePicture) {
    struct Case {
        const char* name;
        Rect crop, r, expected;
    };
    // With a 456 by 343 picture, a 912 by 343 crop is scaled by 456/912 to 456 by 172 and placed
    // (343-172)/2 = 85 rows down. A 228 by 343 crop keeps scale 1 and moves (456-228)/2 = 114
    // columns right.
    const Case cases[] = {
        {"the picture's own size moves only", {100, 50, 456, 343}, {110, 60, 20, 10}, {10, 10, 20, 10}},
        {"twice the size halves", {0, 0, 912, 686}, {100, 50, 40, 21}, {50, 25, 20, 11}},
        {"a wide crop sits in the middle", {0, 0, 912, 343}, {0, 0, 912, 343}, {0, 85, 456, 172}},
        {"a tall crop sits in the middle", {0, 0, 228, 343}, {0, 0, 228, 343}, {114, 0, 228, 343}},
        {"an empty crop shows nothing", {0, 0, 0, 0}, {1, 1, 5, 5}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(help_map(c.crop, c.r), c.expected) << c.name;
}

TEST(HelpPicture, AveragesTheAreaEachPixelCovers) {
    // One-pixel black and white squares halved in size: every pixel covers two of each.
    gfx::Surface board(912, 686);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x) board.set_pixel(x, y, (x + y) % 2 ? gfx::kWhite : gfx::kBlack);
    // The board is twice the picture's size each way, so each picture pixel averages a two by two
    // block of two black and two white pixels. That gives 127.5, which may come out as 127 or 128.
    const gfx::Surface picture = help_backdrop(board, board.rect());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) ASSERT_NEAR(picture.pixel(x, y).r, 128, 1) << x << "," << y;
}

TEST(HelpPicture, KeepsTheCropsShapeOnItsOwnBackground) {
    gfx::Surface page(666, 500, gfx::kWhite.argb());
    gfx::Canvas(page).fill_rect({200, 150, 100, 100}, Color::from_rgb(0, 0, 128));
    // The 666 by 300 crop is limited by its width to scale 456/666. Its 300 rows become about 205
    // of the 343, and the rest is split above and below.
    const gfx::Surface picture = help_backdrop(page, {0, 100, 666, 300});
    Rect square;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y).r < 128) square = square.united({x, y, 1, 1});
    EXPECT_NEAR(square.width, square.height, 1);
    // A 100 pixel square at scale 456/666 comes to about 68 pixels.
    EXPECT_NEAR(square.width, 100 * 456 / 666, 1);
    // The band above and below the wide crop continues the white page.
    EXPECT_EQ(picture.pixel(0, 0), gfx::kWhite);
    EXPECT_EQ(picture.pixel(455, 342), gfx::kWhite);
}

TEST_F(HelpPictureTest, CalloutsStayOnTheGreyPictureAndPointAtTheirControls) {
    struct Case {
        const char* name;
        Rect crop;
        bool controls = true;  // false: the caller gave no control rectangles
    };
    const Case cases[] = {
        {"the upper part of the pay tab", {8, 50, 650, 300}},
        {"the wage field and the compute button in the crop's corners", Rect::from_edges(90, 90, 542, 340)},
        {"the crop cuts the compute button", Rect::from_edges(8, 50, 520, 330)},
        {"a crop reaching off the window", {300, 60, 500, 480}},
        {"no controls given", {8, 50, 650, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without controls every anchor but the crop is empty, and no callout may point.
        HelpAnchors a = c.controls ? anchors : HelpAnchors{};
        a.crop = c.crop;
        const gfx::Surface picture = HelpPicture(window, a);
        ASSERT_EQ(picture.size(), (gfx::Size{kHelpPictureWidth, kHelpPictureHeight}));
        // Boxes, text and arrows must be grey as well.
        EXPECT_EQ(first_colour(picture), "");

        const gfx::Surface backdrop = help_backdrop(window, a.crop);
        const std::vector<HelpCallout> callouts = help_callouts(backdrop, a);
        ASSERT_EQ(callouts.size(), 5u);
        // The whole crop mapped onto itself: the part of the picture the window fills, without the
        // bands beside it.
        const Rect image = help_map(a.crop, a.crop);
        // In the order of the first four callouts, which the loop relies on when it takes
        // controls[i].
        const Rect controls[] = {a.check_ji, a.wage_field, a.check_old, a.compute};
        int pointing = 0;
        for (std::size_t i = 0; i < callouts.size(); ++i) {
            const HelpCallout& co = callouts[i];
            SCOPED_TRACE(co.text);
            EXPECT_TRUE(picture.rect().contains(co.box));
            EXPECT_GT(dark_in(picture, co.box.inflated(-2, -2)), 20) << "no text in the box";
            // Each box is checked against every box before it, so no two overlap.
            for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(co.box.intersects(callouts[j].box));
            if (!co.target) continue;
            ++pointing;
            // A control cut by the crop, as in the third case, is pointed at only where it shows.
            // One wholly off the crop maps to an empty rectangle, and then only the containment
            // check below applies.
            const Rect shown = help_map(a.crop, controls[i]).intersected(image);
            if (!shown.is_empty()) {
                EXPECT_EQ(*co.target, shown);
            }
            EXPECT_TRUE(image.contains(*co.target));
            EXPECT_FALSE(co.box.intersects(*co.target)) << "the box hides its control";
            // The arrow must end within 3 pixels of its control's rectangle.
            EXPECT_TRUE(co.target->inflated(3, 3).contains(co.to)) << "the arrow ends away from its control";
            // An arrow is found as pixels that differ from the backdrop near the control. The area
            // is clipped to the picture, so changed_in never reads outside it.
            EXPECT_GT(changed_in(picture, backdrop, co.target->inflated(4, 4).intersected(picture.rect())), 0)
                << "no arrow at the control";
        }
        EXPECT_EQ(pointing, c.controls ? 4 : 0);
    }
}

}  // namespace
}  // namespace kes::app
