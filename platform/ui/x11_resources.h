// The X resource database the desktop publishes (xrdb, a settings daemon): Xft.dpi, the
// density it asks its programs to draw text at. Not for use outside platform/ui.
#pragma once

namespace kes::ui {

/// Xft.dpi of the display DISPLAY names, read over a connection of its own; 0 when the display
/// cannot be reached or sets none.
double X11XftDpi();

}  // namespace kes::ui
