/*
 * Builds, themes and stores the tab strip's settings. NewTabProperties gives a new strip its
 * defaults, with the fonts and strip background taken from the container. ApplyColorPreset then
 * overwrites the colours one of five themes defines, using Shade to derive lighter and darker
 * colours for theme 4. ReadTabSettings rebuilds the properties and the tab list from a property
 * bag and repairs the tab count and the active tab. WriteTabSettings stores them back under the
 * same keys, each with the default the read uses.
 */
#include "widgets/tabstrip/tab_properties.h"

#include <algorithm>
#include <string>

#include "platform/gfx/color.h"

namespace kes::tabstrip {

// Every field keeps its declared default except the two fonts and the strip background, which
// follow the container. The active font is the container's font with weight 700, and the inactive
// font is the container's font unchanged.
TabProperties NewTabProperties(const AmbientLook& ambient) {
    TabProperties p;
    p.inactive_tab_font = ambient.font;
    p.active_tab_font = ambient.font;
    p.active_tab_font.weight = 700;
    p.tab_strip_back_color = ambient.back_color;
    return p;
}

// Resolves c to plain red, green and blue first, so a colour reference is shaded by its value at
// the time of the call. The result is repacked with bgr(). Example: base (250, 100, 5) with d = 16
// gives (255, 116, 21); with d = -16 it gives (234, 84, 0).
OleColor Shade(OleColor c, int d) {
    const gfx::Color base = gfx::resolve_color(c);
    const auto add = [d](int v) { return std::clamp(v + d, 0, 255); };
    return gfx::Color::from_rgb(add(base.r), add(base.g), add(base.b)).bgr();
}

// Only the colours a case lists change; everything a case leaves out keeps its value. Theme 3 sets
// the two start colours only, so both end colours stay as they were. Theme 2 also sets the strip
// background. Theme 4 additionally fixes the picture mask, the picture size and three flags. Any
// theme outside 0 to 4 changes nothing.
void ApplyColorPreset(TabProperties& p, std::int32_t theme) {
    switch (theme) {
        case 0:
            p.active_tab_back_start_color = p.active_tab_back_end_color = 0x8000000F;
            p.active_tab_fore_color = 0x80000012;
            p.inactive_tab_back_start_color = p.inactive_tab_back_end_color = 0x8000000F;
            p.inactive_tab_fore_color = 0x80000012;
            p.disabled_tab_back_color = 0x8000000F;
            p.disabled_tab_fore_color = 0x80000015;
            p.outer_border_color = 0x80000015;
            p.top_left_inner_border_color = 0x80000014;
            p.bottom_right_inner_border_color = 0x80000010;
            break;
        case 1:
            p.active_tab_back_start_color = p.active_tab_back_end_color = 0x00FBFDFB;
            p.active_tab_fore_color = 0x80000012;
            p.inactive_tab_back_start_color = 0x00FFFFFF;
            p.inactive_tab_back_end_color = 0x00EAF0F0;
            p.inactive_tab_fore_color = 0x80000012;
            p.disabled_tab_back_color = 0x8000000F;
            p.disabled_tab_fore_color = 0x00A0A0A0;
            p.outer_border_color = 0x009B9C91;
            p.hover_color = 0x003BC7FF;
            p.focused_color = 0x00EE8269;
            break;
        case 2:
            p.active_tab_back_start_color = p.active_tab_back_end_color = 0x8000000F;
            p.active_tab_fore_color = 0x80000012;
            p.inactive_tab_back_start_color = p.inactive_tab_back_end_color = 0x80000016;
            p.inactive_tab_fore_color = 0x80000011;
            p.disabled_tab_back_color = 0x8000000F;
            p.disabled_tab_fore_color = 0x80000015;
            p.outer_border_color = 0x80000014;
            p.bottom_right_inner_border_color = 0x80000010;
            p.tab_strip_back_color = 0x80000016;
            break;
        case 3:
            p.active_tab_back_start_color = 0x00F8F8F8;
            p.active_tab_fore_color = 0x00A76D50;
            p.inactive_tab_back_start_color = 0x00E5E5E5;
            p.inactive_tab_fore_color = 0x00909090;
            p.disabled_tab_back_color = 0x8000000F;
            p.disabled_tab_fore_color = 0x80000015;
            p.outer_border_color = 0x00909090;
            p.tab_strip_back_color = 0x8000000F;
            break;
        case 4:
            p.active_tab_back_start_color = 0x00E7F8FB;
            p.active_tab_back_end_color = 0x00DCEDF0;
            p.active_tab_fore_color = 0x80000012;
            p.inactive_tab_back_start_color = 0x00DCEDF0;
            p.inactive_tab_back_end_color = 0x00CBDCDF;
            p.inactive_tab_fore_color = 0x80000012;
            p.disabled_tab_back_color = 0x8000000F;
            p.disabled_tab_fore_color = 0x00A0A0A0;
            p.outer_border_color = 0x00A8B9BC;
            p.top_left_inner_border_color = 0x80000014;
            p.bottom_right_inner_border_color = 0x80000010;
            // Computed once, when the preset is applied, from the resolved colour 0x80000003: 16
            // lighter for hover and 16 darker for focus. They are stored as fixed values, so a
            // later change of that colour does not carry over.
            p.hover_color = Shade(0x80000003, 16);
            p.focused_color = Shade(0x80000003, -16);
            p.picture_mask_color = 0x00FF00FF;
            p.picture_size = 0;
            p.use_focused_color = true;
            p.use_mask_color = true;
            p.use_theme_detection = false;
            break;
        default: break;
    }
}

namespace {

// The prefix already holds the opening parenthesis, so Indexed("TabCaption(", 2) gives
// "TabCaption(2)".
std::string Indexed(const char* key, std::size_t i) { return std::string(key) + std::to_string(i) + ")"; }
// Stored captions count from zero, so tab 0 defaults to "Tab0", tab 1 to "Tab1".
std::string DefaultStoredCaption(std::size_t i) { return "Tab" + std::to_string(i); }

}  // namespace

// Starts from NewTabProperties, then reads every property, taking the given default when the bag
// lacks the key. The count and the active tab are repaired before the tab list is sized from the
// count. Each tab's caption, enabled flag, access key and picture then come from keys indexed by
// the tab's position.
StoredTabs ReadTabSettings(const forms::PropertyBag& bag, const AmbientLook& ambient) {
    const TabProperties d = NewTabProperties(ambient);
    StoredTabs s;
    TabProperties& p = s.properties;
    p = d;
    p.active_tab = bag.read_int32("ActiveTab", 0);
    p.use_control_box = bag.read_bool("UseControlBox", false);
    p.show_focus_rect = bag.read_bool("ShowFocusRect", true);
    p.use_focused_color = bag.read_bool("UseFocusedColor", true);
    p.use_mask_color = bag.read_bool("UseMaskColor", true);
    p.use_mouse_wheel_scroll = bag.read_bool("UseMouseWheelScroll", true);
    p.use_theme_detection = bag.read_bool("UseThemeDetection", false);
    p.picture_align = bag.read_int32("PictureAlign", 0);
    p.picture_size = bag.read_int32("PictureSize", 0);
    p.tab_style = bag.read_int32("TabStyle", 0);
    p.tab_theme = bag.read_int32("TabTheme", 0);
    p.active_tab_back_end_color = bag.read_color("ActiveTabBackEndColor", 0x8000000F);
    p.active_tab_back_start_color = bag.read_color("ActiveTabBackStartColor", 0x8000000F);
    p.active_tab_fore_color = bag.read_color("ActiveTabForeColor", 0x80000012);
    p.active_tab_height = bag.read_int32("ActiveTabHeight", 20);
    p.bottom_right_inner_border_color = bag.read_color("BottomRightInnerBorderColor", 0x80000010);
    p.disabled_tab_back_color = bag.read_color("DisabledTabBackColor", 0x80000010);
    p.disabled_tab_fore_color = bag.read_color("DisabledTabForeColor", 0x80000014);
    p.focused_color = bag.read_color("FocusedColor", 0x00EE8269);
    p.hover_color = bag.read_color("HoverColor", 0x003BC7FF);
    p.inactive_tab_back_end_color = bag.read_color("InActiveTabBackEndColor", 0x8000000F);
    p.inactive_tab_back_start_color = bag.read_color("InActiveTabBackStartColor", 0x8000000F);
    p.inactive_tab_fore_color = bag.read_color("InActiveTabForeColor", 0x80000012);
    p.inactive_tab_height = bag.read_int32("InActiveTabHeight", 18);
    p.outer_border_color = bag.read_color("OuterBorderColor", 0x80000015);
    p.tab_count = bag.read_int32("TabCount", 3);
    p.tab_strip_back_color = bag.read_color("TabStripBackColor", ambient.back_color);
    p.top_left_inner_border_color = bag.read_color("TopLeftInnerBorderColor", 0x80000014);
    p.x_radius = bag.read_int32("XRadius", 10);
    p.y_radius = bag.read_int32("YRadius", 10);
    p.active_tab_font = bag.read_font("ActiveTabFont", ambient.font);
    p.inactive_tab_font = bag.read_font("InActiveTabFont", ambient.font);
    p.back_color = bag.read_color("BackColor", 0x8000000F);
    p.enabled = bag.read_bool("Enabled", true);
    p.fore_color = static_cast<OleColor>(bag.read_color("ForeColor", 0));
    p.picture_mask_color = bag.read_color("PictureMaskColor", 0x00C0C0C0);

    // A damaged design must not break the strip's invariants: at least one tab, an active one in range.
    p.tab_count = std::max(p.tab_count, 1);
    // The check runs against the count already raised to at least 1. Example: stored TabCount 0
    // with ActiveTab 2 gives one tab, with tab 0 active; TabCount 3 with ActiveTab -1 also gives
    // tab 0.
    if (p.active_tab < 0 || p.active_tab >= p.tab_count) p.active_tab = 0;
    // The list gets exactly tab_count records, one for each index from 0 to tab_count - 1, so
    // indexes into the list agree with the properties.
    s.tabs.resize(static_cast<std::size_t>(p.tab_count));
    for (std::size_t i = 0; i < s.tabs.size(); ++i) {
        TabRecord& t = s.tabs[i];
        t.caption = bag.read_string(Indexed("TabCaption(", i), DefaultStoredCaption(i));
        t.enabled = bag.read_bool(Indexed("TabEnabled(", i), true);
        t.access_key = bag.read_int16(Indexed("TabAccessKey(", i), 0);
        t.picture = bag.read_picture(Indexed("TabPicture(", i));
        (void)bag.read_int16(Indexed("TabContCtrlCnt(", i), 0);  // kept by old designs, never used
    }
    return s;
}

// Writes the count, then each entry of `tabs` under its index, then the properties in alphabetical
// key order. Every key is written with the same default ReadTabSettings reads it with, including
// the container's font and background for the two font keys and TabStripBackColor.
void WriteTabSettings(forms::PropertyBag& bag, const TabProperties& p, const std::vector<TabRecord>& tabs,
                      const AmbientLook& ambient) {
    bag.write_int32("TabCount", p.tab_count, 3);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // Uses the same zero-based Indexed names and Tab0, Tab1, ... caption defaults as the read,
        // so tab i goes to TabCaption(i).
        bag.write_string(Indexed("TabCaption(", i), tabs[i].caption, DefaultStoredCaption(i));
        bag.write_bool(Indexed("TabEnabled(", i), tabs[i].enabled, true);
        bag.write_int32(Indexed("TabAccessKey(", i), tabs[i].access_key, 0);
        bag.write_picture(Indexed("TabPicture(", i), tabs[i].picture);
    }
    bag.write_int32("ActiveTab", p.active_tab, 0);
    bag.write_color("ActiveTabBackEndColor", p.active_tab_back_end_color, 0x8000000F);
    bag.write_color("ActiveTabBackStartColor", p.active_tab_back_start_color, 0x8000000F);
    bag.write_font("ActiveTabFont", p.active_tab_font, ambient.font);
    bag.write_color("ActiveTabForeColor", p.active_tab_fore_color, 0x80000012);
    bag.write_int32("ActiveTabHeight", p.active_tab_height, 20);
    bag.write_color("BackColor", p.back_color, 0x8000000F);
    bag.write_color("BottomRightInnerBorderColor", p.bottom_right_inner_border_color, 0x80000010);
    bag.write_color("DisabledTabBackColor", p.disabled_tab_back_color, 0x80000010);
    bag.write_color("DisabledTabForeColor", p.disabled_tab_fore_color, 0x80000014);
    bag.write_bool("Enabled", p.enabled, true);
    bag.write_color("FocusedColor", p.focused_color, 0x00EE8269);
    bag.write_color("ForeColor", p.fore_color, 0);
    bag.write_color("HoverColor", p.hover_color, 0x003BC7FF);
    bag.write_color("InActiveTabBackEndColor", p.inactive_tab_back_end_color, 0x8000000F);
    bag.write_color("InActiveTabBackStartColor", p.inactive_tab_back_start_color, 0x8000000F);
    bag.write_font("InActiveTabFont", p.inactive_tab_font, ambient.font);
    bag.write_color("InActiveTabForeColor", p.inactive_tab_fore_color, 0x80000012);
    bag.write_int32("InActiveTabHeight", p.inactive_tab_height, 18);
    bag.write_color("OuterBorderColor", p.outer_border_color, 0x80000015);
    bag.write_int32("PictureAlign", p.picture_align, 0);
    bag.write_color("PictureMaskColor", p.picture_mask_color, 0x00C0C0C0);
    bag.write_int32("PictureSize", p.picture_size, 0);
    bag.write_bool("ShowFocusRect", p.show_focus_rect, true);
    bag.write_color("TabStripBackColor", p.tab_strip_back_color, ambient.back_color);
    bag.write_int32("TabStyle", p.tab_style, 0);
    bag.write_int32("TabTheme", p.tab_theme, 0);
    bag.write_color("TopLeftInnerBorderColor", p.top_left_inner_border_color, 0x80000014);
    bag.write_bool("UseControlBox", p.use_control_box, false);
    bag.write_bool("UseFocusedColor", p.use_focused_color, true);
    bag.write_bool("UseMaskColor", p.use_mask_color, true);
    bag.write_bool("UseMouseWheelScroll", p.use_mouse_wheel_scroll, true);
    bag.write_bool("UseThemeDetection", p.use_theme_detection, false);
    bag.write_int32("XRadius", p.x_radius, 10);
    bag.write_int32("YRadius", p.y_radius, 10);
}

}  // namespace kes::tabstrip
