/*
 * Tests a numeric text field widget through a form fixture. Each test builds one or more fields in
 * a control array named TextPerMes and drives them with property setters, simulated typing, clicks
 * and clipboard pastes. The checks cover layout, reading and writing the number, the Change and
 * KeyPress events raised to the holding form, the length limit, locking, enabled-state painting
 * and the round trip of stored settings. The fixture's Change handler records each event's array
 * index so that tests can count them.
 */
#include "widgets/fields/xp_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_fixture.h"
#include "platform/forms/events.h"
#include "platform/services/beep.h"
#include "platform/services/headless.h"
#include "platform/ui/keys.h"

namespace kes::fields {
namespace {

class XpTextTest : public FormFixture {
protected:
    // The handler is registered before any field exists, so Changes raised while Make creates a
    // field are already counted.
    XpTextTest() {
        form_.On("TextPerMes", forms::kChange, [this](int index) { changes.push_back(index); });
    }

    // Each array member sits 450 twips below the last (top = 300 + 450 × index), so fields never
    // overlap. Settings become the design's stored properties and are loaded at creation. DoEvents
    // lets layout and painting finish before the test looks.
    XpText* Make(int index = 0, double width = 975, forms::PropertyBag settings = {}) {
        forms::ControlDesign d = Place("xpText", "TextPerMes", index, {300, 300 + 450.0 * index, width, 330});
        d.settings = std::move(settings);
        XpText* t = form_.Create<XpText>(d);
        desktop_.DoEvents();
        return t;
    }

    std::vector<int> changes;  // array index of each Change the holder got
};

// A width of 300 is raised to the minimum of 400. The edit field is always 111 narrower than the
// control (400 → 289, 1245 → 1134), and any height set is put back to 330.
TEST_F(XpTextTest, WidthHasAMinimumAndHeightIsFixed) {
    XpText* t = Make(0, 300);
    EXPECT_EQ(t->Width(), 400);
    EXPECT_EQ(t->Edit().Width(), 289);
    t->SetHeight(600);
    EXPECT_EQ(t->Height(), 330);
    t->SetWidth(1245);
    EXPECT_EQ(t->Width(), 1245);
    EXPECT_EQ(t->Edit().Width(), 1134);
    EXPECT_EQ(t->Edit().Left(), 75);
    EXPECT_EQ(t->Edit().Height(), 210);
}

// The edit's top comes from the current font alone: going back to 8.25 after 9.5 gives 60 again,
// not an offset added to the last one.
TEST_F(XpTextTest, FontMovesTheEditFieldUp) {
    XpText* t = Make();
    const struct {
        double points;
        double top;
    } cases[] = {{8.25, 60}, {9, 45}, {8.5, 60}, {9.5, 30}, {8.25, 60}};
    for (const auto& c : cases) {
        t->SetFont(forms::tahoma_font(c.points));
        EXPECT_EQ(t->Edit().Top(), c.top) << c.points;
        EXPECT_EQ(t->Height(), 330);
    }
}

// Value parses only the leading number. It stops at the first character that cannot continue one
// ("12abc" → 12, "1,000" → 1), skips inner spaces (" 3 4" → 34), takes an exponent and an &H hex
// prefix, and gives 0 for empty text.
TEST_F(XpTextTest, ValueReadsTheLeadingNumber) {
    XpText* t = Make();
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12abc", 12}, {"", 0}, {".5", 0.5}, {"1,000", 1}, {" 3 4", 34}, {"-2.5E2", -250}, {"&H1F", 31}};
    for (const auto& c : cases) {
        t->SetText(c.text);
        EXPECT_EQ(t->Value(), c.value) << '"' << c.text << '"';
    }
}

// SetValue writes the general form, switching to exponent notation for 1e16. Each distinct new
// text raises one Change carrying the field's array index, 4 here.
TEST_F(XpTextTest, ValueWritesTheGeneralFormAndRaisesChangeOnce) {
    XpText* t = Make(4);
    t->SetValue(12.5);
    EXPECT_EQ(t->Text(), "12.5");
    EXPECT_EQ(changes, std::vector<int>{4});
    t->SetValue(100);
    EXPECT_EQ(t->Text(), "100");
    t->SetValue(1e16);
    EXPECT_EQ(t->Text(), "1E+16");
    EXPECT_EQ(changes.size(), 3u);
    // The same text again is no change, so handlers that rewrite texts on Change settle.
    t->SetValue(1e16);
    t->SetText("1E+16");
    EXPECT_EQ(changes.size(), 3u);
}

// Setting "" raises Change, and the handler writes "0", which raises a second Change. That one
// finds text and writes nothing, so the chain stops at exactly two.
TEST_F(XpTextTest, HolderRewritingTheTextOnChangeSettles) {
    XpText* t = Make();
    // The entry rule of the wage fields: an emptied field shows 0 again.
    form_.On("TextPerMes", forms::kChange, [&](int) {
        changes.push_back(0);
        if (t->Text().empty()) t->SetText("0");
    });
    t->SetText("");
    EXPECT_EQ(t->Text(), "0");
    EXPECT_EQ(changes.size(), 2u);
}

// The KeyPress handler sees every typed character with the field's index. Setting key_ascii to 0
// drops the key, and another value replaces it. For "1a2,5" there are five presses, 'a' is dropped
// and ',' becomes '.', leaving four Changes and "12.5".
TEST_F(XpTextTest, TypingGoesThroughKeyPressWhichMaySwallowOrReplace) {
    XpText* t = Make(2);
    t->SetText("");
    changes.clear();
    std::vector<int> presses;
    form_.On("TextPerMes", forms::kKeyPress, [&](int index, forms::KeyPressArgs& k) {
        presses.push_back(index);
        if (k.key_ascii == 'a') k.key_ascii = 0;
        if (k.key_ascii == ',') k.key_ascii = '.';
    });
    // Typed keys reach only the focused window, so focus on the control has to land in its inner
    // edit field; the assertion stops the test otherwise.
    t->SetFocus();
    ASSERT_EQ(desktop_.GetFocus(), t->Edit().hwnd()) << "the caret goes into the edit field";
    backend_->Type("1a2,5");
    desktop_.DoEvents();
    EXPECT_EQ(t->Text(), "12.5");
    EXPECT_EQ(presses, (std::vector<int>{2, 2, 2, 2, 2}));
    EXPECT_EQ(changes.size(), 4u) << "no Change for the swallowed key";
    EXPECT_EQ(t->Value(), 12.5);
}

TEST_F(XpTextTest, PressOnTheMarginPutsTheCaretInTheField) {
    XpText* t = Make();
    t->SetText("");
    // The click lands outside the edit field, yet the control still hands the caret to it.
    ClickAt(*t, {2, 10});
    ASSERT_EQ(desktop_.GetFocus(), t->Edit().hwnd());
    backend_->Type("7");
    desktop_.DoEvents();
    EXPECT_EQ(t->Text(), "7");
}

// A field holds no more than a figure could ever need: typing or pasting past it is refused with
// a beep, so a record far too long to keep never reaches the settings.
TEST_F(XpTextTest, TextPastTheLimitIsRefusedWithABeep) {
    // Headless mode, so the beeps can be counted through the recorded services.
    services::set_headless(true);
    XpText* t = Make();
    // One character short of kTextMaxLength: '8' fills the field to the limit and '9' is refused
    // with a single beep.
    const std::string full(kTextMaxLength - 1, '7');
    t->SetText(full);
    t->SetFocus();
    services::clear_recorded();
    backend_->Type("89");
    desktop_.DoEvents();
    EXPECT_EQ(t->Text(), full + "8");
    EXPECT_EQ(services::recorded_beep_count(), 1);
    t->SetText("1");
    // Pasting kTextMaxLength characters after "1" would overshoot by one. The whole paste is
    // refused rather than cut, and a second beep follows.
    desktop_.SetClipboardText(std::string(kTextMaxLength, '5'));
    backend_->KeyPress(ui::VK_END);
    backend_->KeyPress('V', ui::kCtrlMask);
    desktop_.DoEvents();
    EXPECT_EQ(t->Text(), "1") << "a paste that does not fit is refused whole";
    EXPECT_EQ(services::recorded_beep_count(), 2);
}

// A locked field keeps its design text "Text1" and raises no Change, even with focus and typing.
TEST_F(XpTextTest, LockedFieldTakesNoTyping) {
    XpText* t = Make();
    t->SetLocked(true);
    EXPECT_TRUE(t->Locked());
    t->SetFocus();
    backend_->Type("9");
    desktop_.DoEvents();
    EXPECT_EQ(t->Text(), "Text1");
    EXPECT_TRUE(changes.empty());
}

// Points are relative to the control. (64, 21) is its bottom-right pixel at 975 × 330 and (65, 10)
// lies just past it. Each SetEnabled recolours the border and sets the edit field's own enabled
// state.
TEST_F(XpTextTest, BorderColourFollowsTheLastEnabledAssignment) {
    XpText* t = Make();
    EXPECT_EQ(ColourAt(*t, {0, 0}), 0x00808080u) << "as designed";
    EXPECT_EQ(ColourAt(*t, {64, 21}), 0x00808080u) << "bottom right of a 975 x 330 field";
    EXPECT_EQ(ColourAt(*t, {65, 10}), 0x00FFFFFFu) << "nothing drawn past the control";
    t->SetEnabled(true);
    EXPECT_EQ(ColourAt(*t, {0, 10}), 0x00B99D7Fu);
    t->SetEnabled(false);
    EXPECT_EQ(ColourAt(*t, {30, 0}), 0x00C0C0C0u);
    EXPECT_FALSE(t->Edit().IsEnabled());
    t->SetEnabled(true);
    EXPECT_TRUE(t->Edit().IsEnabled());
}

// A field loaded as disabled still paints as enabled, but it refuses clicks, focus and typing and
// is left out of the tab order. A field disabled by code greys its edit field instead.
TEST_F(XpTextTest, StoredDisabledLooksEnabledButTakesNoInput) {
    forms::PropertyBag bag;
    bag.set("enabled", false);
    bag.set("text", std::string("4312"));
    XpText* t = Make(0, 975, bag);
    EXPECT_FALSE(t->Enabled());
    EXPECT_TRUE(t->Edit().IsEnabled()) << "the field keeps its enabled look";
    EXPECT_EQ(ColourAt(*t, {0, 0}), 0x00808080u);
    EXPECT_EQ(ColourAt(t->Edit(), {1, 1}), 0x00FFFFFFu) << "painted as an enabled field";
    XpText* by_code = Make(1);
    by_code->SetEnabled(false);
    EXPECT_NE(ColourAt(by_code->Edit(), {1, 1}), 0x00FFFFFFu) << "a field disabled by code greys";
    ClickAt(t->Edit(), {5, 5});
    backend_->Type("7");
    desktop_.DoEvents();
    EXPECT_EQ(t->Text(), "4312");
    EXPECT_NE(desktop_.GetFocus(), t->Edit().hwnd());
    for (forms::Control* c : form_.TabOrder()) EXPECT_NE(c, t);
}

TEST_F(XpTextTest, FieldKeepsItsLookWhileTheFormIsDisabledUnderADialog) {
    XpText* t = Make();
    t->SetEnabled(true);
    // Disabling the form window directly, as a modal dialog does, must not grey an enabled field.
    // The form is enabled again at the end so it is left as found.
    kes::ui::ByHandle(desktop_).EnableWindow(form_.hwnd(), false);
    t->Edit().Invalidate();
    EXPECT_EQ(ColourAt(t->Edit(), {1, 1}), 0x00FFFFFFu);
    EXPECT_FALSE(kes::ui::ByHandle(desktop_).IsEnabled(form_.hwnd())) << "the form stays disabled";
    kes::ui::ByHandle(desktop_).EnableWindow(form_.hwnd(), true);
}

// The loaded empty text wins over the stored value, so Value reads 0, and no Change is raised
// while loading. WriteProperties saves the loaded Value 7.5 but the live Text and LargeChange, and
// the stored font decides the layout (top 45 for 9 points).
TEST_F(XpTextTest, StoredSettingsLoadQuietlyAndSaveWhatWasLoaded) {
    forms::PropertyBag bag;
    bag.set("text", std::string());
    bag.set("value", 7.5);
    bag.set("font", forms::tahoma_font(9));
    XpText* t = Make(0, 975, bag);
    EXPECT_EQ(t->Text(), "");
    EXPECT_TRUE(changes.empty()) << "the holder is still loading";
    EXPECT_EQ(t->Value(), 0);

    t->SetValue(12.5);
    t->SetLargeChange(5);
    forms::PropertyBag saved;
    t->WriteProperties(saved);
    EXPECT_EQ(saved.read_double("Value", 0), 7.5) << "the loaded number, not the live one";
    EXPECT_EQ(saved.read_string("Text", "Text1"), "12.5");
    EXPECT_EQ(saved.read_double("LargeChange", 1), 5);
    EXPECT_EQ(t->LargeChange(), 5);
    EXPECT_EQ(saved.read_font("Font", {}), forms::tahoma_font(9));
    EXPECT_EQ(t->Edit().Top(), 45) << "laid out for the loaded font";
}

}  // namespace
}  // namespace kes::fields
