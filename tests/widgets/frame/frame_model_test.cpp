// The frame's model: stored settings, theme colours and tint, the system menu and its captions,
// and the error-log routine.
#include "widgets/frame/frame_model.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/application.h"
#include "platform/services/headless.h"
#include "platform/services/message_box.h"
#include "widgets/frame/error_log.h"
#include "widgets/frame/frame_properties.h"
#include "widgets/frame/frame_theme.h"

namespace kes::frame {
namespace {

// Collects the keys in the bag's order, so a test can check the order of writing and not only the
// values.
std::vector<std::string> Keys(const forms::PropertyBag& bag) {
    std::vector<std::string> keys;
    for (const auto& e : bag.entries()) keys.push_back(e.key);
    return keys;
}

// An empty bag yields the defaults. The custom back colour is already translated from the system
// button-face colour, so it is no longer a system colour reference.
TEST(FrameProperties, AFormThatStoresNothingGetsTheDesktopThemeABorderAndAllThreeButtons) {
    const FrameProperties p = ReadFrameProperties(forms::PropertyBag{});
    EXPECT_EQ(p.theme_color, kThemeDesktop);
    EXPECT_EQ(p.border_style, 1);
    EXPECT_TRUE(p.close_button && p.max_button && p.min_button);
    EXPECT_EQ(p.icon_size, 16);
    // The colour defaults come translated.
    EXPECT_EQ(p.custom_back_color, Translated(forms::kColorButtonFace));
    EXPECT_FALSE(forms::is_system_color(p.custom_back_color));
}

// Only members that differ from their defaults are written, always in the same fixed order
// whatever order they were set in: Style is set first here but written last. Reading the bag back
// gives an equal struct, and a default struct writes nothing.
TEST(FrameProperties, WritesInItsFixedOrderAndLeavesOutDefaults) {
    FrameProperties p;
    p.style = 5;
    p.theme_color = 5;
    p.border_style = 0;
    p.max_button = false;
    p.color_from = 0x404040;
    p.color_to = 0xFFFFFF;
    p.custom_back_color = 0xE0E0E0;
    p.window_state = kStateMinimized;
    forms::PropertyBag bag;
    WriteFrameProperties(p, bag);
    EXPECT_EQ(Keys(bag), (std::vector<std::string>{"ColorFrom", "ColorTo", "ThemeColor", "BorderStyle", "MaxButton",
                                                   "WindowState", "CustomBackColor", "Style"}));
    EXPECT_EQ(ReadFrameProperties(bag), p);

    forms::PropertyBag empty;
    WriteFrameProperties(FrameProperties{}, empty);
    EXPECT_TRUE(empty.empty());
}

// NewFrameProperties differs from the read defaults: theme 0 instead of the desktop theme, with
// the title-bar shadow on.
TEST(FrameProperties, ANewFrameInTheDesignerIsBlue) {
    const FrameProperties p = NewFrameProperties();
    EXPECT_EQ(p.theme_color, 0);
    EXPECT_TRUE(p.title_bar_shadow);
    EXPECT_EQ(p.style, 0);
}

// Blend(a, b, w) weights each channel of a by w/255 and of b by (255 − w)/255. The sum rounds half
// to even, so 112.69 → 113 = 0x71. A weight of 255 gives a and a weight of 0 gives b.
TEST(FrameTheme, BlendRoundsEachChannelHalfToEven) {
    struct Case {
        OleColor a, b;
        int w;
        OleColor want;
    } cases[] = {
        {0x404040, 0xFFFFFF, 190, 0x717171},  // 64·190/255 + 255·65/255 = 47.69 + 65 = 112.69
        {0xFFFFFF, 0xFFFFFF, 190, 0xFFFFFF}, {0x404040, 0x000000, 128, 0x202020},  // 32.13
        {0x0000FF, 0x000000, 255, 0x0000FF}, {0x9C6113, 0xFFFFFF, 0, 0xFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(Blend(c.a, c.b, c.w), c.want) << std::hex << c.a;
}

// Themes 0 to 4 and 6 each give a fixed colour pair, and theme 5 takes the two colours passed in
// (0x404040 and 0xFFFFFF). Values outside 0 to 6 leave the incoming colours unchanged.
TEST(FrameTheme, EachThemeValueGivesItsColours) {
    struct Case {
        std::int32_t theme;
        ThemeColors want;
    } cases[] = {
        {0, {0x9C6113, 0xFEECDD}},
        {1, {0x6F5F5F, 0xFBF4F4}},
        {2, {0x385D3F, 0xE1F9F7}},
        {3, {0x486B62, 0xF2F8F8}},
        {4, {0x1E5B75, 0xA5EFFF}},
        {5, {0x404040, 0xFFFFFF}},
        {6, {0x9C6113, 0xFEECDD}},  // a classic desktop: no
                                    // visual styles in use
        {7, {0x111111, 0x222222}},  // unknown: the colours stay
        {-1, {0x111111, 0x222222}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyThemeRules({0x111111, 0x222222}, c.theme, 0x404040, 0xFFFFFF, QueryDesktopTheme()), c.want)
            << c.theme;
}

// With the desktop theme, a known scheme name picks its pair when visual styles are on, and an
// unknown scheme keeps the incoming colours (here zero). With styles off, the first pair is used
// whatever the scheme.
TEST(FrameTheme, TheDesktopSchemeNamesAThemeOrKeepsThePreviousColours) {
    const ThemeColors none{};
    struct Case {
        DesktopTheme desktop;
        ThemeColors want;
    } cases[] = {
        {{true, "NormalColor"}, {0x9C6113, 0xFEECDD}},
        {{true, "Metallic"}, {0x6F5F5F, 0xFBF4F4}},
        {{true, "HomeStead"}, {0x385D3F, 0xE1F9F7}},
        {{true, "Royale"}, none},  // black for both when nothing was set before
        {{false, "Royale"}, {0x9C6113, 0xFEECDD}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyThemeRules(none, kThemeDesktop, 0, 0, c.desktop), c.want) << c.desktop.scheme;
}

// Effective colours are worked out only in ApplyTheme, so set_active has to come before it. When
// inactive, each colour is blended with white at weight 190: 0x404040 → 0x717171, and white stays
// white.
TEST(FrameTheme, AnInactiveFormTintsDarkWithWhiteAndKeepsWhiteLight) {
    FrameModel m;
    m.props().theme_color = 5;
    m.props().color_from = 0x404040;
    m.props().color_to = 0xFFFFFF;
    m.set_active(true);
    m.ApplyTheme();
    EXPECT_EQ(m.effective(), (ThemeColors{0x404040, 0xFFFFFF}));
    m.set_active(false);
    m.ApplyTheme();
    EXPECT_EQ(m.effective(), (ThemeColors{0x717171, 0xFFFFFF}));
}

// BackgroundColor reads back_color_style at each call, with no new ApplyTheme. Style 0 gives the
// translated button face, 1 gives the theme's second colour (color_to under theme 5) and 2 gives
// the custom colour.
TEST(FrameTheme, BackgroundFollowsBackColorStyle) {
    FrameModel m;
    m.props().theme_color = 5;
    m.props().color_to = 0xC0FFEE;
    m.props().custom_back_color = 0xE0E0E0;
    m.set_active(true);
    m.ApplyTheme();
    const OleColor want[] = {Translated(forms::kColorButtonFace), 0xC0FFEE, 0xE0E0E0};
    for (int style = 0; style < 3; ++style) {
        m.props().back_color_style = style;
        EXPECT_EQ(m.BackgroundColor(), want[style]) << style;
    }
}

// ---- system menu ----

TEST(FrameMenu, TheCaptionTableFollowsTheLanguageOfTheLocale) {
    struct Case {
        const char* lc_all;
        const char* lang;
        const char* name;
    } cases[] = {
        {"", "es_ES.UTF-8", "Spanish"},
        {"es_MX", "zh_CN.UTF-8", "Spanish"},
        {"", "zh_CN.UTF-8", "Chinese"},
        {"", "en_GB.UTF-8", "English"},
    };
    // LC_MESSAGES is unset and a non-empty LC_ALL wins over LANG, so es_MX beats zh_CN. An empty
    // LC_ALL falls through to LANG.
    for (const Case& c : cases) {
        ::setenv("LC_ALL", c.lc_all, 1);
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(UserLanguageName(), c.name) << c.lang;
    }
    ::unsetenv("LC_ALL");
    EXPECT_EQ(CaptionsForLanguage("Spanish")[kMnuClose], "Cerrar");
    EXPECT_EQ(CaptionsForLanguage("English")[kMnuClose], "关闭(&C)");
}

// The Close caption gets its shortcut appended after spaces and is the default item. The maximize
// tooltip is read from window_state at each call, so it changes once the state is maximized.
TEST(FrameMenu, ChineseCaptionsWithTheShortcutAndTooltips) {
    FrameModel m;
    m.ChooseCaptions("English");
    EXPECT_EQ(m.menu()[kMnuClose].caption, "关闭(&C)            Alt+F4");
    EXPECT_EQ(m.menu()[kMnuOnTop].caption, "总在最前面");
    EXPECT_TRUE(m.menu()[kMnuClose].is_default);
    EXPECT_EQ(m.Tooltips(), (std::array<std::string, 3>{"关闭", "最大化", "最小化"}));
    m.props().window_state = kStateMaximized;
    EXPECT_EQ(m.Tooltips()[1], "还原 ");
}

// With no maximize button, Restore, Size and Maximize are hidden; with no minimize button,
// Minimize is hidden. Move, Close and On top stay visible.
TEST(FrameMenu, WithoutAMaximizeButtonRestoreSizeAndMaximizeAreHidden) {
    FrameModel m;
    m.props().max_button = false;
    m.props().min_button = false;
    m.SetUpMenu();
    for (int id : {kMnuRestore, kMnuSize, kMnuMaximize, kMnuMinimize}) EXPECT_FALSE(m.menu()[id].visible) << id;
    for (int id : {kMnuMove, kMnuClose, kMnuOnTop}) EXPECT_TRUE(m.menu()[id].visible) << id;
}

// Adding an item returns id 10 and puts a separator at 9 before it. An empty caption in
// ModifyAddedMenu keeps the old one, and values 1 and 2 return the changed flags as "True"/"False"
// text. Built-in ids are ignored by modify and remove, and reading a removed item throws
// FrameFailure.
TEST(FrameMenu, AddedItemsCanBeChangedReadAndRemovedButTheBuiltInOnesCannot) {
    FrameModel m;
    const int id = m.FormMenuAdd("关于", true, true, false, true);
    EXPECT_EQ(id, 10);
    EXPECT_EQ(m.menu()[9].caption, "-");
    m.ModifyAddedMenu(id, "", false, true, true);
    EXPECT_EQ(m.GetMenuItemValue(id, 0), "关于");
    EXPECT_EQ(m.GetMenuItemValue(id, 1), "False");
    EXPECT_EQ(m.GetMenuItemValue(id, 2), "True");
    m.ModifyAddedMenu(kMnuClose, "X", false, false, false);
    EXPECT_TRUE(m.menu()[kMnuClose].enabled);
    m.FormMenuRemove(id);
    EXPECT_FALSE(m.menu()[id].exists);
    EXPECT_FALSE(m.menu()[9].exists);  // its separator went with it
    EXPECT_THROW(m.GetMenuItemValue(id, 0), FrameFailure);
    m.FormMenuRemove(kMnuClose);
    EXPECT_TRUE(m.menu()[kMnuClose].exists);
}

// Own captions replace the table's. Close still gets its shortcut, and the tooltips are cut from
// the own captions ("Shut" → "Sh", "Hide it" → "Hid"). A separator takes no caption, and an empty
// caption keeps the table's.
TEST(FrameMenu, OwnCaptionsReplaceTheTableAndTheTooltips) {
    FrameModel m;
    m.SetkzFormsMenuCaption(kMnuClose, "Shut");
    m.SetkzFormsMenuCaption(kMnuMinimize, "Hide it");
    m.SetkzFormsMenuCaption(kMnuSeparator1, "nope");
    m.SetkzFormsMenuCaption(kMnuOnTop, "");
    EXPECT_EQ(m.menu()[kMnuClose].caption, "Shut            Alt+F4");
    EXPECT_EQ(m.Tooltips()[0], "Sh");
    EXPECT_EQ(m.Tooltips()[2], "Hid");
    EXPECT_EQ(m.menu()[kMnuSeparator1].caption, "-");
    EXPECT_EQ(m.menu()[kMnuOnTop].caption, "总在最前面");
}

// ---- error log ----

TEST(FrameErrorLog, TheMessageLeavesOutEmptyParts) {
    // Lines are joined with CRLF. Description, Module and Function are dropped when empty, but the
    // first line always appears, so all-empty input still ends in CRLF.
    EXPECT_EQ(ErrorMessageText("340", "Control array element '42' doesn't exist", "kzForms", "GetMenuItemValue"),
              "Error occured: 340\r\nDescription: Control array element '42' doesn't exist\r\nModule: "
              "kzForms\r\nFunction: GetMenuItemValue");
    EXPECT_EQ(ErrorMessageText("5", "", "kzForms", "Refresh"),
              "Error occured: 5\r\nModule: kzForms\r\nFunction: Refresh");
    EXPECT_EQ(ErrorMessageText("", "", "", ""), "Error occured: \r\n");
}

TEST(FrameErrorLog, ARecordHasEightFieldsEvenWhenSomeAreEmpty) {
    // tm_year counts from 1900 and tm_mon from 0, so these give 2026-01-02. The timestamp sits
    // between '#' signs and is followed by seven quoted fields, empty ones kept as "".
    ErrorRecord r;
    r.when.tm_year = 2026 - 1900;
    r.when.tm_mon = 0;
    r.when.tm_mday = 2;
    r.when.tm_hour = 3;
    r.when.tm_min = 4;
    r.when.tm_sec = 5;
    r.number = "5";
    r.module = "kzForms";
    r.procedure = "Refresh";
    r.application = "Kestrane v5.0.914";
    EXPECT_EQ(FormatErrorRecord(r),
              "#2026-01-02 03:04:05#,\"5\",\"\",\"kzForms\",\"Refresh\",\"Kestrane v5.0.914\",\"\",\"\"");
    // A quote or line break in a description stays inside its field.
    r.description = "bad \"x\"\r\nmore";
    // Inner quotes are doubled, and CR and LF each become a space, hence two spaces between "x"
    // and more.
    EXPECT_NE(FormatErrorRecord(r).find(",\"bad \"\"x\"\"  more\","), std::string::npos);
}

TEST(FrameErrorLog, AFailingProcedureShowsTheStopBoxAndAppendsOneRecord) {
    services::set_headless(true);
    services::clear_recorded();
    // A log of its own, so that no other test's records and nothing of the user's are in the way.
    const std::string own = ::testing::TempDir() + "kes-frame-error-log-" + std::to_string(::getpid()) + ".txt";
    ::setenv("KESTRANE_ERROR_LOG", own.c_str(), 1);
    const std::string path = services::error_log_path();
    ASSERT_EQ(path, own);
    std::remove(path.c_str());
    FrameModel m;
    // The menu method reports through the routine and gives nothing back.
    const bool ran = Guarded("GetMenuItemValue", [&] { m.GetMenuItemValue(42, 0); });
    EXPECT_FALSE(ran);
    const auto boxes = services::recorded_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, services::MessageIcon::Error);
    EXPECT_EQ(boxes[0].title, services::app_title() + " - ERROR");
    EXPECT_EQ(boxes[0].text,
              "Error occured: 340\r\nDescription: Control array element '42' doesn't exist\r\nModule: "
              "kzForms\r\nFunction: GetMenuItemValue");
    std::ifstream in(path, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all.substr(all.size() - 2), "\r\n");
    // A single CRLF, found at the very end, proves exactly one record. The '#' at 20 closes the
    // 19-character timestamp opened at 0.
    EXPECT_EQ(all.find("\r\n"), all.size() - 2);  // one record
    EXPECT_EQ(all[0], '#');
    EXPECT_EQ(all[20], '#');
    const services::AppVersion v = services::app_version();
    // The application field is the title, " v" and major.minor.revision. It is followed by the
    // user and computer names read from the environment, and the record ends with CRLF.
    EXPECT_NE(all.find(",\"340\",\"Control array element '42' doesn't exist\",\"kzForms\",\"GetMenuItemValue\",\"" +
                       services::app_title() + " v" + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                       std::to_string(v.revision) + "\",\"" + services::environment_value("username") + "\",\"" +
                       services::environment_value("computername") + "\"\r\n"),
              std::string::npos)
        << all;
    std::remove(path.c_str());
}

}  // namespace
}  // namespace kes::frame
