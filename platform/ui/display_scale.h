// How the density scale is chosen: the integer factor between the program's pixels and the
// screen's. The user's own choice first, then what the desktop tells its other programs, then
// the monitor's size. Not for use outside platform/ui.
#pragma once

namespace kes::ui {

/// What the scale is chosen from; null or 0 where a source says nothing.
struct ScaleSources {
    const char* kestrane_scale = nullptr;  // KESTRANE_SCALE: the user's override
    const char* gdk_scale = nullptr;       // GDK_SCALE, as GTK programs read it
    double xft_dpi = 0;                    // Xft.dpi of the X resource database
    double display_dpi = 0;                // the density the monitor's reported size gives
};

/// The scale, 1 to 8: KESTRANE_SCALE, else GDK_SCALE, else Xft.dpi / 96, else 2 from 168 dots
/// per inch (3 from 264, ...). A fractional desktop scale rounds to the nearest whole number,
/// halves up (Xft.dpi 120 gives 1, 144 and 168 give 2).
int ChooseScale(const ScaleSources& sources);

/// A whole number from 1 to 8 in `text`, or 0 when it is null, empty or anything else.
int ScaleFromText(const char* text);

}  // namespace kes::ui
