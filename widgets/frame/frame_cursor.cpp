/*
 * Builds the frame's hand pointer once from a character picture and returns copies of that one
 * cursor.
 */
#include "widgets/frame/frame_cursor.h"

#include <string_view>

namespace kes::frame {
namespace {

// A pointing hand, '#' outline, '.' fill; the fingertip is the hot spot.
constexpr std::string_view kHand[] = {
    "     ##          ", "    #..#         ", "    #..#         ", "    #..#         ", "    #..###       ",
    "    #..#..###    ", "    #..#..#..##  ", "    #..#..#..#.# ", " ## #........#.# ", "#..##..........# ",
    "#...#.........#  ", " #............#  ", "  #...........#  ", "  #..........#   ", "   #.........#   ",
    "    #.......#    ", "    #.......#    ", "    #########    ",
};

}  // namespace

ui::Cursor HandCursor() {
    // A function-local static, so the image is built on the first call only.
    static const ui::Cursor cursor = [] {
        const int h = static_cast<int>(std::size(kHand)), w = static_cast<int>(kHand[0].size());
        // Cells that are neither '#' nor '.' keep the surface's initial value 0; '#' becomes
        // opaque black and '.' opaque white.
        gfx::Surface s(w, h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const char c = kHand[y][static_cast<std::size_t>(x)];
                if (c == '#') s.set_raw_pixel(x, y, 0xFF000000u);
                if (c == '.') s.set_raw_pixel(x, y, 0xFFFFFFFFu);
            }
        // The hot spot (5, 0) is the first '#' of the top row, the fingertip.
        return ui::Cursor::FromImage(std::move(s), {5, 0});
    }();
    return cursor;
}

}  // namespace kes::frame
