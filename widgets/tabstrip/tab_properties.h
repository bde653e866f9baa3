// The tab strip's settings: every property with the value a newly placed strip has, the colour
// presets of the five themes, and the stored form of the settings (keys, types, defaults).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/property_bag.h"
#include "platform/forms/values.h"

namespace kes::tabstrip {

using forms::OleColor;

// One tab as the strip keeps it; the rectangles come from the layout, in the strip's pixels.
struct TabRecord {
    struct Box {
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        // Edges included: a point on the border is inside.
        bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
        friend bool operator==(const Box&, const Box&) = default;
    };
    Box control_box;
    std::string caption;
    Box tab;
    bool enabled = true;
    std::int32_t access_key = 0;  // upper-case character code, 0 for none
    forms::PictureRef picture;
};

struct TabProperties {
    std::int32_t active_tab = 0;
    std::int32_t tab_count = 3;
    std::int32_t tab_style = 0;  // 0 tabbed dialog, 1 property pages
    std::int32_t tab_theme = 0;
    std::int32_t active_tab_height = 20;
    std::int32_t inactive_tab_height = 18;
    std::int32_t x_radius = 10;
    std::int32_t y_radius = 10;
    forms::FontSpec active_tab_font;
    forms::FontSpec inactive_tab_font;
    OleColor active_tab_back_start_color = forms::kColorButtonFace;
    OleColor active_tab_back_end_color = forms::kColorButtonFace;
    OleColor active_tab_fore_color = forms::kColorButtonText;
    OleColor inactive_tab_back_start_color = forms::kColorButtonFace;
    OleColor inactive_tab_back_end_color = forms::kColorButtonFace;
    OleColor inactive_tab_fore_color = forms::kColorButtonText;
    OleColor disabled_tab_back_color = forms::kColorButtonShadow;
    OleColor disabled_tab_fore_color = forms::kColorButtonHighlight;
    OleColor outer_border_color = forms::kColorButtonDarkShadow;
    OleColor top_left_inner_border_color = forms::kColorButtonHighlight;
    OleColor bottom_right_inner_border_color = forms::kColorButtonShadow;
    OleColor tab_strip_back_color = forms::kColorButtonFace;
    OleColor hover_color = 0x003BC7FF;
    OleColor focused_color = 0x00EE8269;
    bool show_focus_rect = true;
    bool use_focused_color = true;
    bool use_mask_color = true;
    bool use_mouse_wheel_scroll = true;
    bool use_control_box = false;
    bool use_theme_detection = false;
    std::int32_t picture_align = 0;
    std::int32_t picture_size = 0;
    OleColor picture_mask_color = 0x00C0C0C0;
    // The container's own settings.
    OleColor back_color = forms::kColorButtonFace;
    OleColor fore_color = 0;
    bool enabled = true;
};

// What the container offers: the font and background a new strip takes.
struct AmbientLook {
    forms::FontSpec font;
    OleColor back_color = forms::kColorButtonFace;
};

// A newly placed strip before its theme's colours: the defaults of every property.
TabProperties NewTabProperties(const AmbientLook& ambient);

// Sets the colours theme `theme` defines (0 to 4; others set nothing); the rest stay.
void ApplyColorPreset(TabProperties& p, std::int32_t theme);

// shade(c, d): d added to each of red, green and blue, clamped to 0..255 (c resolved first).
OleColor Shade(OleColor c, int d);

// The stored settings: the properties and the tab list.
struct StoredTabs {
    TabProperties properties;
    std::vector<TabRecord> tabs;
};
StoredTabs ReadTabSettings(const forms::PropertyBag& bag, const AmbientLook& ambient);
void WriteTabSettings(forms::PropertyBag& bag, const TabProperties& p, const std::vector<TabRecord>& tabs,
                      const AmbientLook& ambient);

}  // namespace kes::tabstrip
