#pragma once
// The program's icon, a calculator with a yuan sign, drawn for each size it is shown at so the
// small ones stay crisp. The frame, the dialog and the main window share it.

#include <memory>

#include "platform/gfx/surface.h"

namespace kes::frame {

// The sizes the icon is drawn for: windows show it at the first ones, the desktop's icon theme
// holds them all.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64};
inline constexpr int kThemeIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The icon at `size` pixels (one of kThemeIconSizes; another size gets the nearest larger one
// scaled).
std::shared_ptr<const gfx::Surface> ProgramIcon(int size);

}  // namespace kes::frame
