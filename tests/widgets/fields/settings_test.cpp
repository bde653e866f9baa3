/*
 * Checks how text-field settings and check box settings are written to and read from a
 * PropertyBag. A setting equal to its default is not written; the defaults come from the ambient
 * font, or from the host's name and font for check boxes. Other settings are written under
 * capitalised keys in a fixed order. Reading matches keys without regard to case and falls back to
 * the default for any key that is missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/fields/check_settings.h"
#include "widgets/fields/text_settings.h"

namespace kes::fields {
namespace {

// Lists the keys in the bag's entry order, which is the order in which they were written.
std::vector<std::string> Keys(const forms::PropertyBag& bag) {
    std::vector<std::string> keys;
    for (const auto& e : bag.entries()) keys.push_back(e.key);
    return keys;
}

// The font a new control takes when none is stored, and the one that counts as a default when
// writing.
const forms::FontSpec kAmbient = forms::song_font(9);

TEST(TextSettings, NewControlStoresNothingAndReadsItsDefaults) {
    forms::PropertyBag bag;
    // Every default equals what reading an empty bag returns, so writing defaults stores nothing.
    WriteTextSettings(bag, DefaultTextSettings(kAmbient), kAmbient);
    EXPECT_TRUE(bag.empty());
    TextSettings s = ReadTextSettings(bag, kAmbient);
    EXPECT_TRUE(s.enabled);
    EXPECT_FALSE(s.locked);
    EXPECT_EQ(s.text, "Text1");
    EXPECT_EQ(s.decimal, 0);
    EXPECT_EQ(s.large_change, 1);
    EXPECT_EQ(s.value, 0);
    EXPECT_EQ(s.font, kAmbient);
}

TEST(TextSettings, EveryKeyInItsOrderAndBackAgain) {
    // Every field differs from its default, so every key is written, and reading the bag back
    // restores each field.
    TextSettings s;
    s.enabled = false;
    s.locked = true;
    s.text = "12.5";
    s.decimal = 2;
    s.large_change = 10;
    s.value = 3.25;
    s.font = forms::tahoma_font(8.25);
    forms::PropertyBag bag;
    WriteTextSettings(bag, s, kAmbient);
    EXPECT_EQ(Keys(bag),
              (std::vector<std::string>{"Enabled", "Locked", "Text", "Decimal", "LargeChange", "Value", "Font"}));

    TextSettings back = ReadTextSettings(bag, kAmbient);
    EXPECT_EQ(back.enabled, s.enabled);
    EXPECT_EQ(back.locked, s.locked);
    EXPECT_EQ(back.text, s.text);
    EXPECT_EQ(back.decimal, s.decimal);
    EXPECT_EQ(back.large_change, s.large_change);
    EXPECT_EQ(back.value, s.value);
    EXPECT_EQ(back.font, s.font);
}

TEST(TextSettings, ProgramFieldReadsFromLowerCaseKeys) {
    // How the program's result fields are kept: lower-case keys, an empty text, Tahoma.
    forms::PropertyBag bag;
    bag.set("enabled", false);
    bag.set("text", std::string());
    bag.set("font", forms::tahoma_font(8.25));
    TextSettings s = ReadTextSettings(bag, kAmbient);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.text, "");
    EXPECT_EQ(s.font.face, "Tahoma");
    EXPECT_EQ(s.font.points, 8.25);
    EXPECT_EQ(s.large_change, 1);

    // Writing back uses capitalised keys and only the three settings that differ from the
    // defaults. Locked, Decimal, LargeChange and Value are left out.
    forms::PropertyBag again;
    WriteTextSettings(again, s, kAmbient);
    EXPECT_EQ(Keys(again), (std::vector<std::string>{"Enabled", "Text", "Font"})) << "an empty text differs from Text1";
}

// Host defaults: the name a new box takes as its caption, and the ambient font.
const CheckHostDefaults kHost{"xpCheckbox1", kAmbient};

TEST(CheckSettings, NewBoxTakesTheHostsNameAndFont) {
    // A new box's caption is the host name and its font is the ambient font. Writing these
    // defaults stores nothing.
    CheckSettings d = DefaultCheckSettings(kHost);
    EXPECT_EQ(d.caption, "xpCheckbox1");
    EXPECT_EQ(d.font, kAmbient);
    EXPECT_EQ(d.back_color, 0x8000000Fu);
    EXPECT_EQ(d.fore_color, 0u);
    EXPECT_TRUE(d.enabled);
    EXPECT_EQ(d.value, 0);
    forms::PropertyBag bag;
    WriteCheckSettings(bag, d, kHost);
    EXPECT_TRUE(bag.empty());
}

TEST(CheckSettings, EveryKeyInItsOrderAndBackAgain) {
    CheckSettings s;
    s.value = 1;
    s.caption = "是否保存本次记录";
    s.enabled = false;
    s.font = forms::song_font(10.5);
    s.back_color = 0x00FFFFFF;
    s.fore_color = 0x00C00000;
    forms::PropertyBag bag;
    // The check box keys start with Font, an order different from the text field's.
    WriteCheckSettings(bag, s, kHost);
    EXPECT_EQ(Keys(bag), (std::vector<std::string>{"Font", "Value", "Caption", "Enabled", "BackColor", "ForeColor"}));

    CheckSettings back = ReadCheckSettings(bag, kHost);
    EXPECT_EQ(back.value, 1);
    EXPECT_EQ(back.caption, s.caption);
    EXPECT_FALSE(back.enabled);
    EXPECT_EQ(back.font, s.font);
    EXPECT_EQ(back.back_color, s.back_color);
    EXPECT_EQ(back.fore_color, s.fore_color);
}

TEST(CheckSettings, KeysMatchWithoutCaseAndUnusualValuesSurvive) {
    // "VALUE" and "backcolor" are matched without regard to case. Value 3 is kept although it has
    // no glyph, and a plain int64 is read as a colour. The missing caption falls back to the host
    // name.
    forms::PropertyBag bag;
    bag.set("VALUE", std::int64_t{3});
    bag.set("backcolor", std::int64_t{0xFFFFFF});
    CheckSettings s = ReadCheckSettings(bag, kHost);
    EXPECT_EQ(s.value, 3);
    EXPECT_EQ(s.back_color, 0x00FFFFFFu);
    EXPECT_EQ(s.caption, "xpCheckbox1");
}

}  // namespace
}  // namespace kes::fields
