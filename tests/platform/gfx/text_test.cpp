/*
 * Checks how fonts are chosen, measured, laid out and drawn on a Surface through a Canvas, using
 * the shared pixel helpers ink and ink_bounds to find where non-white pixels landed on a white
 * strip. The TextTest fixture owns one 300 x 60 surface and a canvas bound to it, and each case
 * calls clear() before drawing so that ink from an earlier draw is never counted. The metrics
 * tests fix pixel sizes and line heights. The layout tests call layout_text directly and compare
 * its lines, origins and bounds. The drawing tests then confirm that the pixels agree with what
 * layout and measurement report.
 */
#include <gtest/gtest.h>

#include "platform/gfx/canvas.h"
#include "platform/gfx/utf8.h"
#include "tests/platform/gfx/pixels.h"

namespace kes::gfx {
namespace {

using testing::ink;
using testing::ink_bounds;

// The family that the checks below expect for the Song requests, for an unknown face and for
// Chinese characters drawn under a Latin face.
const char* const kSong = "AR PL UMing CN";

// The third argument is the weight, so the bold variant differs from song9 only in 700 instead of
// 400.
Font song9() { return Font("宋体", 9, 400, 134); }
Font song9_bold() { return Font("宋体", 9, 700, 134); }
Font song75() { return Font("宋体", 7.5, 400, 134); }
Font tahoma() { return Font("Tahoma", 8.25, 400, 0); }
// Only italic is set, so the face and size are whatever FontSpec defaults to; the spill case below
// allows this font one row outside its line.
Font song9_italic() {
    FontSpec request;
    request.italic = true;
    return Font(request);
}

// A white strip to draw one line of black text on.
class TextTest : public ::testing::Test {
protected:
    // The surface is declared before the canvas, so it is built first and the canvas is bound to
    // an existing surface; every pixel starts white, so any non-white pixel counts as ink.
    TextTest() : surface(300, 60, kWhite.argb()), canvas(surface) {}
    // Repaints only the surface; the canvas and its settings are not rebuilt.
    void clear() { surface.fill(kWhite.argb()); }

    Surface surface;
    Canvas canvas;
};

TEST_F(TextTest, SizesAndMetricsOfTheProgramsFonts) {
    struct Case {
        Font font;
        int pixels;
        int height;
    };
    // Line heights of the faces the program names, at 96 dots per inch.
    const Case cases[] = {{song9(), 12, 12}, {song9_bold(), 12, 12}, {song75(), 10, 10}, {tahoma(), 11, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font.request().face + " " + std::to_string(c.font.request().points));
        // pixel_size is the em in pixels; for 9, 8.25 and 7.5 points it matches points_to_pixels
        // below (12, 11 and 10).
        EXPECT_EQ(c.font.pixel_size(), c.pixels);
        const FontMetrics& m = c.font.metrics();
        // Tahoma's line height of 13 exceeds its pixel size of 11, while the Song sizes have a
        // height equal to their em.
        EXPECT_EQ(m.height, c.height);
        // The ascent and descent together make the whole height, with no separate leading.
        EXPECT_EQ(m.ascent + m.descent, m.height);
        EXPECT_GT(m.average_char_width, 2);
        EXPECT_LT(m.average_char_width, c.pixels);
        // underline_row below adds underline_offset to the ascent, so the offset is measured down
        // from the baseline; keeping it under descent + 1 keeps the underline within the line.
        EXPECT_LT(m.underline_offset, m.descent + 1) << "underline inside the line";
    }
    // At 96 dpi a point is 4/3 of a pixel: 9 becomes 12, 8.25 becomes 11 and 7.5 becomes 10, and a
    // zero size is still raised to one pixel.
    EXPECT_EQ(points_to_pixels(9), 12);
    EXPECT_EQ(points_to_pixels(8.25), 11);
    EXPECT_EQ(points_to_pixels(7.5), 10);
    EXPECT_EQ(points_to_pixels(0), 1);
}

TEST_F(TextTest, ChineseDrawsInTheSongFaceAlsoThroughFallback) {
    EXPECT_EQ(song9().family(), kSong);
    // An alternate name for the same face resolves to the same family.
    EXPECT_EQ(Font("SimSun", 9).family(), kSong);
    EXPECT_EQ(tahoma().family(), "DejaVu Sans");
    EXPECT_EQ(tahoma().family_for(U'A'), "DejaVu Sans");
    EXPECT_EQ(tahoma().family_for(U'工'), kSong) << "Tahoma has no Chinese: the Song face draws it";
    // A face that cannot be found falls back to kSong rather than giving no family.
    EXPECT_EQ(Font("No Such Face", 9, 400, 134).family(), kSong);

    struct Case {
        Font font;
        int spill;  // rows of anti-aliasing allowed outside the line where no bitmap size exists
    };
    for (const Case& c :
         {Case{song9(), 0}, Case{song9_bold(), 0}, Case{song75(), 1}, Case{tahoma(), 0}, Case{song9_italic(), 1}}) {
        const Font& f = c.font;
        SCOPED_TRACE(f.request().face + " " + std::to_string(f.request().points));
        clear();
        canvas.set_font(f);
        // The string has thirteen square characters, so ink wider than twelve ems shows that each
        // character took about one em.
        canvas.draw_text("工资计算国家政策个人所得税", Point{2, 2});
        const Rect box = ink_bounds(surface, kWhite);
        // Square glyphs: ink over most of their ems, within one line.
        EXPECT_GT(box.width, 12 * f.pixel_size());
        // Glyphs reach to within three rows of the em height.
        EXPECT_GE(box.height, f.pixel_size() - 3);
        // The line box starts at y = 2 and is metrics().height rows tall; ink may pass its bottom
        // by no more than spill rows.
        EXPECT_LE(box.bottom(), 2 + f.metrics().height + c.spill);
        EXPECT_GE(box.y, 2 - c.spill);
    }

    // Bold is heavier than regular and one pixel wider per character.
    auto ink_count = [&](const Font& f) {
        clear();
        canvas.set_font(f);
        canvas.draw_text("工资", Point{2, 2});
        // The count of non-white pixels after drawing two characters serves as a measure of
        // weight.
        return ink(surface, kWhite).size();
    };
    EXPECT_GT(ink_count(song9_bold()), ink_count(song9()) + 10);
    // Two pixels more for two characters means one extra pixel of advance per character.
    EXPECT_EQ(song9_bold().text_width("工资"), song9().text_width("工资") + 2);
}

TEST_F(TextTest, ExtentsEqualTheDistanceDrawingMoves) {
    // The texts include leading and trailing spaces, mixed scripts and the empty string; for the
    // empty string text_width must be 0 so that the bar lands at x = 3, as it does in the combined
    // drawing.
    const char* const texts[] = {"工资计算", " 国家政策 ", "Tax 1234.56", "计算(C) 个人所得税", "W", ""};
    for (const Font& f : {song9(), song9_bold(), song75(), tahoma()}) {
        for (const char* t : texts) {
            SCOPED_TRACE(f.request().face + " \"" + t + "\"");
            // Text then a bar at its measured end must look exactly like text-and-bar in one go.
            canvas.set_font(f);
            clear();
            canvas.draw_text(std::string(t) + "|", Point{3, 3});
            // A copy, so the drawing made in two steps can be compared against it.
            const Surface together = surface;
            clear();
            canvas.draw_text(t, Point{3, 3});
            // If text_width differed from the pen's real advance by even one pixel, the bar would
            // land elsewhere and same_pixels would fail.
            canvas.draw_text("|", Point{3 + f.text_width(t), 3});
            EXPECT_TRUE(surface.same_pixels(together));
            // text_extent is the text width by one line height, whatever the text contains.
            EXPECT_EQ(f.text_extent(t), (Size{f.text_width(t), f.metrics().height}));
            // Measuring in a wide single-line rectangle gives the same width as text_width.
            EXPECT_EQ(canvas.measure_text(t, {0, 0, 1000, 100}, kTextSingleLine).width, f.text_width(t));
        }
    }
    // Each Song 9 Chinese character advances exactly 12 pixels, the em size.
    EXPECT_EQ(song9().text_width("工"), 12);
    EXPECT_EQ(song9().text_width("工资"), 24);
}

TEST_F(TextTest, SingleLinesAlignAndCentreVertically) {
    canvas.set_font(song9());
    const int w = song9().text_width("工资");
    const Rect r{10, 5, 100, 40};
    struct Case {
        unsigned flags;
        Point origin;
    };
    // For r = (10, 5, 100, 40) and a 12-row line: vertical centring gives 5 + (40 - 12) / 2 = 19,
    // bottom alignment gives 45 - 12 = 33, and right alignment gives 110 - w.
    const Case cases[] = {
        {kTextSingleLine, {10, 5}},
        {kTextSingleLine | kTextVCenter, {10, 5 + (40 - 12) / 2}},
        {kTextSingleLine | kTextBottom, {10, 45 - 12}},
        {kTextSingleLine | kTextCenter | kTextVCenter, {10 + (100 - w) / 2, 19}},
        {kTextSingleLine | kTextRight, {110 - w, 5}},
    };
    for (const Case& c : cases) {
        const TextLayout l = layout_text(song9(), "工资", r, c.flags);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_EQ(l.lines[0].origin, c.origin) << std::hex << c.flags;
        // bounds is the single line's box: its origin, the text width and the 12-row height.
        EXPECT_EQ(l.bounds, (Rect{c.origin.x, c.origin.y, w, 12}));
    }
    // Drawn ink sits in the line box the layout gives.
    canvas.draw_text("工资", r, kTextSingleLine | kTextVCenter | kTextCenter);
    const Rect box = ink_bounds(surface, kWhite);
    EXPECT_TRUE((Rect{10 + (100 - w) / 2, 19, w, 12}).contains(box));
    // The ink's top margin (box.y - 19) and bottom margin (31 - box.bottom(), where 31 = 19 + 12)
    // differ by at most 3 rows.
    EXPECT_LE(std::abs((box.y - 19) - (31 - box.bottom())), 3) << "ink roughly centred in the line";

    // One line ignores line breaks.
    EXPECT_EQ(layout_text(song9(), "工\n资", r, kTextSingleLine).lines.size(), 1u);
    // With kTextSingleLine the newline is dropped from the line's text rather than shown.
    EXPECT_EQ(layout_text(song9(), "工\n资", r, kTextSingleLine).lines[0].text, U"工资");
    // Without the flag, both \r\n and \n end a line, and the trailing \n still yields a third,
    // empty line.
    EXPECT_EQ(layout_text(song9(), "工\r\n资\n", r, 0).lines.size(), 3u);
}

TEST_F(TextTest, WrappingBreaksAtWordsAndBetweenChineseAndCutsLinesBelow) {
    const Font f = song9();
    canvas.set_font(f);
    struct Case {
        const char* text;
        int width;
        std::vector<std::u32string> lines;
    };
    // Four ems fit four Chinese characters. Exactly text_width("one two") fits both words, while
    // one pixel less breaks at every space, and spaces at a break are not kept. An empty line
    // between two line breaks is kept as its own line.
    const Case cases[] = {
        {"工资计算加班", 12 * 4, {U"工资计算", U"加班"}},
        {"one two three", f.text_width("one two"), {U"one two", U"three"}},
        {"one two three", f.text_width("one two") - 1, {U"one", U"two", U"three"}},
        {"计算。说明", 12 * 2, {U"计", U"算。", U"说明"}},           // a full stop does not start a line
        {"abcdefgh", f.text_width("abc"), {U"abc", U"def", U"gh"}},  // a long word breaks where it must
        {"a\n\nb", 100, {U"a", U"", U"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout l = layout_text(f, c.text, {0, 0, c.width, 200}, kTextWordBreak);
        std::vector<std::u32string> got;
        for (const TextLine& line : l.lines) {
            got.push_back(line.text);
            // No line may be wider than the rectangle, including lines made by cutting inside a
            // word.
            EXPECT_LE(line.width, c.width);
        }
        EXPECT_EQ(got, c.lines);
    }

    // Six characters, two per line, in a rectangle two and a half lines high.
    const Rect r{4, 4, 24, 30};
    const TextLayout l = layout_text(f, "工资计算加班", r, kTextWordBreak);
    ASSERT_EQ(l.lines.size(), 3u) << "the third line starts inside the rectangle";
    // Lines are 12 rows apart starting from y = 4, so the third line starts at 28. That is inside
    // r, which covers rows 4 to 33, although the line itself ends at 40.
    EXPECT_EQ(l.lines[2].origin.y, 28);
    EXPECT_EQ(layout_text(f, "工资计算加班", r, kTextWordBreak | kTextNoClip).lines.size(), 3u);
    // With a height of 24 the rectangle ends at row 28, so a line starting there lies outside it
    // and is dropped.
    EXPECT_EQ(layout_text(f, "工资计算加班", {4, 4, 24, 24}, kTextWordBreak).lines.size(), 2u);
    // With kTextCalcRect, draw_text returns the height of all three lines (3 x 12 = 36) without
    // drawing.
    EXPECT_EQ(canvas.draw_text("工资计算加班", r, kTextWordBreak | kTextCalcRect), 36);
    // Measuring counts every line, however low the rectangle.
    EXPECT_EQ(canvas.draw_text("工资计算加班", {4, 4, 24, 12}, kTextWordBreak | kTextCalcRect), 36);
    EXPECT_EQ(canvas.measure_text("工资计算加班", {4, 4, 24, 12}, kTextWordBreak).height, 36);
    EXPECT_TRUE(ink(surface, kWhite).empty()) << "measuring draws nothing";

    canvas.draw_text("工资计算加班", r, kTextWordBreak);
    // Clipped drawing keeps the third line's ink inside r.
    EXPECT_TRUE(r.contains(ink_bounds(surface, kWhite))) << "nothing outside the rectangle";
    clear();
    canvas.draw_text("工资计算加班", r, kTextWordBreak | kTextNoClip);
    // kTextNoClip lets the third line's ink run below r.bottom().
    EXPECT_GT(ink_bounds(surface, kWhite).bottom(), r.bottom());
}

// The unit labels "元/时" wrap one character a line; at 7.5 points the face drawn for 宋体 reaches a
// row below the line height, and the next line must start under that ink, not on it.
TEST_F(TextTest, WrappedLinesNeverOverlapTheInkOfTheLineAbove) {
    struct Case {
        Font font;
        int advance;  // from one line's top to the next
    };
    // Song 7.5 lines advance 11 rows although its metrics height is 10, because its ink reaches
    // one row lower; Song 9 advances by its 12-row height.
    const Case cases[] = {{song75(), 11}, {song9(), 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font.pixel_size());
        canvas.set_font(c.font);
        // A width of exactly one 元 forces one character per line.
        const TextLayout l = layout_text(c.font, "元时元", {0, 0, c.font.advance(U'元'), 60}, kTextWordBreak);
        ASSERT_EQ(l.lines.size(), 3u);
        int previous_ink_bottom = -1;
        for (const TextLine& line : l.lines) {
            clear();
            // Each line is drawn alone after clear(), so ink_bounds finds only that line's ink.
            canvas.draw_text(encode_utf8(line.text), line.origin);
            const Rect inked = ink_bounds(surface, kWhite);
            // A line's top ink row must lie below the last ink row of the line above; the starting
            // value of -1 lets the first line begin at row 0.
            EXPECT_GT(inked.y, previous_ink_bottom) << "line at " << line.origin.y;
            // bottom() is one past the last row, hence the -1.
            previous_ink_bottom = inked.bottom() - 1;
        }
        EXPECT_EQ(l.lines[1].origin.y - l.lines[0].origin.y, c.advance);
    }
}

TEST_F(TextTest, AccessKeysAreUnderlinedAndDoubleAmpersandsShowOne) {
    const Font f = song9();
    canvas.set_font(f);
    const FontMetrics& m = f.metrics();
    const Rect r{5, 5, 250, 40};
    // The line top r.y plus the ascent reaches the baseline, and underline_offset goes below it
    // from there.
    const int underline_row = r.y + m.ascent + m.underline_offset;
    // What drawing `text` adds to drawing `plain` without prefixes: exactly one row segment.
    auto added = [&](const std::string& text, unsigned flags, const std::u32string& plain, const Font& with) {
        clear();
        canvas.set_font(f);
        // The plain text is always drawn with f, so that with an underlined font the only
        // difference is the underline; the function returns every pixel where the two drawings
        // differ.
        canvas.draw_text(encode_utf8(plain), r, kTextSingleLine | kTextNoPrefix);
        const Surface without = surface;
        clear();
        canvas.set_font(with);
        canvas.draw_text(text, r, kTextSingleLine | flags);
        std::vector<std::pair<int, int>> diff;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (surface.raw_pixel(x, y) != without.raw_pixel(x, y)) diff.push_back({x, y});
        return diff;
    };

    struct Case {
        const char* text;
        unsigned flags;
        std::u32string shown;
        int underlined;  // index of the underlined character, or -1
    };
    // A single & marks the next character and is removed, && shows one &, a trailing & is dropped
    // with nothing underlined, and kTextNoPrefix keeps the text as written. In "&&&Go", && gives &
    // and the third & marks G, at index 1.
    const Case cases[] = {
        {"&File", 0, U"File", 0}, {"计算(&C)", 0, U"计算(C)", 3}, {"Tax && Pay", 0, U"Tax & Pay", -1},
        {"&&&Go", 0, U"&Go", 1},  {"End&", 0, U"End", -1},        {"&File", kTextNoPrefix, U"&File", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout l = layout_text(f, c.text, r, c.flags | kTextSingleLine);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_EQ(l.lines[0].text, c.shown);
        EXPECT_EQ(l.lines[0].underline_index, c.underlined);
        const auto diff = added(c.text, c.flags, c.shown, f);
        // Without a marked character, the drawing must match the plain text exactly.
        if (c.underlined < 0) {
            EXPECT_TRUE(diff.empty());
            continue;
        }
        // The underline spans the marked character's advance on the underline row.
        int x0 = r.x;
        // x0 is r.x plus the advances of the characters before the marked one.
        for (int i = 0; i < c.underlined; ++i) x0 += f.advance(c.shown[std::size_t(i)]);
        const int adv = f.advance(c.shown[std::size_t(c.underlined)]);
        EXPECT_FALSE(diff.empty());
        for (const auto& [x, y] : diff) {
            EXPECT_EQ(y, underline_row);
            EXPECT_GE(x, x0);
            EXPECT_LT(x, x0 + adv);
        }
        // Every pixel of the marked character's advance on that row is black, so the underline is
        // solid.
        for (int x = x0; x < x0 + adv; ++x) EXPECT_EQ(surface.pixel(x, underline_row), kBlack) << x;
    }
    // strip_prefixes applies the same & rules as layout, keeping the result in UTF-8.
    EXPECT_EQ(strip_prefixes("工资(&S) && 税"), "工资(S) & 税");
    EXPECT_EQ(f.text_width(strip_prefixes("Tax && Pay")), f.text_width("Tax & Pay"));

    // An underlined font underlines the whole line.
    FontSpec request = f.request();
    // The font itself is underlined while prefixes are off, so the underline follows the whole
    // text.
    request.underline = true;
    const auto diff = added("Tax", kTextNoPrefix, U"Tax", Font(request));
    for (const auto& [x, y] : diff) EXPECT_EQ(y, underline_row);
    for (int x = r.x; x < r.x + f.text_width("Tax"); ++x) EXPECT_EQ(surface.pixel(x, underline_row), kBlack) << x;
    // The pixel just past the text width stays white, so the underline covers exactly the text.
    EXPECT_EQ(surface.pixel(r.x + f.text_width("Tax"), underline_row), kWhite);
}

TEST_F(TextTest, OpaqueBackgroundFillsTheLineBoxTransparentLeavesIt) {
    canvas.set_font(song9());
    // The blue fill shows what the text leaves untouched.
    canvas.fill_rect({0, 0, 300, 60}, Color{0, 0, 255});
    canvas.set_text_color(kWhite);
    canvas.draw_text("工资", Point{10, 10});
    EXPECT_EQ(surface.pixel(10, 10), (Color{0, 0, 255})) << "transparent: the blue stays around the glyphs";
    // Setting a text background makes the text drawn after it opaque.
    canvas.set_text_background(Color{255, 255, 0});
    canvas.draw_text("工资", Point{10, 30});
    const int w = song9().text_width("工资");
    EXPECT_EQ(surface.pixel(10, 30), (Color{255, 255, 0}));
    // The filled box is the text width wide and 12 rows high, from (10, 30) to (10 + w - 1, 41).
    EXPECT_EQ(surface.pixel(10 + w - 1, 41), (Color{255, 255, 0}));
    EXPECT_EQ(surface.pixel(10 + w, 30), (Color{0, 0, 255}));
    // Row 42 is the first row past the 12-row line.
    EXPECT_EQ(surface.pixel(10, 42), (Color{0, 0, 255}));
}

}  // namespace
}  // namespace kes::gfx
