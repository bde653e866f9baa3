// The pictures of the message dialog: a 3 x 3 block of 16-pixel cells that together show a
// small calculator beside the text.
#pragma once

#include <memory>

#include "platform/gfx/surface.h"

namespace kes::dialog {

inline constexpr int kCellPixels = 16;

// Cell i of the block (0 to 8, row by row).
std::shared_ptr<const gfx::Surface> PictureCell(int i);

}  // namespace kes::dialog
