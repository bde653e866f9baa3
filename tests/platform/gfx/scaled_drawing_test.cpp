// Drawing on a surface with a scale (a high-density screen): shapes, fills and pictures are the
// scale-1 picture enlarged pixel for pixel, gradients step by the surface's own rows, and text
// is rasterised at the larger size instead of enlarged.
#include <gtest/gtest.h>

#include "platform/gfx/canvas.h"
#include "tests/platform/gfx/pixels.h"

namespace kes::gfx {
namespace {

constexpr Color kPaper{250, 240, 230};
constexpr Color kInk{20, 30, 120};

// Every kind of shape, through a translation, a clip and each raster mode.
void DrawShapes(Canvas& c) {
    Bitmap checker(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) checker.set_pixel(x, y, (x + y) % 2 ? kInk : Color{200, 60, 60});
    c.fill_rect({0, 0, 60, 40}, kPaper);
    c.translate(2, 1);
    c.line({0, 0}, {30, 0}, kInk);
    c.line({1, 3}, {20, 11}, kInk);
    c.outline_rect(3, 14, 10, 6, Color{0, 128, 0});
    c.edge({16, 14, 12, 10}, Edge::Raised);
    c.edge({30, 14, 12, 10}, Edge::Sunken);
    c.set_pen(kInk);
    c.set_brush(Color{200, 220, 255});
    c.round_rect({44, 2, 12, 10}, 6, 6);
    c.focus_rect({2, 26, 14, 8});
    c.draw_bitmap(checker, {20, 27});
    c.save();
    c.clip_rect({36, 26, 6, 6});
    c.set_raster_mode(RasterMode::Xor);
    c.fill_rect({34, 24, 12, 12}, Color{255, 255, 0});
    c.restore();
    c.set_pixel({50, 30}, kInk);
}

TEST(ScaledDrawing, ShapesFillsAndPicturesAreTheScaleOnePictureEnlarged) {
    Surface one(60, 40);
    Canvas c1(one);
    DrawShapes(c1);
    for (const int s : {2, 3}) {
        Surface big = Surface::scaled(60, 40, s);
        ASSERT_EQ(big.size(), (Size{60 * s, 40 * s}));
        Canvas cs(big);
        EXPECT_EQ(cs.clip().bounds(), (Rect{0, 0, 60, 40})) << "the canvas works in design pixels";
        DrawShapes(cs);
        int differing = 0;
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x)
                if (big.raw_pixel(x, y) != one.raw_pixel(x / s, y / s)) ++differing;
        EXPECT_EQ(differing, 0) << "scale " << s;
        EXPECT_EQ(cs.pixel({50, 30}), kInk) << "read back by design pixel";
    }
}

TEST(ScaledDrawing, APictureAtTheSurfacesScaleIsCopiedPixelForPixel) {
    Bitmap fine = Bitmap::scaled(2, 1, 2);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) fine.set_pixel(x, y, Color::from_rgb(60 * x, 10 * y, 0));
    Surface big = Surface::scaled(4, 3, 2, 0xFFFFFFFFu);
    Canvas(big).draw_bitmap(fine, {1, 1});
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(big.pixel(2 + x, 2 + y), fine.pixel(x, y)) << x << ',' << y;
}

TEST(ScaledDrawing, AGradientStepsByTheSurfacesOwnRows) {
    Surface big = Surface::scaled(4, 10, 2);
    Canvas(big).vertical_gradient({0, 0, 4, 10}, Color{0, 0, 0}, Color{0, 0, 190});
    EXPECT_EQ(big.pixel(0, 0), (Color{0, 0, 0}));
    EXPECT_EQ(big.pixel(7, 19), (Color{0, 0, 190}));
    for (int y = 1; y < big.height(); ++y) EXPECT_EQ(big.pixel(3, y).b, 10 * y) << "row " << y;
}

TEST(ScaledDrawing, TextIsRasterisedAtTheLargerSizeWhereScaleOneLaidItOut) {
    const Font font("宋体", 9);
    const std::string text = "工资计算 Pay";
    Surface one(120, 20, kPaper.argb());
    Canvas c1(one);
    c1.set_font(font);
    c1.set_text_color(kInk);
    c1.draw_text(text, {4, 2, 110, 16}, kTextSingleLine | kTextNoPrefix);
    Surface big = Surface::scaled(120, 20, 2, kPaper.argb());
    Canvas c2(big);
    c2.set_font(font);
    c2.set_text_color(kInk);
    c2.draw_text(text, {4, 2, 110, 16}, kTextSingleLine | kTextNoPrefix);

    const Rect ink1 = testing::ink_bounds(one, kPaper), ink2 = testing::ink_bounds(big, kPaper);
    ASSERT_FALSE(ink1.is_empty());
    // Where scale 1 put it, give or take a pixel of the larger glyphs' own bearings.
    EXPECT_NEAR(ink2.x, 2 * ink1.x, 2);
    EXPECT_NEAR(ink2.y, 2 * ink1.y, 2);
    EXPECT_NEAR(ink2.right(), 2 * ink1.right(), 3);
    EXPECT_NEAR(ink2.bottom(), 2 * ink1.bottom(), 3);
    // Enlarged text would repeat every row and column; rasterised text does not.
    int rows_unlike_their_twin = 0;
    for (int y = 0; y + 1 < big.height(); y += 2)
        for (int x = 0; x < big.width(); ++x)
            if (big.raw_pixel(x, y) != big.raw_pixel(x, y + 1)) {
                ++rows_unlike_their_twin;
                break;
            }
    EXPECT_GT(rows_unlike_their_twin, 3);
}

}  // namespace
}  // namespace kes::gfx
