/*
 * Draws one calculator picture into a 48-pixel square and cuts it into the nine 16-pixel cells of
 * the message dialog. The cutting happens once, on the first call to PictureCell, and every later
 * call shares those same surfaces.
 */
#include "dialog/dialog_pictures.h"

#include <array>

#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"

namespace kes::dialog {

namespace {

// The side of the block: three cells of 16, so 48 pixels.
constexpr int kBlock = 3 * kCellPixels;

// The whole 48 x 48 picture: a dark calculator with a green display and a 4 x 3 keypad, the
// key "=" in the program's orange. Transparent around the body.
gfx::Surface Calculator() {
    gfx::Surface s(kBlock, kBlock);
    gfx::Canvas c(s);
    const gfx::Color body = gfx::Color::from_rgb(0x40, 0x40, 0x40);
    const gfx::Color edge = gfx::Color::from_rgb(0x20, 0x20, 0x20);
    const gfx::Color display = gfx::Color::from_rgb(0xC8, 0xE6, 0xC0);
    const gfx::Color digits = gfx::Color::from_rgb(0x30, 0x50, 0x30);
    const gfx::Color key = gfx::Color::from_rgb(0xE8, 0xE8, 0xE8);
    const gfx::Color equals = gfx::Color::from_rgb(0xF0, 0x8C, 0x28);
    c.fill_rect({6, 2, 36, 44}, body);
    c.frame_rect({6, 2, 36, 44}, edge);
    c.fill_rect({10, 6, 28, 9}, display);
    c.frame_rect({10, 6, 28, 9}, edge);
    for (int x : {24, 28, 32}) c.fill_rect({x, 9, 2, 4}, digits);  // "0.00" in three strokes
    c.fill_rect({31, 13, 1, 1}, digits);
    // Keys are 8 by 5 pixels, set 10 pixels apart across and 6 down; only the bottom right key is
    // drawn in orange.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            const bool last = row == 3 && col == 2;
            c.fill_rect({10 + col * 10, 19 + row * 6, 8, 5}, last ? equals : key);
        }
    return s;
}

}  // namespace

std::shared_ptr<const gfx::Surface> PictureCell(int i) {
    static const std::array<std::shared_ptr<const gfx::Surface>, 9> cells = [] {
        const gfx::Surface whole = Calculator();
        std::array<std::shared_ptr<const gfx::Surface>, 9> out;
        for (int k = 0; k < 9; ++k) {
            auto cell = std::make_shared<gfx::Surface>(kCellPixels, kCellPixels);
            // Cell k is cut from column k % 3 and row k / 3: cell 5 starts at x 32, y 16.
            cell->copy_from(whole, {(k % 3) * kCellPixels, (k / 3) * kCellPixels, kCellPixels, kCellPixels}, {0, 0});
            out[k] = std::move(cell);
        }
        return out;
    }();
    // An index outside 0 to 8 gives nullptr.
    return i >= 0 && i < 9 ? cells[i] : nullptr;
}

}  // namespace kes::dialog
