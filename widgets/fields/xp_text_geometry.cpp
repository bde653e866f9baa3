/*
 * Computes where the numeric field's parts go: the width is raised to the minimum, the border
 * spans it, the edit field is the margin narrower, the height is forced, and fonts above 8 points
 * lift the edit field.
 */
#include "widgets/fields/xp_text_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kes::fields {

namespace {

constexpr long kShortMin = std::numeric_limits<std::int16_t>::min();
constexpr long kShortMax = std::numeric_limits<std::int16_t>::max();

// The offset is kept in a 16-bit integer; huge fonts saturate instead of overflowing.
std::int16_t Short(double v) {
    // The negated test also sends NaN to the low bound.
    if (!(v >= static_cast<double>(kShortMin))) return static_cast<std::int16_t>(kShortMin);
    if (v > static_cast<double>(kShortMax)) return static_cast<std::int16_t>(kShortMax);
    return static_cast<std::int16_t>(v);
}

}  // namespace

XpTextGeometry PlaceXpText(int width, double points) {
    XpTextGeometry g;
    g.width = std::max(width, kTextMinWidth);
    g.border_width = g.width;
    g.edit_width = g.width - kTextEditMargin;
    g.height = kTextHeight;
    g.edit_top = kTextEditTop;
    if (points > 8) {
        // Whole points above 8, rounded: at 12 points n is 4, and the top goes from 60 to 0.
        std::int16_t n = Short(std::nearbyint(points - 8));
        g.edit_top = Short(static_cast<double>(g.edit_top) - 15.0 * n);
    }
    return g;
}

}  // namespace kes::fields
