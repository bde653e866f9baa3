#pragma once
// The pointer the caption buttons show: the frame's own pointing hand.

#include "platform/ui/cursor.h"

namespace kes::frame {

ui::Cursor HandCursor();

}  // namespace kes::frame
