/*
 * Implements Canvas. Coordinates get the current translation added and are then tested against the
 * clip, in design pixels, and only then multiplied by scale_ to reach the target's own pixels.
 * Fills go fill_rect → fill_device → fill_pixels, which walk the clip region rectangle by
 * rectangle. Single pixels and sloped lines go through plot, which writes a scale x scale block.
 * Text is laid out by layout_text, and each line goes through draw_line_of_text, whose glyphs are
 * blended by coverage in draw_glyph. The state stack always holds at least the base state.
 */
#include "platform/gfx/canvas.h"

#include <algorithm>
#include <cstdlib>

namespace kes::gfx {
namespace {

// fg over bg at coverage 0..255.
Color mix(Color fg, Color bg, int alpha) {
    // Rounds to nearest: fg 255 over bg 0 at alpha 128 gives (32640 + 127) / 255 = 128.
    auto channel = [alpha](int f, int b) { return (f * alpha + b * (255 - alpha) + 127) / 255; };
    return Color::from_rgb(channel(fg.r, bg.r), channel(fg.g, bg.g), channel(fg.b, bg.b));
}

// Division rounding down and up, for pixels left and above the origin too.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// For b > 0: floor_div(-3, 2) is -2, ceil_div(-3, 2) is -1, ceil_div(5, 2) is 3.
int ceil_div(int a, int b) { return -floor_div(-a, b); }

Rect scaled_rect(Rect r, int s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

}  // namespace

// The base state clips to the whole surface in design pixels.
Canvas::Canvas(Surface& target) : target_(&target), scale_(target.scale()) {
    State s;
    s.clip = Region(target.design_rect());
    stack_.push_back(std::move(s));
}

void Canvas::save() { stack_.push_back(stack_.back()); }

void Canvas::restore() {
    // The base state is never popped, so state() always has an element to return.
    if (stack_.size() > 1) stack_.pop_back();
}

void Canvas::translate(int dx, int dy) { state().translation = state().translation.translated(dx, dy); }

// The clip is kept in surface coordinates, so the rectangle is moved by the translation before
// intersecting.
void Canvas::clip_rect(Rect r) { state().clip = state().clip.intersected(r.translated(state().translation)); }

void Canvas::clip_region(const Region& r) {
    const Point t = state().translation;
    state().clip = state().clip.intersected(r.translated(t.x, t.y));
}

// --- pixels -------------------------------------------------------------

void Canvas::plot(int x, int y, Color c) {
    // Clip test in design pixels; at scale 2, design pixel (3, 5) writes target columns 6 and 7 of
    // rows 10 and 11.
    if (!state().clip.contains({x, y})) return;
    for (int dy = 0; dy < scale_; ++dy) {
        std::uint32_t* row = target_->scanline(y * scale_ + dy);
        for (int dx = 0; dx < scale_; ++dx) put(row[x * scale_ + dx], c);
    }
}

void Canvas::put(std::uint32_t& px, Color c) const {
    switch (state().mode) {
        case RasterMode::Copy: px = c.argb(); break;
        // Only the colour bits are xored, and alpha is forced opaque; Invert does the same with
        // all colour bits flipped.
        case RasterMode::Xor: px = (px ^ (c.argb() & 0x00FFFFFFu)) | 0xFF000000u; break;
        case RasterMode::Invert: px = (px ^ 0x00FFFFFFu) | 0xFF000000u; break;
    }
}

void Canvas::fill_device(Rect r, Color c) { fill_pixels(scaled_rect(r, scale_), c); }

void Canvas::fill_pixels(Rect pixels, Color c) {
    const int s = scale_;
    // The design pixels the target rectangle touches, rounded outward. At scale 2, target x 3..7
    // gives design 1..4, so a rectangle off the scale grid still meets its clip parts.
    const Rect reach = Rect::from_edges(floor_div(pixels.x, s), floor_div(pixels.y, s), ceil_div(pixels.right(), s),
                                        ceil_div(pixels.bottom(), s))
                           .intersected(state().clip.bounds());
    if (reach.is_empty()) return;
    const std::uint32_t argb = c.argb();
    for (const Rect& clip_part : state().clip.intersected(reach).rects()) {
        // Each clip part is scaled up and then trimmed back to the requested target pixels, so
        // nothing outside them is written.
        const Rect part = scaled_rect(clip_part, s).intersected(pixels);
        for (int y = part.y; y < part.bottom(); ++y) {
            std::uint32_t* row = target_->scanline(y);
            switch (state().mode) {
                case RasterMode::Copy: std::fill(row + part.x, row + part.right(), argb); break;
                case RasterMode::Xor:
                    for (int x = part.x; x < part.right(); ++x) row[x] = (row[x] ^ (argb & 0x00FFFFFFu)) | 0xFF000000u;
                    break;
                case RasterMode::Invert:
                    for (int x = part.x; x < part.right(); ++x) row[x] = (row[x] ^ 0x00FFFFFFu) | 0xFF000000u;
                    break;
            }
        }
    }
}

void Canvas::set_pixel(Point p, Color c) {
    const Point t = state().translation;
    plot(p.x + t.x, p.y + t.y, c);
}

Color Canvas::pixel(Point p) const {
    const Point t = state().translation;
    // Reads the top-left target pixel of the design pixel, without testing the clip.
    return target_->pixel((p.x + t.x) * scale_, (p.y + t.y) * scale_);
}

void Canvas::line(Point a, Point b, Color c) {
    const Point t = state().translation;
    int x = a.x + t.x, y = a.y + t.y;
    const int x1 = b.x + t.x, y1 = b.y + t.y;
    const Rect reach = state().clip.bounds();
    if (y == y1 || x == x1) {
        // Straight lines, however long, cost only what is inside the clip.
        const Rect span = y == y1 ? Rect::from_edges(std::min(x, x1 + 1), y, std::max(x, x1 - 1) + 1, y + 1)
                                  : Rect::from_edges(x, std::min(y, y1 + 1), x + 1, std::max(y, y1 - 1) + 1);
        // The span leaves out the end point either way: a (2,0) to b (5,0) fills x 2..4, and a
        // (5,0) to b (2,0) fills x 3..5. A line whose two ends meet draws nothing. Spans are cut
        // to the clip bounds first, then fill_device clips by the region itself.
        if (x != x1 || y != y1) fill_device(span.intersected(reach), c);
        return;
    }
    // A sloped line whose bounding box misses the clip bounds is skipped without stepping.
    if (!Rect::from_edges(std::min(x, x1), std::min(y, y1), std::max(x, x1) + 1, std::max(y, y1) + 1).intersects(reach))
        return;
    // dy is kept negative so that one error term decides both steps.
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    int err = dx + dy;
    // Bresenham; the loop stops before the end point, which is never painted.
    while (x != x1 || y != y1) {
        plot(x, y, c);
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

// --- rectangles -----------------------------------------------------------

void Canvas::fill_rect(Rect r, Color c) { fill_device(r.translated(state().translation), c); }

void Canvas::outline_rect(int x, int y, int w, int h, Color c) {
    // Each side leaves out its end point, so every corner is drawn exactly once; the outline
    // covers w + 1 by h + 1 pixels.
    line({x, y}, {x + w, y}, c);
    line({x + w, y}, {x + w, y + h}, c);
    line({x + w, y + h}, {x, y + h}, c);
    line({x, y + h}, {x, y}, c);
}

void Canvas::frame_rect(Rect r, Color c) {
    if (r.is_empty()) return;
    // Each border pixel once, so an exclusive-or frame undoes itself.
    fill_rect({r.x, r.y, r.width, 1}, c);
    // A 3x3 frame is a top row of 3, a bottom row of 3 and one pixel on each side: 8 pixels, none
    // drawn twice.
    if (r.height > 1) fill_rect({r.x, r.bottom() - 1, r.width, 1}, c);
    if (r.height > 2) {
        fill_rect({r.x, r.y + 1, 1, r.height - 2}, c);
        if (r.width > 1) fill_rect({r.right() - 1, r.y + 1, 1, r.height - 2}, c);
    }
}

void Canvas::rectangle(Rect r) {
    if (r.is_empty()) return;
    // The brush fills only inside the one-pixel frame, so the fill and the frame never overlap.
    if (state().brush) fill_rect(r.inflated(-1, -1), *state().brush);
    frame_rect(r, state().pen);
}

void Canvas::fill_region(const Region& region, Color c) {
    const Point t = state().translation;
    for (const Rect& part : region.translated(t.x, t.y).rects()) fill_device(part, c);
}

void Canvas::round_rect(Rect r, int ellipse_width, int ellipse_height) {
    const Region shape = Region::rounded_shape(r, ellipse_width, ellipse_height);
    if (shape.is_empty()) return;
    // The border is every pixel of the shape with a side neighbour outside it.
    const Region inside = shape.intersected(shape.translated(1, 0))
                              .intersected(shape.translated(-1, 0))
                              .intersected(shape.translated(0, 1))
                              .intersected(shape.translated(0, -1));
    // Inside means every pixel whose four side neighbours all lie in the shape; what is left of
    // the shape is the border and gets the pen.
    if (state().brush) fill_region(inside, *state().brush);
    fill_region(shape.subtracted(inside), state().pen);
}

void Canvas::edge(Rect r, Edge kind) {
    const Color light = system_color(SystemColor::Light), highlight = system_color(SystemColor::ButtonHighlight);
    const Color shadow = system_color(SystemColor::ButtonShadow), dark = system_color(SystemColor::DarkShadow);
    // Each ring: top-left colour, bottom-right colour; outer ring first.
    struct Ring {
        Color top_left, bottom_right;
    };
    Ring rings[2];
    switch (kind) {
        case Edge::Raised: rings[0] = {light, dark}, rings[1] = {highlight, shadow}; break;
        case Edge::Sunken: rings[0] = {shadow, highlight}, rings[1] = {dark, light}; break;
        case Edge::Etched: rings[0] = {shadow, highlight}, rings[1] = {highlight, shadow}; break;
        case Edge::Bump: rings[0] = {light, dark}, rings[1] = {shadow, light}; break;
    }
    for (const Ring& ring : rings) {
        // The loop stops once the rectangle left for a ring has no width or height.
        if (r.width < 1 || r.height < 1) return;
        // The top row stops one pixel short, and the right column starts at the top, so the
        // top-right and bottom-left corners take the bottom-right colour; each pixel is drawn
        // once.
        fill_rect({r.x, r.y, r.width - 1, 1}, ring.top_left);
        fill_rect({r.x, r.y + 1, 1, r.height - 2}, ring.top_left);
        fill_rect({r.x, r.bottom() - 1, r.width, 1}, ring.bottom_right);
        fill_rect({r.right() - 1, r.y, 1, r.height - 1}, ring.bottom_right);
        r = r.inflated(-1, -1);
    }
}

void Canvas::focus_rect(Rect r) {
    if (r.is_empty()) return;
    // Switches to Invert only for this call; the saver restores the caller's raster mode on
    // return.
    CanvasStateSaver keep(*this);
    set_raster_mode(RasterMode::Invert);
    const Point t = state().translation;
    // Every other pixel along the border, by surface position, each once.
    auto dot = [&](int x, int y) {
        // Parity is taken on surface position, so frames drawn under different translations still
        // dot on the same grid. The colour is ignored because the mode is Invert.
        if (((x + t.x) + (y + t.y)) % 2 == 0) set_pixel({x, y}, kBlack);
    };
    for (int x = r.x; x < r.right(); ++x) {
        dot(x, r.y);
        if (r.height > 1) dot(x, r.bottom() - 1);
    }
    // The side columns leave out the corner rows, which the loop above has already dotted.
    for (int y = r.y + 1; y < r.bottom() - 1; ++y) {
        dot(r.x, y);
        if (r.width > 1) dot(r.right() - 1, y);
    }
}

void Canvas::vertical_gradient(Rect r, Color top, Color bottom) {
    if (r.is_empty()) return;
    // Row by row of the target's own pixels: a high-density screen gets the finer steps.
    const Rect pixels = scaled_rect(r.translated(state().translation), scale_);
    const int n = pixels.height;
    // With n = 3 and channel values from 0 to 255, the rows get 0, 127 and 255; a single row gets
    // only the top colour.
    auto channel = [n](int a, int b, int i) { return n > 1 ? a + (b - a) * i / (n - 1) : a; };
    for (int i = 0; i < n; ++i) {
        const Color c =
            Color::from_rgb(channel(top.r, bottom.r, i), channel(top.g, bottom.g, i), channel(top.b, bottom.b, i));
        fill_pixels({pixels.x, pixels.y + i, pixels.width, 1}, c);
    }
}

// --- bitmaps ----------------------------------------------------------------

void Canvas::draw_bitmap(const Surface& src, Rect src_rect, Rect dst, const BlitOptions& options) {
    if (src_rect.is_empty() || dst.is_empty()) return;
    const Point t = state().translation;
    // Clip bounds are in design pixels, so this early test comes before any scaling.
    const Rect device = dst.translated(t).intersected(state().clip.bounds());
    if (device.is_empty()) return;
    // From here on in each surface's own pixels.
    const Rect from = scaled_rect(src_rect, src.scale());
    const Rect to = scaled_rect(dst.translated(t), scale_);
    // Unscaled when the pixel sizes match, as with a source drawn at the target's own scale and
    // design size.
    const bool unscaled = from.width == to.width && from.height == to.height;
    // Nearest source pixel for the centre of each destination pixel (the same pixel unscaled).
    const auto source_x = [&](int x) {
        // Maps pixel centres: from width 4 to width 8, offset 3 gives (7 * 4) / 16 = 1. The
        // product is computed in 64 bits.
        return unscaled ? from.x + (x - to.x) : from.x + int((2LL * (x - to.x) + 1) * from.width / (2LL * to.width));
    };
    const auto source_y = [&](int y) {
        return unscaled ? from.y + (y - to.y) : from.y + int((2LL * (y - to.y) + 1) * from.height / (2LL * to.height));
    };
    // Clipped part by part rather than pixel by pixel: pictures cover much of a window.
    for (const Rect& clip_part : state().clip.intersected(device).rects()) {
        const Rect part = scaled_rect(clip_part, scale_);
        for (int y = part.y; y < part.bottom(); ++y) {
            const int sy = source_y(y);
            // Source rows and columns outside the bitmap are skipped, so a src_rect that is too
            // large leaves those pixels alone.
            if (sy < 0 || sy >= src.height()) continue;
            std::uint32_t* row = target_->scanline(y);
            for (int x = part.x; x < part.right(); ++x) {
                const int sx = source_x(x);
                if (sx < 0 || sx >= src.width()) continue;
                const std::uint32_t raw = src.raw_pixel(sx, sy);
                const int alpha = int(raw >> 24);
                Color c = Color::from_argb(raw);
                // The key is compared on colour only, since Color holds no alpha.
                if (alpha == 0 || (options.transparent_key && c == *options.transparent_key)) continue;
                if (options.disabled) {
                    // Grey by luminance, lifted towards white so it reads as inactive.
                    const int lum = (c.r * 30 + c.g * 59 + c.b * 11) / 100;
                    // White stays 255 and black becomes 128, so a disabled picture never goes
                    // darker than mid grey.
                    const int g = 128 + lum / 2;
                    c = Color::from_rgb(g, g, g);
                }
                // A part-transparent pixel is blended over the destination first, and put then
                // applies the raster mode.
                if (alpha < 255) c = mix(c, Color::from_argb(row[x]), alpha);
                put(row[x], c);
            }
        }
    }
}

void Canvas::draw_bitmap(const Surface& src, Point p, const BlitOptions& options) {
    const Size size = src.design_size();
    draw_bitmap(src, src.design_rect(), {p.x, p.y, size.width, size.height}, options);
}

// --- text ---------------------------------------------------------------------

void Canvas::draw_glyph(const Glyph& g, int x, int baseline, Color c) {
    const int s = scale_;
    // The glyph box is in target pixels, placed by the glyph's left and top offsets from the pen
    // and baseline.
    const int x0 = x + g.left, y0 = baseline - g.top;
    const Rect box{x0, y0, g.width, g.height};
    // Rounded outward to design pixels for the clip test, as in fill_pixels.
    const Rect reach =
        Rect::from_edges(floor_div(x0, s), floor_div(y0, s), ceil_div(box.right(), s), ceil_div(box.bottom(), s))
            .intersected(state().clip.bounds());
    if (box.is_empty() || reach.is_empty()) return;
    for (const Rect& clip_part : state().clip.intersected(reach).rects()) {
        const Rect part = scaled_rect(clip_part, s).intersected(box);
        for (int y = part.y; y < part.bottom(); ++y) {
            std::uint32_t* line = target_->scanline(y);
            // The glyph's coverage is stored width bytes per row.
            const std::uint8_t* coverage = g.coverage.data() + std::size_t(y - y0) * std::size_t(g.width);
            for (int px = part.x; px < part.right(); ++px) {
                const int a = coverage[px - x0];
                // Glyphs are always blended, whatever the raster mode.
                if (a != 0) line[px] = mix(c, Color::from_argb(line[px]), a).argb();
            }
        }
    }
}

void Canvas::draw_line_of_text(const TextLine& line, Rect clip_box, bool clip) {
    CanvasStateSaver keep(*this);
    // Copy mode makes the background fill plain, whatever mode the caller set.
    set_raster_mode(RasterMode::Copy);
    if (clip) clip_rect(clip_box);
    const Font& f = font();
    const FontMetrics& m = f.metrics();
    if (state().text_background)
        fill_rect({line.origin.x, line.origin.y, line.width, m.height}, *state().text_background);
    const Point t = state().translation;
    // The translation is added here once, so later drawing goes straight to fill_device and
    // draw_glyph, which do not add it again.
    const int baseline = line.origin.y + t.y + m.ascent;
    int x = line.origin.x + t.x;
    const Color c = state().text_color;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        // Laid out by the design size's advances, inked at the surface's own size.
        const Glyph& g = f.glyph(line.text[i]);
        // The pen advances by the design glyph's advance, while above scale 1 the ink comes from
        // the glyph rasterised at that scale.
        if (scale_ == 1)
            draw_glyph(g, x, baseline, c);
        else
            draw_glyph(f.glyph(line.text[i], scale_), x * scale_, baseline * scale_, c);
        // Only the access-key letter is underlined here, across its own advance.
        if (int(i) == line.underline_index)
            fill_device({x, baseline + m.underline_offset, g.advance, m.underline_thickness}, c);
        x += g.advance;
    }
    const int x_start = line.origin.x + t.x;
    // Underline and strikeout span line.width; the strikeout sits a third of the ascent above the
    // baseline.
    if (f.request().underline)
        fill_device({x_start, baseline + m.underline_offset, line.width, m.underline_thickness}, c);
    if (f.request().strikeout) fill_device({x_start, baseline - m.ascent / 3, line.width, m.underline_thickness}, c);
}

int Canvas::draw_text(std::string_view utf8, Rect r, unsigned flags) {
    const TextLayout layout = layout_text(font(), utf8, r, flags);
    // Measuring returns before anything is drawn.
    if (flags & kTextCalcRect) return layout.bounds.height;
    for (const TextLine& line : layout.lines) draw_line_of_text(line, r, (flags & kTextNoClip) == 0);
    return layout.bounds.height;
}

void Canvas::draw_text(std::string_view utf8, Point p) {
    // A zero-size box with no clipping, so the single line is never cut.
    draw_text(utf8, Rect{p.x, p.y, 0, 0}, kTextSingleLine | kTextNoPrefix | kTextNoClip);
}

Rect Canvas::measure_text(std::string_view utf8, Rect r, unsigned flags) const {
    return layout_text(font(), utf8, r, flags | kTextCalcRect).bounds;
}

}  // namespace kes::gfx
