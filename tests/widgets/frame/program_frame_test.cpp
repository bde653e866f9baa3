#include "widgets/frame/program_frame.h"

#include <gtest/gtest.h>

namespace kes::frame {
namespace {

// A window's design names only where its frame differs from the program's; the rest comes from
// the one frame block, and nothing but a frame gets it.
TEST(ProgramFrame, FillsWhatADesignLeavesOutAndKeepsWhatItSets) {
    const forms::FormDesign d = ReadProgramDesign(R"(Begin Form ForX
  Begin kzForms kzForms1
    Left = 0
    Top = 0
    Width = 1500
    Height = 1500
    MinButton = False
    CustomBackColor = &H00F4F4F4
  End
  Begin Label Label1
    Left = 0
    Top = 0
    Width = 300
    Height = 300
  End
End
)");
    ASSERT_EQ(d.controls.size(), 2u);
    const forms::PropertyBag& frame = d.controls[0].settings;
    EXPECT_EQ(frame.read_color("CustomBackColor", 0), 0x00F4F4F4u);
    EXPECT_FALSE(frame.read_bool("MinButton", true));
    EXPECT_EQ(frame.read_int32("ThemeColor", 0), 5);
    EXPECT_EQ(frame.read_int32("Style", 0), 5);
    EXPECT_EQ(frame.read_int32("BorderStyle", 2), 0);
    EXPECT_FALSE(frame.read_bool("MaxButton", true));
    EXPECT_EQ(frame.read_color("ColorFrom", 0), 0x00404040u);
    EXPECT_EQ(frame.read_color("ColorTo", 0), 0x00FFFFFFu);
    EXPECT_TRUE(d.controls[1].settings.empty());
}

TEST(ProgramFrame, ATextThatIsNoDesignReadsAsAnEmptyOne) {
    const forms::FormDesign d = ReadProgramDesign("Begin Form ForX\n  Begin kzForms kzForms1\n");
    EXPECT_TRUE(d.name.empty());
    EXPECT_TRUE(d.controls.empty());
}

}  // namespace
}  // namespace kes::frame
