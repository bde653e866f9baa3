#pragma once
// The frame's colours: the theme table, the desktop theme, the inactive tint and the blend
// every look uses; and the system-menu captions by the user's language.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/forms/values.h"

namespace kes::frame {

using forms::OleColor;

inline constexpr std::int32_t kThemeCustom = 5;
inline constexpr std::int32_t kThemeDesktop = 6;
// The weight of the theme colour in the tint of an inactive form.
inline constexpr int kInactiveWeight = 190;

struct ThemeColors {
    OleColor dark = 0;
    OleColor light = 0;
    friend bool operator==(const ThemeColors&, const ThemeColors&) = default;
};

// a·w/255 + b·(255 − w)/255 per channel, the sum rounded half to even. Plain colours only.
OleColor Blend(OleColor a, OleColor b, int weight);

// What the desktop says of its visual styles.
struct DesktopTheme {
    bool app_themed = false;
    std::string scheme = "Classic";
};
// This desktop has no visual-style service: "Classic", styles not in use.
DesktopTheme QueryDesktopTheme();

// The theme rules: the colours `theme` gives (5: from / to; 6: the desktop's), or `current`
// for a value the table does not know.
ThemeColors ApplyThemeRules(ThemeColors current, std::int32_t theme, OleColor color_from, OleColor color_to,
                            const DesktopTheme& desktop);
// The colours drawing uses: the theme's while the form is active, tinted with white otherwise.
ThemeColors EffectiveColors(ThemeColors theme, bool active);

// ---- system-menu captions ----

// Items of the system menu, as the menu array numbers them.
enum MenuItem : int {
    kMnuRestore = 0,
    kMnuMove = 1,
    kMnuSize = 2,
    kMnuMinimize = 3,
    kMnuMaximize = 4,
    kMnuSeparator1 = 5,
    kMnuClose = 6,
    kMnuSeparator2 = 7,
    kMnuOnTop = 8,
    kMnuFirstAdded = 9,
};
inline constexpr std::string_view kCloseShortcut = "            Alt+F4";

// Captions of items 0 to 8 (the separators' slots stay empty).
using MenuCaptions = std::array<std::string, 9>;

// The English name of the user's language, from LC_ALL, LC_MESSAGES or LANG ("Spanish" for es).
std::string UserLanguageName();
// The caption table for a language name: Spanish, or the Chinese one for any other.
MenuCaptions CaptionsForLanguage(std::string_view language_name);

// The first `n` characters (code points) of a UTF-8 text.
std::string FirstChars(std::string_view utf8, std::size_t n);

}  // namespace kes::frame
