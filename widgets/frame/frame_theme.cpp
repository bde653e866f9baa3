/*
 * Works out the frame's two gradient colours and its system-menu captions. ApplyThemeRules chooses
 * a colour pair from the fixed table, from the custom from/to colours, or from the desktop scheme.
 * EffectiveColors then fades that pair towards white with Blend when the form is inactive.
 * UserLanguageName reads the locale environment variables, CaptionsForLanguage turns the resulting
 * name into menu captions, and FirstChars cuts UTF-8 text by code points.
 */
#include "widgets/frame/frame_theme.h"

#include <cmath>
#include <cstdlib>

#include "platform/gfx/utf8.h"

namespace kes::frame {
namespace {

constexpr ThemeColors kThemes[] = {
    {0x9C6113, 0xFEECDD},  // blue
    {0x6F5F5F, 0xFBF4F4},  // silver
    {0x385D3F, 0xE1F9F7},  // olive
    {0x486B62, 0xF2F8F8},  // grey-green
    {0x1E5B75, 0xA5EFFF},  // golden brown
};

// Takes one 8-bit channel: shifts 0, 8 and 16 give the low, middle and high bytes. The top byte is
// never read.
int Channel(OleColor c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

}  // namespace

OleColor Blend(OleColor a, OleColor b, int weight) {
    OleColor out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Example: weight 190 with channel 19 against white's 255 gives 19·190/255 + 255·65/255 ≈
        // 14.16 + 65 = 79.16, which rounds to 79.
        const double v = Channel(a, shift) * double(weight) / 255.0 + Channel(b, shift) * double(255 - weight) / 255.0;
        const auto c = static_cast<OleColor>(std::nearbyint(v));
        // Results above 255 are clamped, and the top byte of out stays 0.
        out |= (c > 255 ? 255 : c) << shift;
    }
    return out;
}

DesktopTheme QueryDesktopTheme() { return DesktopTheme{}; }

ThemeColors ApplyThemeRules(ThemeColors current, std::int32_t theme, OleColor color_from, OleColor color_to,
                            const DesktopTheme& desktop) {
    if (theme == kThemeDesktop) {
        // Without visual styles, or with the "NormalColor" scheme, the desktop rule uses the first
        // table entry. A scheme not listed here keeps `current`.
        if (!desktop.app_themed) return kThemes[0];
        if (desktop.scheme == "NormalColor") return kThemes[0];
        if (desktop.scheme == "Metallic") return kThemes[1];
        if (desktop.scheme == "HomeStead") return kThemes[2];
        return current;
    }
    if (theme == kThemeCustom) return {color_from, color_to};
    // Values 0 to 4 index the table directly. Negative values and values above 6 leave `current`
    // unchanged.
    if (theme >= 0 && theme < kThemeCustom) return kThemes[theme];
    return current;
}

ThemeColors EffectiveColors(ThemeColors theme, bool active) {
    if (active) return theme;
    return {Blend(theme.dark, 0xFFFFFF, kInactiveWeight), Blend(theme.light, 0xFFFFFF, kInactiveWeight)};
}

std::string UserLanguageName() {
    std::string locale;
    // The first variable that is set and non-empty wins; the later ones are not read.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    // Example: "es_ES.UTF-8" is cut at '_' to "es". With no variable set, both locale and code are
    // empty.
    const std::string code = locale.substr(0, locale.find_first_of("_.@"));
    struct Name {
        const char* code;
        const char* english;
    };
    static constexpr Name kNames[] = {{"es", "Spanish"}, {"zh", "Chinese"},  {"en", "English"},   {"de", "German"},
                                      {"fr", "French"},  {"ja", "Japanese"}, {"pt", "Portuguese"}};
    for (const Name& n : kNames)
        if (code == n.code) return n.english;
    // An unlisted code is returned as it stands (for example "it"), which then gets the Chinese
    // table in CaptionsForLanguage.
    return code.empty() || code == "C" || code == "POSIX" ? "English" : code;
}

MenuCaptions CaptionsForLanguage(std::string_view language_name) {
    // The Spanish table names no move and size items; the desktop's own Spanish words fill them.
    if (language_name == "Spanish")
        return {"Restaurar", "Mover", "Tamaño", "Minimizar", "Maximizar", "", "Cerrar", "", "Siempre Visible"};
    return {"还原(&R)", "移动(&M)", "大小(&S)", "最小化(&X)", "最大化(&N)", "", "关闭(&C)", "", "总在最前面"};
}

std::string FirstChars(std::string_view utf8, std::size_t n) {
    // Decoding to code points keeps multi-byte characters whole. An n past the end returns the
    // whole text.
    const std::u32string chars = gfx::decode_utf8(utf8);
    return gfx::encode_utf8(std::u32string_view(chars).substr(0, n));
}

}  // namespace kes::frame
