/*
 * Checks decode_utf8 and encode_utf8. Valid text decodes unchanged, and each byte of a malformed
 * sequence becomes its own U+FFFD. Encoding a surrogate or a value past U+10FFFF writes the
 * replacement character's bytes.
 */
#include <gtest/gtest.h>

#include "platform/gfx/utf8.h"

namespace kes::gfx {
namespace {

TEST(Utf8, DecodesTextAndReplacesEachMalformedByte) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // Each bad sequence yields one replacement per byte, not one per sequence.
    const Case cases[] = {
        {"", U""},
        {"Tax 3500", U"Tax 3500"},
        {"工资&", U"工资&"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},                                      // not a lead byte
        {"\xE5\xB7", U"\uFFFD\uFFFD"},                      // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(decode_utf8(c.in), c.out) << c.in;

    EXPECT_EQ(encode_utf8(U"工资 Tax \U0001F600"), "工资 Tax \xF0\x9F\x98\x80");
    // Values that are not valid characters encode as U+FFFD instead of failing.
    EXPECT_EQ(encode_utf8(char32_t(0xD800)), "\xEF\xBF\xBD");
    EXPECT_EQ(encode_utf8(char32_t(0x110000)), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kes::gfx
