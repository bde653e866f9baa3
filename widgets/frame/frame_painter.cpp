/*
 * Draws the frame's title bar, border and caption buttons, and computes the bar height, the button
 * places and the caption rectangle. Gradients are drawn line by line in LineGradient, paired into
 * two-part blends by DrawGradientInRectangle, and stacked into bands for each style by
 * PaintTitleBarFills. TitleBarPicture caches those fills with the grip and icon and widens the
 * cache as the frame grows. DrawTitleBar paints the border, caption and buttons on top.
 */
#include "widgets/frame/frame_painter.h"

#include <cmath>

#include "platform/gfx/text_layout.h"
#include "platform/gfx/utf8.h"

namespace kes::frame {
namespace {

// In the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The darker shade used for inner borders, the caption shadow and button frames.
gfx::Color D2(const FrameLook& l) { return BlendColor(l.dark, gfx::kBlack, 128); }

// The glyph of a slot, relative to (x, y).
void DrawGlyph(gfx::Canvas& c, int slot, bool maximized, int x, int y, gfx::Color g) {
    auto ln = [&](int x1, int y1, int x2, int y2) { c.line({x + x1, y + y1}, {x + x2, y + y2}, g); };
    switch (slot) {
        // Three parallel diagonals each way draw an X three pixels thick.
        case kSlotClose:
            ln(6, 5, 14, 13);
            ln(5, 5, 14, 14);
            ln(5, 6, 13, 14);
            ln(5, 12, 13, 4);
            ln(5, 13, 14, 4);
            ln(6, 13, 14, 5);
            break;
        case kSlotMin:
            // Rows 11 to 13 make one thick bar along the bottom.
            ln(5, 11, 14, 11);
            ln(5, 12, 14, 12);
            ln(5, 13, 14, 13);
            break;
        case kSlotMax:
            if (!maximized) {
                ln(4, 5, 15, 5);
                c.outline_rect(x + 4, y + 6, 10, 8, g);
            } else {
                // The front window with its thick top, the rear one peeking out above and right.
                c.outline_rect(x + 3, y + 8, 8, 7, g);
                ln(3, 9, 11, 9);
                ln(6, 5, 15, 5);
                ln(6, 6, 15, 6);
                ln(14, 6, 14, 12);
                ln(12, 11, 14, 11);
                ln(6, 6, 6, 8);
                break;
            }
            break;
        default: break;
    }
}

// The open-cornered frame of a hot or pressed button at (x, y).
void OpenFrame(gfx::Canvas& c, int x, int y, gfx::Color f) {
    c.line({x + 1, y}, {x + 18, y}, f);
    c.line({x, y + 1}, {x, y + 18}, f);
    c.line({x + 1, y + 18}, {x + 18, y + 18}, f);
    c.line({x + 18, y + 1}, {x + 18, y + 18}, f);
}

// The grip of look 1: two rows of nine dots, two pixels apart, centred in the bar.
void PaintShpInBar(gfx::Canvas& c, const FrameLook& l) {
    // Nine dots two pixels apart span 16 columns, so starting 8 left of the middle centres them:
    // at width 200 they run from 92 to 108.
    const int x0 = l.width / 2 - 8, y0 = l.bar_height / 2 - 2;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 9; ++i) c.set_pixel({x0 + 2 * i, y0 + 2 * row}, BlendColor(l.light, l.dark, 160));
}

}  // namespace

gfx::Color BlendColor(gfx::Color a, gfx::Color b, int w) {
    auto ch = [w](int x, int y) {
        // w weights a and 255 - w weights b: at w 128, a red of 200 over 0 gives 200 * 128 / 255 =
        // 100.4, which rounds to 100.
        const int v = RoundEven(x * double(w) / 255.0 + y * double(255 - w) / 255.0);
        return v > 255 ? 255 : v;
    };
    return gfx::Color::from_rgb(ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b));
}

void LineGradient(gfx::Canvas& c, gfx::Color p, gfx::Color q, int x0, int y0, int n, int e, bool vertical) {
    if (n <= 0) return;
    // Single precision, as the steps were always computed.
    const float sr = float(q.r - p.r) / float(n), sg = float(q.g - p.g) / float(n), sb = float(q.b - p.b) / float(n);
    for (int i = 1; i < n; ++i) {
        const auto at = [i](int start, float step) {
            const int v = static_cast<int>(std::nearbyint(float(start) + step * float(i)));
            return v < 0 ? 0 : v > 255 ? 255 : v;
        };
        const gfx::Color col = gfx::Color::from_rgb(at(p.r, sr), at(p.g, sg), at(p.b, sb));
        if (vertical)
            c.line({x0, y0 + i}, {e, y0 + i}, col);
        else
            c.line({x0 + i, y0}, {x0 + i, e}, col);
    }
}

void DrawGradientInRectangle(gfx::Canvas& c, gfx::Color first, gfx::Color second, int x, int y, int a, int b, int kind,
                             double k) {
    // A weight at or below 1 becomes 1.01, which keeps the division by k defined and the first
    // part no longer than the span.
    if (k <= 1) k = 1.01;
    switch (kind) {
        // Kinds 0 and 1 blend once, from second at the top or left to first. Kinds 2 and 3 blend
        // from first to second over 1/k of the span, then back over the rest.
        case 0: LineGradient(c, second, first, x, y, b, x + a, true); break;
        case 1: LineGradient(c, second, first, x, y, a, y + b, false); break;
        case 2: {
            LineGradient(c, first, second, x, y, RoundEven(b / k), x + a, true);
            // The second part starts one row above the join so the two parts meet. With b 20 and k
            // 5.01, the first part spans 4 rows, and the second starts at y + 3 and spans 17.
            const int s2 = RoundEven((k - 1) * b / k + 1), y1 = RoundEven(b / k + y - 1);
            LineGradient(c, second, first, x, y1, s2, x + a, true);
            break;
        }
        case 3: {
            LineGradient(c, first, second, x, y, RoundEven(a / k), y + b, false);
            const int s2 = RoundEven((k - 1) * a / k + 1), x1 = RoundEven(a / k + x - 1);
            LineGradient(c, second, first, x1, y, s2, y + b, false);
            break;
        }
        default: break;
    }
}

void ApiRectangle(gfx::Canvas& c, int x, int y, int w, int h, gfx::Color color) {
    c.line({x, y}, {x + w, y}, color);
    c.line({x + w, y}, {x + w, y + h}, color);
    c.line({x + w, y + h}, {x, y + h}, color);
    c.line({x, y + h}, {x, y}, color);
}

int CaptionBarHeight(const gfx::Font& bold_font, int icon_size) {
    // The bar fits a bold "H" plus 10 or the icon plus 15, whichever is more: text 13 and icon 16
    // give 31.
    const int text = bold_font.text_extent("H").height + 10;
    return std::max(text, icon_size + 15);
}

int TitleBarHeight(int style, int caption_bar_height) {
    // Style 1 adds 10 for the band that carries the grip.
    return style == 1 ? caption_bar_height + 10 : caption_bar_height;
}

std::string TrimWord(const gfx::Font& font, std::string_view text, int width) {
    if (font.text_width(text) <= width) return std::string(text);
    std::u32string chars = gfx::decode_utf8(text);
    // At least one character stays before the dots; otherwise the caption goes.
    while (chars.size() > 1) {
        chars.pop_back();
        std::string candidate = gfx::encode_utf8(chars) + "...";
        if (font.text_width(candidate) <= width) return candidate;
    }
    // When even one character with the dots is too wide, the empty result makes DrawTitleBar skip
    // the caption.
    return {};
}

ButtonPlaces LayOutButtons(int width, int bar_height, int style, std::array<bool, 3> visible) {
    ButtonPlaces places;
    // The offset that centres a button in the bar; style 1 moves it 3 lower, past the grip band.
    const double b = style == 1 ? (bar_height - kButtonSize) / 2.0 + 3 : (bar_height - kButtonSize) / 2.0;
    const int top = RoundEven(b) + 2;
    int k = 0;
    for (int slot = 0; slot < 3; ++slot) {
        places[slot].visible = visible[slot];
        places[slot].top = top;
        // Hidden slots keep the default left and take no room.
        if (!visible[slot]) continue;
        // Visible slots pack from the right edge in slot order, so close comes first, and a hidden
        // maximize lets minimize take its place.
        places[slot].left = width - 3 - kButtonStep * (k + 1);
        ++k;
    }
    return places;
}

int LeftmostButton(const ButtonPlaces& places) {
    // Higher slots lie further left, so the first visible one found from slot 2 down is the
    // leftmost.
    for (int slot = 2; slot >= 0; --slot)
        if (places[slot].visible) return slot;
    return kSlotNone;
}

void PaintTitleBarFills(gfx::Canvas& c, const FrameLook& l, int x, int r) {
    const int h = l.bar_height;
    const gfx::Color dark = l.dark, light = l.light, d2 = D2(l);
    // Each style lays its own bands over columns x to x + r. Bands that start at -1 or -2 begin
    // above the bar, so their undrawn first lines fall outside it. Other style numbers paint
    // nothing and leave the background.
    switch (l.style) {
        case 0: DrawGradientInRectangle(c, dark, light, x, -1, r, h + 1, 2, 5.01); break;
        case 1:
            DrawGradientInRectangle(c, dark, light, x, -2, r, 10, 2, 5.01);
            DrawGradientInRectangle(c, dark, light, x, 7, r, h - 7, 2, 5.01);
            break;
        case 2:
            DrawGradientInRectangle(c, dark, light, x, -2, r, 10, 0);
            DrawGradientInRectangle(c, dark, dark, x, 7, r, h - 7, 2, 5.01);
            break;
        case 3: DrawGradientInRectangle(c, dark, light, x, -1, r, h + 1, 0); break;
        case 4:
            DrawGradientInRectangle(c, dark, light, x, -2, r, 7, 2, 5.01);
            DrawGradientInRectangle(c, light, dark, x, 4, r, h - 4, 2, 1.01);
            break;
        case 5: {
            // Style 5 fades from light to a midtone of light and the darker shade, then draws a
            // dark body and two highlight lines.
            const gfx::Color m = BlendColor(light, d2, 128);
            DrawGradientInRectangle(c, light, m, x, -2, r, 12, 2, 1.01);
            DrawGradientInRectangle(c, dark, dark, x, 8, r, h - 8, 2, 7.01);
            c.line({x, 8}, {x + r, 8}, BlendColor(dark, light, 128));
            c.line({x, 0}, {x + r, 0}, BlendColor(gfx::kWhite, light, 128));
            break;
        }
        default: break;
    }
}

void DrawTitleBarInitial(gfx::Canvas& c, const FrameLook& l) {
    PaintTitleBarFills(c, l, 0, l.width + 1);
    if (l.style == 1) PaintShpInBar(c, l);
    if (l.icon) {
        // The icon is centred in the bar, or for style 1 in the part below the grip band, and
        // drawn into an icon_size square at x 9.
        const int y = l.style == 1 ? RoundEven((l.bar_height - l.icon_size - 8) / 2.0 + 10)
                                   : RoundEven((l.bar_height - l.icon_size) / 2.0 + 2);
        c.draw_bitmap(*l.icon, {0, 0, l.icon->width(), l.icon->height()}, {9, y, l.icon_size, l.icon_size});
    }
}

void TitleBarPicture::PaintInitial(const FrameLook& l) {
    // At least one pixel each way and filled with the background, so unpainted parts show it; end_
    // records the last column painted.
    picture_ = gfx::Surface(std::max(l.width, 1), std::max(l.bar_height, 1), l.background.argb());
    gfx::Canvas c(picture_);
    DrawTitleBarInitial(c, l);
    end_ = l.width - 1;
}

void TitleBarPicture::Extend(const FrameLook& l) {
    if (picture_.is_empty()) {
        PaintInitial(l);
        return;
    }
    // The picture only grows; a frame that is narrower or the same width reuses it as it is.
    if (l.width <= end_ + 1) return;
    gfx::Surface wider(l.width, picture_.height(), l.background.argb());
    gfx::Canvas c(wider);
    c.draw_bitmap(picture_, {0, 0});
    // Only the new columns, from the old last one on, get fills; the grip and icon are not drawn
    // again.
    c.clip_rect({end_, 0, l.width - end_, picture_.height()});
    PaintTitleBarFills(c, l, end_, l.width - end_ + 1);
    picture_ = std::move(wider);
    end_ = l.width - 1;
}

gfx::Rect CaptionRect(const FrameLook& l) {
    const int leftmost = LeftmostButton(l.buttons);
    // The caption starts 9 in and ends 12 before the leftmost button or the edge; style 1 starts
    // it lower, below the grip.
    int left = 9, top = l.style == 1 ? 11 : 4;
    int right = leftmost == kSlotNone ? l.width - 12 : l.buttons[leftmost].left - 12;
    const int bottom = l.style == 1 ? l.bar_height + 3 : l.bar_height;
    if (l.icon) {
        left += l.icon_size + 6;
        // With an icon, the left edge moves past it and the right edge also gives up the icon's
        // width.
        right -= l.icon_size;
    }
    return {left, top, right - left, bottom - top};
}

void DrawTitleBar(gfx::Canvas& c, const FrameLook& l) {
    const int w = l.width, sh = l.height, h = l.bar_height;
    const gfx::Color dark = l.dark, d2 = D2(l);
    // Three nested outlines of the body below the bar: two dark, and the innermost in the darker
    // shade.
    ApiRectangle(c, 0, h + 1, w - 1, sh - h - 2, dark);
    ApiRectangle(c, 1, h + 1, w - 3, sh - h - 3, dark);
    ApiRectangle(c, 2, h + 1, w - 5, sh - h - 4, d2);
    if (l.shadow) {
        // The shadow fades down from the half-darkened background to the background over the rows
        // under the bar.
        DrawGradientInRectangle(c, l.background, BlendColor(l.background, gfx::kBlack, 128), 3, h, w - 6, 8, 0);
        c.line({-1, h}, {w + 1, h}, dark);
        c.line({5, h}, {w - 5, h}, d2);
    } else if (l.style != 0) {
        c.line({-1, h}, {w + 1, h}, dark);
    }
    for (const gfx::Point p : {gfx::Point{2, h + 1}, {2, h + 2}, {3, h + 1}}) c.set_pixel(p, dark);
    for (const gfx::Point p : {gfx::Point{4, h + 1}, {3, h + 2}}) c.set_pixel(p, d2);
    for (const gfx::Point p : {gfx::Point{w - 3, h + 1}, {w - 3, h + 2}, {w - 4, h + 1}}) c.set_pixel(p, dark);
    for (const gfx::Point p : {gfx::Point{w - 5, h + 1}, {w - 4, h + 2}}) c.set_pixel(p, d2);
    if (!l.caption.empty()) {
        const gfx::Rect r = CaptionRect(l);
        const std::string text = TrimWord(l.font, l.caption, r.width);
        if (!text.empty()) {
            c.save();
            c.set_font(l.font);
            const unsigned flags = gfx::kTextVCenter | gfx::kTextSingleLine | gfx::kTextNoPrefix;
            // Light text goes first. For styles other than 2 and 5, a darker copy one pixel up and
            // left is drawn over it. Save and restore keep the font and colour from reaching later
            // drawing.
            c.set_text_color(l.light);
            c.draw_text(text, r, flags);
            if (l.style != 2 && l.style != 5) {
                c.set_text_color(d2);
                c.draw_text(text, {r.x - 1, r.y - 1, r.width, r.height}, flags);
            }
            c.restore();
        }
    }
    PaintCaptionBtns(c, l);
}

void DrawCaptionBtn(gfx::Canvas& c, const FrameLook& l, int slot, ButtonLook look, gfx::Color g) {
    if (slot < 0 || slot > 2 || !l.buttons[slot].visible) return;
    const int x = l.buttons[slot].left, y = l.buttons[slot].top;
    const bool plain = l.style == 2 || l.style == 5;
    const gfx::Color f = plain ? gfx::kBlack : D2(l);
    if (look != ButtonLook::Hot) {
        c.save();
        // Pressed and normal looks first repaint the fills in a strip 21 columns wide, which
        // erases a previous hot look; plain styles then draw the glyph in the light colour.
        c.clip_rect({x - 1, 0, 21, l.bar_height});
        PaintTitleBarFills(c, l, x - 1, 21);
        c.restore();
        if (plain) g = l.light;
    }
    if (look == ButtonLook::Hot) {
        DrawGradientInRectangle(c, BlendColor(g, gfx::kWhite, 128), gfx::kWhite, x + 1, y, 17, 18, 2, 2.01);
        OpenFrame(c, x, y, f);
        DrawGlyph(c, slot, l.maximized, x, y, g);
    } else if (look == ButtonLook::Pressed) {
        // The pressed look sits one pixel lower and to the right, with a dark glyph over a
        // whitened dark gradient.
        g = l.dark;
        DrawGradientInRectangle(c, BlendColor(l.dark, gfx::kWhite, 128), gfx::kWhite, x + 1, y + 1, 18, 18, 2, 2.01);
        OpenFrame(c, x + 1, y + 1, f);
        DrawGlyph(c, slot, l.maximized, x + 1, y + 1, g);
    } else {
        DrawGlyph(c, slot, l.maximized, x, y, g);
    }
}

void PaintCaptionBtns(gfx::Canvas& c, const FrameLook& l) {
    // Every slot in its normal look with a light glyph; DrawCaptionBtn skips hidden slots.
    for (int slot = 0; slot < 3; ++slot) DrawCaptionBtn(c, l, slot, ButtonLook::Normal, l.light);
}

}  // namespace kes::frame
