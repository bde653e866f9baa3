#include <gtest/gtest.h>

#include "platform/gfx/region.h"
#include "tests/platform/gfx/pixels.h"

namespace kes::gfx {
namespace {

using testing::area;
using testing::PixelSet;

PixelSet pixels_of(const Region& r) {
    PixelSet out;
    for (const Rect& part : r.rects())
        for (const auto& p : area(part)) EXPECT_TRUE(out.insert(p).second) << "rectangles overlap";
    return out;
}

TEST(Region, SetOperationsAndHitTests) {
    const Region a(Rect{0, 0, 10, 10});
    const Region b(Rect{5, 5, 10, 10});

    PixelSet both = area({0, 0, 10, 10});
    for (const auto& p : area({5, 5, 10, 10})) both.insert(p);
    EXPECT_EQ(pixels_of(a.united(b)), both);
    EXPECT_EQ(a.intersected(b), Region(Rect{5, 5, 5, 5}));
    PixelSet rest = area({0, 0, 10, 10});
    for (const auto& p : area({5, 5, 5, 5})) rest.erase(p);
    EXPECT_EQ(pixels_of(a.subtracted(b)), rest);
    EXPECT_EQ(a.united(b).bounds(), (Rect{0, 0, 15, 15}));

    // The same pixels built two ways compare equal.
    EXPECT_EQ(Region(Rect{0, 0, 4, 2}).united(Rect{0, 2, 4, 2}), Region(Rect{0, 0, 4, 4}));
    EXPECT_EQ(Region(Rect{0, 0, 2, 4}).united(Rect{2, 0, 2, 4}), Region(Rect{0, 0, 4, 4}));
    EXPECT_TRUE(a.subtracted(a).is_empty());
    EXPECT_TRUE(Region(Rect{3, 3, 0, 5}).is_empty());

    const Region hole = a.subtracted(Rect{3, 3, 4, 4});
    struct Hit {
        Point p;
        bool inside;
    };
    for (const Hit& h : {Hit{{0, 0}, true}, Hit{{9, 9}, true}, Hit{{10, 5}, false}, Hit{{5, 10}, false},
                         Hit{{3, 3}, false}, Hit{{6, 6}, false}, Hit{{7, 6}, true}, Hit{{-1, 0}, false}})
        EXPECT_EQ(hole.contains(h.p), h.inside) << h.p.x << "," << h.p.y;
    // The hole is columns and rows 3..6 of a 10 x 10 square.
    struct Overlap {
        Rect r;
        bool meets;
    };
    for (const Overlap& o :
         {Overlap{{8, 8, 5, 5}, true}, Overlap{{4, 4, 2, 2}, false}, Overlap{{3, 3, 4, 4}, false},
          Overlap{{3, 3, 5, 4}, true}, Overlap{{10, 0, 5, 10}, false}, Overlap{{0, 10, 10, 1}, false},
          Overlap{{-5, -5, 6, 6}, true}, Overlap{{2, 2, 0, 5}, false}, Overlap{{-5, 3, 30, 1}, true}})
        EXPECT_EQ(hole.intersects(o.r), o.meets) << o.r.x << "," << o.r.y << " " << o.r.width << "x" << o.r.height;
    EXPECT_FALSE(Region().intersects({0, 0, 5, 5}));
    EXPECT_TRUE(hole.translated(100, 50).contains({100, 50}));
    EXPECT_FALSE(hole.translated(100, 50).contains({0, 0}));
}

// The same pixels as a region built one pixel at a time by the general union.
Region region_of(const PixelSet& pixels) {
    Region out;
    for (const auto& [x, y] : pixels) out = out.united(Region(Rect{x, y, 1, 1}));
    return out;
}

// A rectangle is cut band by band, not by the general operation: the pixels must be right and
// the bands merged as any other way of making them would.
TEST(Region, CuttingByARectangle) {
    const Region ring = Region(Rect{0, 0, 20, 20}).subtracted(Region(Rect{5, 5, 10, 10}).united(Rect{30, 0, 1, 1}));
    const Region steps = Region(Rect{0, 0, 10, 4}).united(Rect{0, 4, 14, 4}).united(Rect{2, 8, 6, 4});
    const Region rounded = Region::rounded_shape({0, 0, 24, 16}, 12, 12);
    const Rect cuts[] = {{0, 0, 20, 20}, {3, 3, 4, 14},  {-5, -5, 8, 8}, {6, 6, 8, 8},    {0, 9, 40, 2},
                         {15, 0, 3, 30}, {25, 25, 5, 5}, {4, 4, 0, 6},   {-10, 2, 60, 3}, {10, 0, 4, 4}};
    for (const Region& shape : {ring, steps, rounded, Region(Rect{2, 2, 12, 12}), Region()}) {
        const PixelSet before = pixels_of(shape);
        for (const Rect& cut : cuts) {
            SCOPED_TRACE(::testing::Message() << cut.x << "," << cut.y << " " << cut.width << "x" << cut.height);
            const PixelSet inside = area(cut);
            PixelSet kept, taken;
            for (const auto& p : before) (inside.count(p) ? kept : taken).insert(p);
            EXPECT_EQ(shape.intersected(cut), region_of(kept));
            EXPECT_EQ(shape.subtracted(cut), region_of(taken));
            EXPECT_EQ(Region(cut).intersected(shape), region_of(kept));
        }
    }
}

// A shape for a w x h window is made from (0, 0, w + 1, h + 1) and covers w x h.
TEST(Region, RoundedRectanglesCoverOnePixelLessAndCutTheCorners) {
    const int w = 30, h = 20;
    const Region plain = Region::rounded_rect(0, 0, w + 1, h + 1, 0, 0);
    EXPECT_EQ(plain, Region(Rect{0, 0, w, h}));

    const Region small = Region::rounded_rect(0, 0, w + 1, h + 1, 3, 3);
    PixelSet expected = area({0, 0, w, h});
    for (const auto& p : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}})
        expected.erase(p);
    EXPECT_EQ(pixels_of(small), expected) << "a 3 x 3 ellipse cuts just the corner pixels";

    const Region big = Region::rounded_rect(0, 0, w + 1, h + 1, 18, 18);
    EXPECT_EQ(big.bounds(), (Rect{0, 0, w, h}));
    for (Point p : {Point{1, 1}, Point{2, 2}, Point{w - 2, 1}, Point{1, h - 2}, Point{w - 3, h - 3}})
        EXPECT_FALSE(big.contains(p)) << p.x << "," << p.y;
    for (Point p : {Point{w / 2, 0}, Point{0, h / 2}, Point{w - 1, h / 2}, Point{w / 2, h - 1}, Point{5, 5}})
        EXPECT_TRUE(big.contains(p)) << p.x << "," << p.y;
    // Symmetric left to right and top to bottom.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            EXPECT_EQ(big.contains({x, y}), big.contains({w - 1 - x, y}));
            EXPECT_EQ(big.contains({x, y}), big.contains({x, h - 1 - y}));
        }

    // An ellipse larger than the rectangle is limited to it; the shape stays inside.
    const Region pill = Region::rounded_shape({0, 0, 10, 4}, 40, 40);
    EXPECT_FALSE(pill.is_empty());
    EXPECT_TRUE(Rect(0, 0, 10, 4).contains(pill.bounds()));
}

}  // namespace
}  // namespace kes::gfx
