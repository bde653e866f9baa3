#include <gtest/gtest.h>

#include "platform/accessibility/accessible.h"

namespace kes::a11y {
namespace {

TEST(CaptionAsName, DropsTheBlanksThatSpaceLettersOutButKeepsThoseBetweenWords) {
    struct Case {
        const char* caption;
        const char* name;
    };
    const Case cases[] = {
        {"计  算", "计算"},
        {"              元 ", "元"},
        {"元 /时", "元/时"},
        {"合  计", "合计"},
        {"Kestrane  v5", "Kestrane v5"},
        {"关于 Kestrane", "关于Kestrane"},
        {"   ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CaptionAsName(c.caption), c.name) << '"' << c.caption << '"';
}

}  // namespace
}  // namespace kes::a11y
