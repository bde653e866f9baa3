/*
 * Draws the tab strip onto a canvas: it lays out each tab's box and close box from the properties
 * and fonts, then paints the page frame, the tabs in one of the themes, the captions with their
 * pictures, the focus rectangle, the close boxes and, under themes 1 and 4, a band over a
 * highlighted tab. PaintStrip is the entry point: it clears to the back colour, lays out, and
 * under theme 3 paints the tabs before the page so the page covers their lower corners; other
 * themes paint the page first. The tab and close-box rectangles stored in the TabRecords are
 * rewritten on every layout, and every painter reads them. The band is built as a pixel list so
 * XorPatch can turn it into xor masks against what lies under it and switch it on and off.
 */
#include "widgets/tabstrip/tab_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gfx/text_layout.h"

namespace kes::tabstrip {

namespace {

using gfx::Canvas;
using gfx::Color;
using gfx::Point;

// Turns a stored colour, which may name a system colour, into the colour that is drawn.
Color C(OleColor c) { return gfx::resolve_color(c); }

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Each channel is averaged and truncated: 255 and 0 give 127.
Color Blend(Color a, Color b) { return Color::from_rgb((a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2); }

// Adds d to each channel and clamps it to 0..255: (250, 10, 0) shaded by 21 becomes (255, 31, 21).
Color ShadeOf(Color c, int d) {
    const auto add = [d](int v) { return std::clamp(v + d, 0, 255); };
    return Color::from_rgb(add(c.r), add(c.g), add(c.b));
}

void Line(Canvas& c, int x1, int y1, int x2, int y2, Color col) { c.line({x1, y1}, {x2, y2}, col); }

// Only these two themes can carry the band; theme 4 otherwise paints as theme 1 through the
// default case in PaintTabs.
bool BandTheme(const TabProperties& p) { return p.tab_theme == 1 || p.tab_theme == 4; }

// The text the layout measures: "&&" shows one "&"; while an "&" remains the last character
// is left out, as the marker takes no room.
std::string MeasuredText(const std::string& caption) {
    std::string s;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        s.push_back(caption[i]);
        // "&&" is copied as one "&" by skipping its second character, so "A&&B" becomes "A&B"; a
        // lone "&" is kept as it stands.
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') ++i;
    }
    // For example, "&Save" is measured as "&Sav", five characters for the four that are shown.
    if (s.find('&') != std::string::npos && !s.empty()) {
        // Drop the last whole character, not a byte of it.
        std::size_t cut = s.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        s.resize(cut);
    }
    return s;
}

int PictureSide(const StripLook& look) {
    // A nonzero picture_size picks the large icon; the side is capped at the row height less 2, so
    // a 32-pixel icon in a 20-pixel row draws at 18.
    const int size = look.p.picture_size != 0 ? look.icon : look.small_icon;
    return std::min(RowHeight(look.p) - 2, size);
}

// The picture list may be shorter than the tab list; tabs beyond it have no picture.
const gfx::Surface* PictureOf(const StripLook& look, std::size_t i) {
    return i < look.pictures.size() ? look.pictures[i] : nullptr;
}

struct TabColors {
    Color start, end, fore;
};

TabColors ColorsOf(const StripLook& look, const TabRecord& t, bool active) {
    const TabProperties& p = look.p;
    // Disabled wins over active, and start equals end, so a disabled tab's gradient is flat.
    if (!t.enabled) return {C(p.disabled_tab_back_color), C(p.disabled_tab_back_color), C(p.disabled_tab_fore_color)};
    if (active) return {C(p.active_tab_back_start_color), C(p.active_tab_back_end_color), C(p.active_tab_fore_color)};
    return {C(p.inactive_tab_back_start_color), C(p.inactive_tab_back_end_color), C(p.inactive_tab_fore_color)};
}

// The caption's rectangle (left, top, right, bottom) before pictures and close boxes.
gfx::Rect TextRectOf(const TabProperties& p, const TabRecord& t) {
    const TabRecord::Box& b = t.tab;
    // Theme 2 insets the top by 2 and the right by 1, instead of 4 and 2.
    if (p.tab_theme == 2) return gfx::Rect::from_edges(b.left + 2, b.top + 2, b.right - 1, b.bottom);
    return gfx::Rect::from_edges(b.left + 2, b.top + 4, b.right - 2, b.bottom);
}

void PaintCaption(Canvas& canvas, const StripLook& look, const std::vector<TabRecord>& tabs, std::size_t i) {
    const TabProperties& p = look.p;
    const TabRecord& t = tabs[i];
    const bool active = static_cast<std::int32_t>(i) == p.active_tab;
    gfx::Rect text = TextRectOf(p, t);
    // With close boxes the caption starts 2 pixels further left.
    if (p.use_control_box) text.x -= 2;
    if (const gfx::Surface* pic = PictureOf(look, i)) {
        const int side = PictureSide(look);
        // Centres the picture vertically: a text box 18 high with a 16-pixel picture puts its top
        // 1 below text.y.
        const int top = text.y + RoundHalfEven((text.height - side) / 2.0);
        // Alignments 0 and 2 place the picture at the left; any other value places it at the
        // right.
        const bool left = p.picture_align == 0 || p.picture_align == 2;
        const int x = left ? text.x + 2 : text.right() - side - 2;
        gfx::BlitOptions o;
        if (p.use_mask_color) o.transparent_key = C(p.picture_mask_color);
        canvas.draw_bitmap(*pic, {0, 0, pic->width(), pic->height()}, {x, top, side, side}, o);
        // The caption then loses the picture's width: with side 16 at the left it starts 15
        // further right; at the right it gives up side + 5 pixels.
        if (left)
            text = gfx::Rect::from_edges(text.x + side - 1, text.y, text.right(), text.bottom());
        else
            text = gfx::Rect::from_edges(text.x, text.y, text.right() - side - 5, text.bottom());
    }
    canvas.set_font(active ? look.active_font : look.inactive_font);
    canvas.set_text_color(ColorsOf(look, t, active).fore);
    // No text background, so the caption is drawn over the gradient.
    canvas.set_text_background(std::nullopt);
    canvas.draw_text(t.caption, text, gfx::kTextCenter | gfx::kTextVCenter | gfx::kTextSingleLine);
}

// ---- theme 1 and 4: rounded tabs whose outline follows the active one ----------------------------

void PaintTabTheme1(Canvas& c, const StripLook& look, const std::vector<TabRecord>& tabs, std::size_t i) {
    const TabProperties& p = look.p;
    const TabRecord& t = tabs[i];
    const int L = t.tab.left, T = t.tab.top, R = t.tab.right, B = t.tab.bottom;
    const int a = p.active_tab, n = static_cast<int>(i);
    const Color o = C(p.outer_border_color);
    const TabColors col = ColorsOf(look, t, n == a);
    // When the active tab is less than 2 pixels taller than the others (active 21, inactive 20),
    // its neighbours round their own corners next to it; at 22 they leave those corners square.
    const bool low_active = p.active_tab_height < p.inactive_tab_height + 2;
    if (n == a) {
        GradientFill(c, L, T, R, B, col.start, col.end, 2, true, true);
        Line(c, L, T + 2, L + 3, T - 1, o);
        Line(c, L + 2, T, R - 2, T, o);
        Line(c, R - 2, T + 1, R, T + 3, o);
        // The sides run to B + 1 and there is no bottom line, so the active tab opens into the
        // page.
        Line(c, R - 1, T + 2, R - 1, B + 1, o);
        Line(c, L, T + 2, L, B + 1, o);
    } else if (n == a - 1) {
        // The tab left of the active one rounds its right end only in the low case; otherwise its
        // top runs square to R.
        GradientFill(c, L, T, R, B, col.start, col.end, 2, true, low_active);
        Line(c, L, T + 2, L + 3, T - 1, o);
        if (low_active) {
            Line(c, L + 2, T, R - 2, T, o);
            Line(c, R - 2, T + 1, R, T + 3, o);
            Line(c, R - 1, T + 2, R - 1, B + 1, o);
        } else {
            Line(c, L + 2, T, R, T, o);
        }
        // Neighbours and other tabs close their bottom at B, separating them from the page.
        Line(c, L, B, R + 1, B, o);
        Line(c, L, T + 2, L, B + 1, o);
    } else if (n == a + 1) {
        // The tab right of the active one fills only to R - 1 and rounds its left end only in the
        // low case.
        GradientFill(c, L, T, R - 1, B, col.start, col.end, 2, low_active, true);
        if (low_active) {
            Line(c, L, T + 2, L + 3, T - 1, o);
            Line(c, L + 2, T, R - 2, T, o);
            Line(c, L, T + 2, L, B + 1, o);
        } else {
            Line(c, L, T, R - 2, T, o);
        }
        Line(c, R - 2, T + 1, R, T + 3, o);
        Line(c, R - 1, T + 2, R - 1, B, o);
        Line(c, L, B, R + 1, B, o);
    } else {
        GradientFill(c, L, T, R - 1, B, col.start, col.end, 2, true, true);
        Line(c, L, T + 2, L + 3, T - 1, o);
        Line(c, L + 2, T, R - 2, T, o);
        Line(c, R - 2, T + 1, R, T + 3, o);
        Line(c, R - 1, T + 2, R - 1, B, o);
        Line(c, L, B, R + 1, B, o);
        Line(c, L, T + 2, L, B + 1, o);
    }
}

// ---- theme 2: flat tabs with separators, the active one open into the page ----------------------

void PaintTabTheme2(Canvas& c, const StripLook& look, const std::vector<TabRecord>& tabs, std::size_t i) {
    const TabProperties& p = look.p;
    const TabRecord& t = tabs[i];
    const int L = t.tab.left, T = t.tab.top, R = t.tab.right, B = t.tab.bottom;
    const int a = p.active_tab, n = static_cast<int>(i);
    const TabColors col = ColorsOf(look, t, n == a);
    if (n == a) {
        GradientFill(c, L, T, R, B, col.start, col.end, -1, false, false);
        Line(c, L, T, R, T, C(p.outer_border_color));
        // The right border reaches B + 2, into the page; the row at B + 1 takes the tab's end
        // colour so no line separates the tab from the page.
        Line(c, R, T, R, B + 2, C(p.bottom_right_inner_border_color));
        Line(c, L, B + 1, R, B + 1, col.end);
        Line(c, L, T, L, B + 2, C(p.outer_border_color));
    } else {
        // The tab after the active one starts a pixel later, since under theme 2 its L equals the
        // active tab's R, where the active tab's right border lies.
        GradientFill(c, n == a + 1 ? L + 1 : L, T, R, B, col.start, col.end, -1, false, false);
        // The separator in the inactive caption colour is left out on the tab just left of the
        // active one, whose right edge meets the active tab's border.
        if (n != a - 1) Line(c, R - 1, T + 2, R - 1, B - 2, C(p.inactive_tab_fore_color));
        Line(c, L, B + 1, R + 1, B + 1, C(p.outer_border_color));
    }
}

// ---- theme 0: the rounded tabs with a raised outline ------------------------------------------------

void PaintTabTheme0(Canvas& c, const StripLook& look, const std::vector<TabRecord>& tabs, std::size_t i) {
    const TabProperties& p = look.p;
    const TabRecord& t = tabs[i];
    const int L = t.tab.left, T = t.tab.top, R = t.tab.right, B = t.tab.bottom;
    const bool active = static_cast<std::int32_t>(i) == p.active_tab;
    const TabColors col = ColorsOf(look, t, active);
    const Color light = C(p.top_left_inner_border_color), dark = C(p.outer_border_color),
                shadow = C(p.bottom_right_inner_border_color);
    // Only the active tab fills through R; its right border lines reach one row lower and it gets
    // no bottom line, so it stays open into the page.
    GradientFill(c, L, T, active ? R : R - 1, B, col.start, col.end, 2, true, true);
    Line(c, L, T + 2, L, B + 1, light);
    Line(c, L, T + 2, L + 3, T - 1, light);
    Line(c, L + 2, T, R - 2, T, light);
    Line(c, R - 2, T + 1, R, T + 3, dark);
    Line(c, R - 1, T + 2, R - 1, B + (active ? 1 : 0), dark);
    Line(c, R - 2, T + 2, R - 2, B + (active ? 1 : 0), shadow);
    if (!active) Line(c, L, B, R + 1, B, light);
}

// ---- theme 3: rounded rectangles -------------------------------------------------------------------

void PaintTabTheme3(Canvas& c, const StripLook& look, const std::vector<TabRecord>& tabs, std::size_t i) {
    const TabProperties& p = look.p;
    const TabRecord& t = tabs[i];
    const bool active = static_cast<std::int32_t>(i) == p.active_tab;
    c.set_pen(C(p.outer_border_color));
    c.set_brush(ColorsOf(look, t, active).start);
    // The lower corners go under the page, which is drawn afterwards.
    c.round_rect(gfx::Rect::from_edges(t.tab.left, t.tab.top, t.tab.right, t.tab.bottom + p.y_radius), p.x_radius,
                 p.y_radius);
    // The brush is cleared so later shapes drawn with this canvas are not filled.
    c.set_brush(std::nullopt);
}

void PaintPage3(Canvas& c, const StripLook& look, const std::vector<TabRecord>& tabs) {
    const TabProperties& p = look.p;
    const int W = look.width, H = look.height, h = RowHeight(p);
    const TabRecord& at = tabs[static_cast<std::size_t>(p.active_tab)];
    const Color fill = at.enabled ? C(p.active_tab_back_start_color) : C(p.disabled_tab_back_color);
    // The page below the row takes the active tab's start colour, or the disabled colour when that
    // tab is disabled.
    c.fill_rect(gfx::Rect::from_edges(0, h + 1, W, H), fill);
    // With H 100 and a row height of 20, the outline starts at y 21 and is 78 high.
    c.outline_rect(0, h + 1, W - 1, H - 1 - (h + 1), C(p.outer_border_color));
    // Drawn after the tabs, this line erases the outline's top across the active tab, joining the
    // tab to the page.
    Line(c, at.tab.left + 1, h + 1, at.tab.right - 1, h + 1, fill);
}

}  // namespace

// Tabs are bottom-aligned in this row: LayOutTabs sets each top to the row height less the tab's
// own height.
int RowHeight(const TabProperties& p) { return std::max(p.active_tab_height, p.inactive_tab_height); }

// r is the corner cut: row y loses k = r - (y - t) pixels, one more on the left; with r 2 the
// first three rows lose 2, 1, 0 on the right and 3, 2, 1 on the left. r = -1 fills square rows.
void BevelFill(Canvas& canvas, int l, int t, int r_edge, int b, Color c, int r, bool round_left, bool round_right) {
    for (int y = t; y <= b; ++y) {
        if (r == -1) {
            Line(canvas, l, y, r_edge, y, c);
            continue;
        }
        const int k = std::max(r - (y - t), 0);
        Line(canvas, round_left ? l + k + 1 : l, y, round_right ? r_edge - k : r_edge, y, c);
    }
}

void GradientFill(Canvas& canvas, int l, int t, int r_edge, int b, Color start, Color end, int r, bool round_left,
                  bool round_right) {
    // from + (to - from) * i / rows in whole numbers: a step of a fraction added up in floating
    // point lands beside an exact half now and then and rounds it the wrong way.
    const int rows = b - t;
    // Rounds half to even: from 0 to 255 over 10 rows, row 1 is 25.5 and gives 26, row 3 is 76.5
    // and gives 76. rows of 0 also avoids a division by zero.
    const auto part = [rows](int from, int to, int i) {
        if (rows <= 0) return from;
        const int num = from * rows + (to - from) * i;
        const int q = num / rows, rem = num % rows;  // num >= 0: every part lies in 0..255
        if (2 * rem > rows || (2 * rem == rows && q % 2 != 0)) return q + 1;
        return q;
    };
    for (int y = t; y <= b; ++y) {
        const int i = y - t;
        const Color row =
            y == b ? end : Color::from_rgb(part(start.r, end.r, i), part(start.g, end.g, i), part(start.b, end.b, i));
        const int k = r == -1 ? 0 : std::max(r - i, 0);
        const int x1 = r != -1 && round_left ? l + k + 1 : l;
        const int x2 = r != -1 && round_right ? r_edge - k : r_edge;
        Line(canvas, x1, y, x2, y, row);
    }
}

void LayOutTabs(const StripLook& look, std::vector<TabRecord>& tabs) {
    const TabProperties& p = look.p;
    const int h = RowHeight(p);
    const int n = static_cast<int>(tabs.size());
    const int a = p.active_tab;
    // Theme 2 measures captions in the active font, other themes in the inactive font.
    const gfx::Font& measure = p.tab_theme == 2 ? look.active_font : look.inactive_font;
    int prev_right = 0;
    for (int i = 0; i < n; ++i) {
        TabRecord& t = tabs[static_cast<std::size_t>(i)];
        int L = 0, R = 0;
        if (p.tab_style == 0) {
            // Style 0 shares the width evenly: 300 pixels for 4 tabs gives lefts 0, 75, 150, 225,
            // and the last tab ends at 299; for 100 pixels and 8 tabs w is 12 and the last tab
            // stretches from 84 to 99.
            const int w = RoundHalfEven(static_cast<double>(look.width) / n);
            L = i * w;
            R = i == n - 1 ? look.width - 1 : L + w;
        } else {
            // Other styles size each tab to its measured caption plus 14, and the picture side
            // plus 1 when it has a picture.
            double w = measure.text_width(MeasuredText(t.caption)) + 14;
            if (PictureOf(look, static_cast<std::size_t>(i))) w += PictureSide(look) + 1;
            const int wi = RoundHalfEven(w);
            // The first tab starts at 0 when active, else at 2; under theme 2 and for the active
            // tab and the one after it each tab starts where the previous one ends, while the rest
            // leave a 1-pixel gap.
            if (i == 0)
                L = a == 0 ? 0 : 2;
            else if (p.tab_theme == 2 || i == a || i == a + 1)
                L = prev_right;
            else
                L = prev_right + 1;
            // An inactive first tab ends at wi + 1, starting at 2, so it is wi - 1 wide.
            R = i == 0 && a != 0 ? wi + 1 : L + wi;
            // Room for the close box: theme 2 adds 15 to the active tab and 12 to others, the
            // other themes 21 and 15.
            if (p.use_control_box) R += p.tab_theme == 2 ? (i == a ? 15 : 12) : (i == a ? 21 : 15);
        }
        const int height = i == a ? p.active_tab_height : p.inactive_tab_height;
        // With a row of 22 and inactive height 20, an inactive tab's top is 2.
        t.tab = {L, h - height, R, h};
        const int T = t.tab.top;
        // Each close box is a 10-by-10 square near the right end: style 0 with R 100 and T 2 gives
        // 86, 7, 96, 17.
        if (p.tab_style == 0)
            t.control_box = {R - 14, T + 5, R - 4, T + 15};
        else if (p.tab_theme == 2)
            t.control_box = {R - 13, T + 5, R - 3, T + 15};
        else
            t.control_box = {R - 13, T + 6, R - 3, T + 16};
        prev_right = R;
    }
}

void PaintBackground(Canvas& c, const StripLook& look, const std::vector<TabRecord>& tabs) {
    const TabProperties& p = look.p;
    const int W = look.width, H = look.height, h = RowHeight(p);
    if (p.tab_theme == 3) {
        PaintPage3(c, look, tabs);
        return;
    }
    // The page takes the active tab's end colour so it continues that tab's gradient; the disabled
    // colour when that tab is disabled.
    const bool active_enabled = tabs[static_cast<std::size_t>(p.active_tab)].enabled;
    c.fill_rect({0, 0, W, H}, C(active_enabled ? p.active_tab_back_end_color : p.disabled_tab_back_color));
    const Color o = C(p.outer_border_color), tl = C(p.top_left_inner_border_color),
                br = C(p.bottom_right_inner_border_color);
    // Themes other than 0 draw a single outer frame; theme 0 draws a thin bevel for style 1 and a
    // double one otherwise.
    if (p.tab_theme != 0) {
        Line(c, 0, h, 0, H - 1, o);
        Line(c, W - 1, h, W - 1, H - 1, o);
        Line(c, 0, H - 1, W, H - 1, o);
    } else if (p.tab_style == 1) {
        Line(c, 0, h + 1, 0, H - 1, tl);
        Line(c, W - 1, h + 1, W - 1, H - 1, o);
        Line(c, W - 2, h + 1, W - 2, H - 2, br);
        Line(c, 0, H - 1, W, H - 1, o);
        Line(c, 1, H - 2, W - 1, H - 2, br);
    } else {
        Line(c, 0, h + 1, 0, H - 1, o);
        Line(c, W - 1, h + 1, W - 1, H - 1, o);
        Line(c, 0, H - 1, W, H - 1, o);
        Line(c, 1, h + 2, 1, H - 2, tl);
        Line(c, 2, h + 3, 2, H - 3, tl);
        Line(c, W - 2, h + 2, W - 2, H - 2, br);
        Line(c, W - 3, h + 3, W - 3, H - 3, br);
        Line(c, 1, H - 2, W - 2, H - 2, br);
        Line(c, 2, H - 3, W - 3, H - 3, br);
    }
}

void PaintTabs(Canvas& c, const StripLook& look, std::vector<TabRecord>& tabs) {
    const TabProperties& p = look.p;
    // Lays out again so the boxes match the current properties even when this is called without
    // PaintStrip.
    LayOutTabs(look, tabs);
    const int W = look.width, h = RowHeight(p);
    c.fill_rect({0, 0, W, h}, C(p.tab_strip_back_color));
    // Tabs are painted left to right, so each tab covers the pixels it shares with its left
    // neighbour; theme 4 and any unknown theme paint as theme 1.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        switch (p.tab_theme) {
            case 2: PaintTabTheme2(c, look, tabs, i); break;
            case 0: PaintTabTheme0(c, look, tabs, i); break;
            case 3: PaintTabTheme3(c, look, tabs, i); break;
            default: PaintTabTheme1(c, look, tabs, i); break;
        }
        PaintCaption(c, look, tabs, i);
    }
    if (look.focused && p.show_focus_rect) PaintFocus(c, look, tabs);
    const TabRecord& last = tabs.back();
    if (p.tab_theme == 2) {
        const Color o = C(p.outer_border_color);
        Line(c, 0, h + 1, 0, h + 4, o);
        Line(c, look.width - 1, h + 1, look.width - 1, h + 4, o);
        Line(c, last.tab.right, last.tab.bottom + 1, W, last.tab.bottom + 1, o);
    } else if (p.tab_theme != 3) {
        const Color line = C(p.tab_theme == 0 ? p.top_left_inner_border_color : p.outer_border_color);
        Line(c, last.tab.right, last.tab.bottom, W, last.tab.bottom, line);
    }
    if (HasBand(p, p.active_tab))
        for (const BandPixel& px : BandPixels(p, tabs, p.active_tab)) c.set_pixel(px.at, px.color);
}

void PaintStrip(Canvas& c, const StripLook& look, std::vector<TabRecord>& tabs) {
    c.fill_rect({0, 0, look.width, look.height}, C(look.p.back_color));
    // A strip whose settings are not read yet has no tabs to draw.
    if (tabs.empty() || look.p.active_tab < 0 || look.p.active_tab >= static_cast<int>(tabs.size())) return;
    LayOutTabs(look, tabs);
    // Theme 3 paints the page after the tabs so the page hides their rounded lower corners.
    if (look.p.tab_theme == 3) {
        PaintTabs(c, look, tabs);
        PaintBackground(c, look, tabs);
    } else {
        PaintBackground(c, look, tabs);
        PaintTabs(c, look, tabs);
    }
    // Close boxes come last so they lie over the captions.
    if (look.p.use_control_box)
        for (std::size_t i = 0; i < tabs.size(); ++i)
            PaintCloseBox(c, look, tabs, static_cast<int>(i), BoxLook::Normal);
}

void PaintFocus(Canvas& c, const StripLook& look, const std::vector<TabRecord>& tabs) {
    const TabProperties& p = look.p;
    // Checks again so the focus can be drawn on its own, without a full repaint.
    if (!p.show_focus_rect || !look.focused) return;
    c.focus_rect(TextRectOf(p, tabs[static_cast<std::size_t>(p.active_tab)]));
}

void PaintCloseBox(Canvas& c, const StripLook& look, const std::vector<TabRecord>& tabs, int tab, BoxLook box) {
    const TabRecord& t = tabs[static_cast<std::size_t>(tab)];
    const TabColors col = ColorsOf(look, t, tab == look.p.active_tab);
    const TabRecord::Box& b = t.control_box;
    const Color mark = C(look.p.outer_border_color);
    // A pressed box reverses the gradient and darkens both ends by 24.
    if (box == BoxLook::Pressed)
        GradientFill(c, b.left, b.top, b.right, b.bottom, ShadeOf(col.end, -24), ShadeOf(col.start, -24), -1, false,
                     false);
    else
        GradientFill(c, b.left, b.top, b.right, b.bottom, col.start, col.end, -1, false, false);
    // Only the Normal look has no frame around the box.
    if (box != BoxLook::Normal) c.outline_rect(b.left, b.top, b.right - b.left, b.bottom - b.top, mark);
    // The pressed cross moves one pixel right and down.
    const int d = box == BoxLook::Pressed ? 1 : 0;
    Line(c, b.left + 3 + d, b.top + 3 + d, b.right - 2 + d, b.bottom - 2 + d, mark);
    Line(c, b.right - 3 + d, b.top + 3 + d, b.left + 2 + d, b.bottom - 2 + d, mark);
}

// ---- the band ----------------------------------------------------------------------------------

bool HasBand(const TabProperties& p, int tab) {
    // Only style 1 with theme 1 or 4 has a band.
    if (p.tab_style != 1 || !BandTheme(p)) return false;
    // Compared as drawn, so a system colour and its plain value count as the same colour.
    const Color active = C(p.active_tab_back_start_color);
    // The active tab gets a band when its focused or hover colour differs from its start colour;
    // other tabs need a hover colour that differs from both start colours.
    if (tab == p.active_tab) return C(p.use_focused_color ? p.focused_color : p.hover_color) != active;
    const Color hover = C(p.hover_color);
    return hover != active && hover != C(p.inactive_tab_back_start_color);
}

std::vector<BandPixel> BandPixels(const TabProperties& p, const std::vector<TabRecord>& tabs, int tab) {
    std::vector<BandPixel> out;
    const TabRecord& t = tabs[static_cast<std::size_t>(tab)];
    const int L = t.tab.left, T = t.tab.top, R = t.tab.right;
    const int a = p.active_tab;
    const Color band = C(tab == a ? (p.use_focused_color ? p.focused_color : p.hover_color) : p.hover_color);
    const bool left_of = tab == a - 1, right_of = tab == a + 1;
    // A side touching the active tab is left square: the tab right of it keeps a square left end,
    // the tab left of it a square right end.
    const bool round_left = !right_of, round_right = !left_of;
    const auto put = [&out](int x, int y, Color c) { out.push_back({{x, y}, c}); };
    const auto row = [&put](int x1, int x2, int y, Color c) {
        for (int x = x1; x < x2; ++x) put(x, y, c);
    };
    // 1. three rows, bevelled at the free ends.
    for (int y = T + 1; y <= T + 3; ++y) {
        // k is 2, 1, 0 for rows T + 1 to T + 3; row() leaves out its x2 pixel.
        const int k = std::max(2 - (y - T - 1), 0);
        row(round_left ? L - 1 + k + 1 : L - 1, round_right ? R - k : R, y, band);
    }
    // 2. the tab's top edge over the band, darker; 3. the row under it, lighter.
    row(left_of || right_of ? (right_of ? L : L + 4) : L + 4, left_of ? R : R - 4, T, ShadeOf(band, -21));
    // Overwrites row T + 3 from step 1 with a lighter shade; XorPatch keeps the later pixel.
    row(L + 1, R - 1, T + 3, ShadeOf(band, 21));
    // 4. the ends shaded into the outline and the strip.
    const Color outer = C(p.outer_border_color), strip = C(p.tab_strip_back_color);
    const auto end = [&](bool left_end) {
        // The right end mirrors the left: x(dx) counts inward from R - 1.
        const auto x = [&](int dx) { return left_end ? L + dx : R - 1 - dx; };
        put(x(1), T, Blend(band, strip));
        put(x(2), T, ShadeOf(band, -34));
        put(x(3), T, ShadeOf(band, -27));
        put(x(1), T + 1, Blend(ShadeOf(band, 21), outer));
        put(x(1), T + 2, ShadeOf(band, -2));
        // Overwrites the pixel that step 2 set at this spot.
        put(x(4), T, ShadeOf(band, -24));
    };
    if (round_left) end(true);
    if (round_right) end(false);
    return out;
}

XorPatch::XorPatch(const Canvas& canvas, const std::vector<BandPixel>& band) {
    // Later pixels win where the band sets one twice.
    std::vector<BandPixel> last;
    for (const BandPixel& px : band) {
        // Linear search, so the cost grows with the square of the band's size.
        auto it = std::find_if(last.begin(), last.end(), [&](const BandPixel& q) { return q.at == px.at; });
        if (it != last.end())
            it->color = px.color;
        else
            last.push_back(px);
    }
    for (const BandPixel& px : last) {
        const Color under = canvas.pixel(px.at);
        // mask = under xor band: applying it once turns the pixel under it into the band colour,
        // and applying it again restores that pixel, as long as the canvas is unchanged in
        // between.
        masks_.push_back({px.at, Color::from_bgr(under.bgr() ^ px.color.bgr())});
    }
}

void XorPatch::Apply(Canvas& canvas) const {
    // The saver puts the canvas's state, raster mode included, back when Apply returns.
    gfx::CanvasStateSaver keep(canvas);
    canvas.set_raster_mode(gfx::RasterMode::Xor);
    for (const BandPixel& px : masks_) canvas.set_pixel(px.at, px.color);
}

}  // namespace kes::tabstrip
