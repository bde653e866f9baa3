#include "widgets/frame/program_icon.h"

#include <algorithm>
#include <map>
#include <span>
#include <string_view>

#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"

namespace kes::frame {
namespace {

using gfx::Color;

constexpr Color kBody = Color::from_rgb(0x2F, 0x5D, 0x8A);      // calculator body, blue
constexpr Color kBodyDark = Color::from_rgb(0x1B, 0x3A, 0x5C);  // its outline
constexpr Color kScreen = Color::from_rgb(0xE8, 0xF4, 0xE0);    // the display
constexpr Color kKey = Color::from_rgb(0xF2, 0xF2, 0xF2);
constexpr Color kCoin = Color::from_rgb(0xF0, 0xB4, 0x28);  // the gold coin
constexpr Color kCoinDark = Color::from_rgb(0xA8, 0x6E, 0x08);

// The yuan sign in a box of w × h pixels at (x, y): two arms meeting, a stem and two bars.
void Yuan(gfx::Canvas& c, int x, int y, int w, int h, int t, Color ink) {
    const int mid = x + w / 2;
    const int meet = y + h * 2 / 5;
    for (int k = 0; k < t; ++k) {
        c.line({x + k, y}, {mid - t / 2 + k, meet}, ink);
        c.line({x + w - 1 - k, y}, {mid + (t - 1) / 2 - k, meet}, ink);
    }
    c.fill_rect({mid - t / 2, meet, t, y + h - meet}, ink);
    const int bar1 = meet + std::max(1, h / 8), bar2 = bar1 + std::max(2, h / 5);
    c.fill_rect({x + 1, bar1, w - 2, t}, ink);
    c.fill_rect({x + 1, bar2, w - 2, t}, ink);
}

// The 16-pixel icon by hand, each pixel placed: the calculator, then the coin over its corner.
constexpr std::string_view kBody16[] = {
    "OOOOOOOOOOOO", "OBBBBBBBBBBO", "OBSSSSSSSSBO", "OBSSSSSddSBO", "OBSSSSSSSSBO", "OBBBBBBBBBBO",
    "OBKKBKKBKKBO", "OBBBBBBBBBBO", "OBKKBKKBKKBO", "OBBBBBBBBBBO", "OBKKBKKBKKBO", "OBBBBBBBBBBO",
    "OBKKBKKBKKBO", "OBBBBBBBBBBO", "OBBBBBBBBBBO", "OOOOOOOOOOOO",
};
constexpr std::string_view kCoin16[] = {
    "..gggg..", ".gGGGGg.", "gGYGGYGg", "gGGYYGGg", "gGYYYYGg", "gGGYYGGg", ".gGYYGg.", "..gggg..",
};

void Paint(gfx::Surface& s, std::span<const std::string_view> rows, int x0, int y0) {
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            Color c;
            switch (rows[y][static_cast<std::size_t>(x)]) {
                case 'O': c = kBodyDark; break;
                case 'B': c = kBody; break;
                case 'S': c = kScreen; break;
                case 'd':
                case 'Y': c = kBodyDark; break;
                case 'K': c = kKey; break;
                case 'G': c = kCoin; break;
                case 'g': c = kCoinDark; break;
                default: continue;
            }
            s.set_pixel(x0 + x, y0 + y, c);
        }
}

gfx::Surface Draw16() {
    gfx::Surface icon(16, 16, 0);
    Paint(icon, kBody16, 0, 0);
    Paint(icon, kCoin16, 8, 8);
    return icon;
}

gfx::Surface Draw(int s) {
    if (s == 16) return Draw16();
    gfx::Surface icon(s, s, 0);
    gfx::Canvas c(icon);
    // Proportions picked per size so edges land on whole pixels.
    const int pad = s <= 16 ? 1 : s / 16;
    const int body_w = s * 3 / 4 - pad, body_h = s - 2 * pad;
    const gfx::Rect body{pad, pad, body_w, body_h};
    c.fill_rect(body, kBody);
    c.frame_rect(body, kBodyDark);
    const int inset = std::max(2, s / 10);
    const int screen_h = std::max(3, s / 5);
    const gfx::Rect screen{body.x + inset, body.y + inset, body.width - 2 * inset, screen_h};
    c.fill_rect(screen, kScreen);
    // Keys: a 3 × 3 grid under the display, one-pixel gaps at the small sizes.
    const int keys_top = screen.bottom() + std::max(1, s / 16);
    const int gap = std::max(1, s / 24);
    const int key_w = (screen.width - 2 * gap) / 3;
    const int key_h = std::max(1, (body.bottom() - inset - keys_top - 2 * gap) / 3);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            c.fill_rect({screen.x + col * (key_w + gap), keys_top + row * (key_h + gap), key_w, key_h}, kKey);
    // The coin with the yuan sign, over the lower right corner.
    const int d = s <= 16 ? 9 : s / 2 + 1;
    const gfx::Rect coin{s - d, s - d, d, d};
    // A disc tested pixel by pixel, so its edge has no stray corners.
    const double r = d / 2.0, cx = coin.x + r, cy = coin.y + r;
    for (int y = coin.y; y < coin.bottom(); ++y)
        for (int x = coin.x; x < coin.right(); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d2 = dx * dx + dy * dy;
            if (d2 > r * r) continue;
            icon.set_pixel(x, y, d2 > (r - 1.2) * (r - 1.2) ? kCoinDark : kCoin);
        }
    const int t = std::max(1, s / 24);
    const int gw = s <= 16 ? 5 : d / 2, gh = s <= 16 ? 5 : d / 2 + 1;
    Yuan(c, coin.x + (d - gw) / 2, coin.y + (d - gh) / 2, gw, gh, t, kBodyDark);
    return icon;
}

}  // namespace

std::shared_ptr<const gfx::Surface> ProgramIcon(int size) {
    static std::map<int, std::shared_ptr<const gfx::Surface>> drawn;
    int fit = kThemeIconSizes[std::size(kThemeIconSizes) - 1];
    for (int s : kThemeIconSizes)
        if (s >= size) {
            fit = s;
            break;
        }
    auto& slot = drawn[fit];
    if (!slot) slot = std::make_shared<const gfx::Surface>(Draw(fit));
    if (fit == size || size <= 0) return slot;
    gfx::Surface scaled(size, size, 0);
    gfx::Canvas(scaled).draw_bitmap(*slot, {0, 0, fit, fit}, {0, 0, size, size});
    return std::make_shared<const gfx::Surface>(std::move(scaled));
}

}  // namespace kes::frame
