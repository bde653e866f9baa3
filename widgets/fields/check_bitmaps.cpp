/*
 * Turns the twelve check-box glyphs from CheckGlyphs into surfaces, converting each pixel with
 * from_bgr, and hands them out by index as shared surfaces that are built once.
 */
#include "widgets/fields/check_bitmaps.h"

#include <array>

namespace kes::fields {

gfx::Surface CheckGlyphSurface(const CheckGlyph& glyph) {
    gfx::Surface s(kGlyphSize, kGlyphSize);
    for (int y = 0; y < kGlyphSize; ++y) {
        for (int x = 0; x < kGlyphSize; ++x) s.set_pixel(x, y, gfx::Color::from_bgr(glyph.At(x, y)));
    }
    return s;
}

std::shared_ptr<const gfx::Surface> CheckGlyphBitmap(int index) {
    // Built on the first call; every later call returns a pointer to one of these same surfaces.
    static const std::array<std::shared_ptr<const gfx::Surface>, 12> bitmaps = [] {
        std::array<std::shared_ptr<const gfx::Surface>, 12> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = std::make_shared<const gfx::Surface>(CheckGlyphSurface(CheckGlyphs()[i]));
        }
        return all;
    }();
    // An index outside 0..11 gives glyph 0.
    if (index < 0 || index >= 12) index = 0;
    return bitmaps[static_cast<std::size_t>(index)];
}

}  // namespace kes::fields
