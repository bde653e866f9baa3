// What a Wayland compositor is told beyond what SDL says: that a window comes forward with an
// activation token another client was granted (SDL only spends the one in its own environment).
// Not for use outside platform/ui.
#pragma once

#include <string>

struct SDL_Window;

namespace kes::ui {

/// Asks the compositor to activate `window` with `token` (xdg-activation). False when the window
/// is not on Wayland or the compositor does not offer the protocol.
bool WaylandActivate(SDL_Window* window, const std::string& token);

}  // namespace kes::ui
