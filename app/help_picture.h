// The help window's one picture: the upper part of the pay tab, in grey, with five callouts
// that explain it. It is made from a picture of the program's own main window, so it always
// shows the layout the program has.
#pragma once

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"

namespace kes::app {

inline constexpr int kHelpPictureWidth = 456;
inline constexpr int kHelpPictureHeight = 343;

// Where things are in the main window's picture, in its pixels.
struct HelpAnchors {
    gfx::Rect crop;        // the part shown: the personal-data and overtime groups and the three big buttons
    gfx::Rect check_ji;    // CheckJi, "是否保存本次记录"
    gfx::Rect wage_field;  // TextPerMes(0), a field with a blue caption
    gfx::Rect check_old;   // CheckOld, "按老工资计算加班"
    gfx::Rect compute;     // ComComputer, "计  算"
};

// The 456 x 343 greyscale picture with its five callouts drawn over it.
gfx::Surface HelpPicture(const gfx::Surface& window, const HelpAnchors& anchors);

}  // namespace kes::app
