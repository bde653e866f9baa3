/*
 * Converts the frame's property set to and from a property bag, and builds the starting values for
 * a frame newly placed in the designer. Reading starts from a default FrameProperties and
 * overwrites every field from its key, with the key's default used when the key is missing.
 * Writing passes each field together with its default, so the bag can leave out values that were
 * not changed. The two functions visit the keys in different orders: WindowState comes first on
 * read but later on write.
 */
#include "widgets/frame/frame_properties.h"

#include "platform/gfx/color.h"

namespace kes::frame {

forms::OleColor Translated(forms::OleColor c) {
    // A negative result means the colour has no translation, so the stored value is kept
    // unchanged; any other result replaces it.
    const std::int32_t t = gfx::translate_color(c);
    return t < 0 ? c : static_cast<forms::OleColor>(t);
}

FrameProperties NewFrameProperties() {
    FrameProperties p;
    // Theme 0 overrides the struct's default of 6 (kThemeDesktop), so a new frame starts on the
    // first table entry rather than on the desktop's colours.
    p.theme_color = 0;
    p.custom_back_color = Translated(forms::kColorButtonFace);
    return p;
}

FrameProperties ReadFrameProperties(const forms::PropertyBag& bag) {
    FrameProperties p;
    p.window_state = bag.read_int32("WindowState", kStateNormal);
    // The fallback colours are translated before use, in the same way as CustomBackColor below.
    p.color_from = bag.read_color("ColorFrom", Translated(kDefaultColorFrom));
    p.color_to = bag.read_color("ColorTo", Translated(kDefaultColorTo));
    p.theme_color = bag.read_int32("ThemeColor", 6);
    p.back_color_style = bag.read_int32("BackColorStyle", 0);
    p.border_style = bag.read_int32("BorderStyle", 1);
    p.close_button = bag.read_bool("CloseButton", true);
    p.max_button = bag.read_bool("MaxButton", true);
    p.min_button = bag.read_bool("MinButton", true);
    p.custom_back_color = bag.read_color("CustomBackColor", Translated(forms::kColorButtonFace));
    p.style = bag.read_int32("Style", 0);
    p.icon_size = bag.read_int16("IconSize", 16);
    p.change_all_backgrounds = bag.read_bool("ChangeAllBackgrounds", false);
    p.title_bar_shadow = bag.read_bool("TitleBarShadow", true);
    return p;
}

void WriteFrameProperties(const FrameProperties& p, forms::PropertyBag& bag) {
    bag.write_color("ColorFrom", p.color_from, kDefaultColorFrom);
    bag.write_color("ColorTo", p.color_to, kDefaultColorTo);
    bag.write_int32("ThemeColor", p.theme_color, 6);
    bag.write_int32("BackColorStyle", p.back_color_style, 0);
    bag.write_int32("BorderStyle", p.border_style, 1);
    bag.write_bool("CloseButton", p.close_button, true);
    bag.write_bool("MaxButton", p.max_button, true);
    bag.write_bool("MinButton", p.min_button, true);
    bag.write_int32("WindowState", p.window_state, kStateNormal);
    bag.write_color("CustomBackColor", p.custom_back_color, forms::kColorButtonFace);
    bag.write_int32("Style", p.style, 0);
    bag.write_int16("IconSize", p.icon_size, 16);
    bag.write_bool("ChangeAllBackgrounds", p.change_all_backgrounds, false);
    bag.write_bool("TitleBarShadow", p.title_bar_shadow, true);
}

}  // namespace kes::frame
