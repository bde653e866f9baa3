// The pay slip's columns: the width a terminal gives a caption, so that Chinese captions line up.
#include "calc/statement.h"

#include <gtest/gtest.h>

namespace kes::calc {
namespace {

TEST(Statement, DisplayWidthCountsWideCharactersTwice) {
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {
        {"", 0},        {"元/时", 5}, {"合  计", 6}, {"4090.2", 6}, {"ＡＢ", 4},  // full-width Latin
        {"e\u0301", 1},                                                           // a combining accent takes no column
        {"한글", 4},    {"𠀀", 2},                                                // beyond the basic plane
    };
    for (const Case& c : cases) EXPECT_EQ(display_width(c.text), c.width) << c.text;
}

}  // namespace
}  // namespace kes::calc
