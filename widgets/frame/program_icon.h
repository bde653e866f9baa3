#pragma once
// The program's icon, a calculator with a yuan sign, drawn for each size it is shown at so the
// small ones stay crisp. The frame, the dialog and the main window share it.

#include <memory>

#include "platform/gfx/surface.h"

namespace kes::frame {

// The sizes the icon is drawn for.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64};

// The icon at `size` pixels (one of kIconSizes; another size gets the nearest larger one scaled).
std::shared_ptr<const gfx::Surface> ProgramIcon(int size);

}  // namespace kes::frame
