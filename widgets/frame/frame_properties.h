#pragma once
// The frame's public properties as plain data, and their stored settings (written and read in
// their two different fixed orders).

#include <cstdint>

#include "platform/forms/property_bag.h"
#include "platform/forms/values.h"

namespace kes::frame {

inline constexpr forms::OleColor kDefaultColorFrom = 0x404080;
inline constexpr forms::OleColor kDefaultColorTo = 0xC0E0FF;

inline constexpr std::int32_t kStateNormal = 0;
inline constexpr std::int32_t kStateMinimized = 1;
inline constexpr std::int32_t kStateMaximized = 2;

struct FrameProperties {
    std::int32_t theme_color = 6;
    std::int32_t style = 0;
    std::int32_t back_color_style = 0;
    bool max_button = true;
    bool min_button = true;
    bool close_button = true;
    std::int32_t window_state = kStateNormal;
    bool change_all_backgrounds = false;
    std::int32_t border_style = 1;
    forms::OleColor custom_back_color = forms::kColorButtonFace;
    forms::OleColor color_from = kDefaultColorFrom;
    forms::OleColor color_to = kDefaultColorTo;
    std::int16_t icon_size = 16;
    bool title_bar_shadow = true;

    friend bool operator==(const FrameProperties&, const FrameProperties&) = default;
};

// A stored colour translated for use; an untranslatable one is kept as it is.
forms::OleColor Translated(forms::OleColor c);

// A frame placed new in the designer: the blue theme and the system button face.
FrameProperties NewFrameProperties();
// Reads the stored settings; a missing key gives its default (colour defaults translated).
FrameProperties ReadFrameProperties(const forms::PropertyBag& bag);
// Writes them in their fixed order, leaving out values equal to their defaults.
void WriteFrameProperties(const FrameProperties& p, forms::PropertyBag& bag);

}  // namespace kes::frame
