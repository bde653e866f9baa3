// A pop-up menu drawn by the program: a top-level window opened at a screen point (kept on the
// work area) that returns the chosen item, or none, the way a modal call does. Captions take
// "&" access keys; the default item is bold; checked items show a tick; separators ("-") draw a
// line; disabled items are grey and hidden ones left out. The pointer highlights and a click
// chooses; a click elsewhere, Escape or losing activation cancels; Up, Down, Home, End, Enter and
// the access letters work from the keyboard.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/ui/desktop.h"

namespace kes::forms {

struct PopupItem {
    std::string caption;  // "-" is a separator
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    bool is_default = false;
};

inline constexpr int kNoChoice = -1;

// Shows the menu and returns the index of the chosen item in `items`, or kNoChoice.
int TrackPopupMenu(ui::Desktop& desktop, ui::Hwnd owner, const std::vector<PopupItem>& items, gfx::Point screen);

// The menu's own looks, for tests and the gallery: its size, and its picture with `hot` lit.
gfx::Size PopupMenuSize(const std::vector<PopupItem>& items);
void PaintPopupMenu(gfx::Canvas& canvas, const std::vector<PopupItem>& items, int hot);

}  // namespace kes::forms
