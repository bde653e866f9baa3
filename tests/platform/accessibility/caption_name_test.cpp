/*
 * Checks CaptionAsName against a table of captions paired with the accessible name each should
 * give, and names the failing caption in quotes.
 */
#include <gtest/gtest.h>

#include "platform/accessibility/accessible.h"

namespace kes::a11y {
namespace {

TEST(CaptionAsName, DropsTheBlanksAndDotsThatSpaceLettersOutButKeepsThoseBetweenWords) {
    struct Case {
        const char* caption;
        const char* name;
    };
    // Blanks beside Chinese characters are dropped, two blanks between Latin words become one,
    // dots inside Chinese text go, but a decimal point between digits and trailing dots stay.
    const Case cases[] = {
        {"计  算", "计算"},
        {"              元 ", "元"},
        {"元 /时", "元/时"},
        {"合  计", "合计"},
        {"Kestrane  v5", "Kestrane v5"},
        {"关于 Kestrane", "关于Kestrane"},
        {"公积金基数.上限", "公积金基数上限"},
        {"法定工作...天数", "法定工作天数"},
        {"税率0.5%", "税率0.5%"},
        {"年终奖...", "年终奖..."},
        {"   ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CaptionAsName(c.caption), c.name) << '"' << c.caption << '"';
}

}  // namespace
}  // namespace kes::a11y
