// The filter text of the file chooser, the chooser's command line, and what happens where no
// chooser can be shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/services/file_open_dialog.h"

namespace kes::services {
namespace {

// One filter string paired with the list that parse_file_filter must produce from it.
struct FilterCase {
    const char* text;
    std::vector<FileFilter> filters;
};

class FilterText : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterText, BecomesTheChoosersFilters) { EXPECT_EQ(parse_file_filter(GetParam().text), GetParam().filters); }

// Empty text gives a single all-files filter with the pattern *, and *.* also becomes *. The text
// alternates names and pattern lists separated by |, patterns split on ; with spaces trimmed, and
// a trailing | adds no filter.
INSTANTIATE_TEST_SUITE_P(Filters, FilterText,
                         ::testing::Values(FilterCase{"", {{"All Files (*.*)", {"*"}}}},
                                           FilterCase{"Pictures (*.bmp;*.jpg)|*.bmp;*.jpg",
                                                      {{"Pictures (*.bmp;*.jpg)", {"*.bmp", "*.jpg"}}}},
                                           FilterCase{"Bitmaps|*.bmp|All Files|*.*",
                                                      {{"Bitmaps", {"*.bmp"}}, {"All Files", {"*"}}}},
                                           FilterCase{"Icons| *.ico ; *.cur |", {{"Icons", {"*.ico", "*.cur"}}}}));

TEST(Zenity, TitleFolderAndFilters) {
    // The folder gets a trailing slash so the chooser opens inside it, and the patterns follow the
    // name and " | ", separated by spaces.
    const std::vector<std::string> argv = zenity_arguments("/tmp/pics", {{"Bitmaps", {"*.bmp", "*.dib"}}});
    EXPECT_EQ(argv, (std::vector<std::string>{"zenity", "--file-selection", "--title=Open File",
                                              "--filename=/tmp/pics/", "--file-filter=Bitmaps | *.bmp *.dib"}));
}

TEST(Zenity, SaveAsksBeforeReplacingAndFillsTheName) {
    const std::vector<std::string> argv =
        zenity_save_arguments("导出逐月计划", "/tmp/out", "逐月计划.csv", {{"CSV", {"*.csv"}}});
    // The suggested file name is appended to the folder in --filename.
    EXPECT_EQ(argv, (std::vector<std::string>{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                              "--title=导出逐月计划", "--filename=/tmp/out/逐月计划.csv",
                                              "--file-filter=CSV | *.csv"}));
}

TEST(NoDisplay, GivesTheEmptyTextAtOnce) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    // Removing both display variables leaves the process no display on which to show a chooser.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    EXPECT_EQ(show_file_open_dialog("/tmp", ""), "");
    // The open dialog returns empty text at once and writes a message to stderr.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no file chosen"), std::string::npos);
    // Saving says so to its caller, which tells the user.
    const ChosenFile chosen = show_file_save_dialog("Save", "/tmp", "a.csv", "");
    EXPECT_FALSE(chosen.shown);
    EXPECT_EQ(chosen.path, "");
    EXPECT_NE(chosen.why, "");
    // DISPLAY is put back only if it was set before the test.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace kes::services
