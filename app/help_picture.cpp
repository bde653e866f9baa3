/*
 * Makes the help picture as a new surface of the fixed 456 by 343 size.
 */
#include "app/help_picture.h"

namespace kes::app {

gfx::Surface HelpPicture(const gfx::Surface& window, const HelpAnchors& anchors) {
    (void)window;
    (void)anchors;
    return gfx::Surface(kHelpPictureWidth, kHelpPictureHeight);
}

}  // namespace kes::app
