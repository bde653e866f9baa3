// What an X11 window manager is told beyond what SDL says: that a dialog is modal, and that a
// window is brought forward for a user's act at a given server time. Not for use outside
// platform/ui.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace kes::ui {

/// Adds _NET_WM_STATE_MODAL to a window not yet mapped (the state it is mapped with).
void X11MarkModal(SDL_Window* window);

/// The X server's time now, asked through `window`'s connection; 0 when it is not X11 or the
/// server does not answer within a moment.
std::uint32_t X11ServerTime(SDL_Window* window);

/// Waits, at most `timeout_ms`, while the window manager still names as active a window that is
/// gone (this program's notice, just closed): it moves the focus on with a server time of its own,
/// and a raise stamped before that would lose the focus again to the window it picks.
void X11AwaitFocusMovedOn(SDL_Window* window, int timeout_ms);

/// Asks the window manager to activate `window` for a user's act at `time` (server time).
void X11Activate(SDL_Window* window, std::uint32_t time);

}  // namespace kes::ui
