// The renderer of the help window's one picture: the upper part of the pay tab, in grey, with
// the five callouts of app/help_text.h that explain it. It draws from a picture of the program's
// own main window, so the picture always shows the layout the program has; the build runs it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/help_text.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"

namespace kes::app {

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

// The steps HelpPicture takes, apart so that a test can look at each.

// The crop in grey, scaled to fit the picture whole and centred; the rest is the crop's commonest grey.
gfx::Surface help_backdrop(const gfx::Surface& window, gfx::Rect crop);

// Where a rectangle of the window lands on the picture (the whole crop maps to the scaled image).
gfx::Rect help_map(gfx::Rect crop, gfx::Rect r);

// One callout as placed on the picture.
struct HelpCallout {
    std::string text;
    gfx::Rect box;                    // on the picture
    std::optional<gfx::Rect> target;  // the control it points at, mapped and kept to the image; none for a note
    gfx::Point from, to;              // the leader: from the box's border to the arrow's tip
};

// The five callouts placed on the backdrop: inside it, apart from each other, off the controls
// they explain and over as little of the picture's detail as they can.
std::vector<HelpCallout> help_callouts(const gfx::Surface& backdrop, const HelpAnchors& anchors);

}  // namespace kes::app
