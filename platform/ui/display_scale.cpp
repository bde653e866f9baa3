#include "platform/ui/display_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kes::ui {

namespace {

constexpr int kMaxScale = 8;

int Rounded(double factor) { return std::clamp(static_cast<int>(std::floor(factor + 0.5)), 1, kMaxScale); }

}  // namespace

int ScaleFromText(const char* text) {
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 1 || n > kMaxScale) return 0;
    return static_cast<int>(n);
}

int ChooseScale(const ScaleSources& s) {
    if (const int chosen = ScaleFromText(s.kestrane_scale)) return chosen;
    if (const int gdk = ScaleFromText(s.gdk_scale)) return gdk;
    if (s.xft_dpi > 0) return Rounded(s.xft_dpi / 96.0);
    // A monitor that reports its size only: a quarter past a whole factor counts as the next.
    if (s.display_dpi > 0) return std::clamp(static_cast<int>(s.display_dpi / 96.0 + 0.25), 1, kMaxScale);
    return 1;
}

}  // namespace kes::ui
