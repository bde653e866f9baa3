/*
 * Checks that the help picture made from a 666 by 500 window surface has the fixed help-picture
 * width and height.
 */
#include "app/help_picture.h"

#include <gtest/gtest.h>

namespace kes::app {
namespace {

TEST(HelpPicture, HasTheWindowsSize) {
    gfx::Surface window(666, 500);
    const gfx::Surface picture = HelpPicture(window, {{0, 0, 666, 400}, {}, {}, {}, {}});
    EXPECT_EQ(picture.width(), kHelpPictureWidth);
    EXPECT_EQ(picture.height(), kHelpPictureHeight);
}

}  // namespace
}  // namespace kes::app
