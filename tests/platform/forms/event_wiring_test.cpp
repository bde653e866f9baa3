// Handlers named by control and event: member names, and Load refusing names that match
// nothing on the form; the controls a window's commands use, found once after load.
#include <array>
#include <string>
#include <vector>

#include "platform/forms/edit_field.h"
#include "platform/forms/event_table.h"
#include "platform/forms/events.h"
#include "platform/forms/label.h"
#include "tests/platform/forms/form_fixture.h"

namespace kes::forms::testing {
namespace {

const char* kDesign = R"(Begin Form ForMain
  ClientWidth = 4500
  ClientHeight = 2400
  Begin EditField TextPerMes
    Index = 0
    Left = 150
    Top = 150
    Width = 1500
    Height = 330
  End
  Begin EditField TextPerMes
    Index = 1
    Left = 150
    Top = 600
    Width = 1500
    Height = 330
  End
  Begin EditField TextPerMes
    Index = 2
    Left = 150
    Top = 1050
    Width = 1500
    Height = 330
  End
  Begin Label Caption
    Left = 1800
    Top = 150
    Width = 1500
    Height = 255
  End
End
)";

class EventWiringTest : public FormFixture {
protected:
    void SetUp() override { Open(kDesign); }
};

TEST_F(EventWiringTest, LoadRefusesHandlersThatMatchNothing) {
    struct Case {
        const char* control;
        const char* event;
        const char* error;  // empty: the handler fits
    };
    const Case cases[] = {
        {"TextPerMes", "Change", ""},
        {"textpermes(1)", "change", ""},
        {"TextPerMes(0)", "LostFocus", ""},
        {"ForMain", "Deactivate", ""},
        // The name fits, the handler's arguments do not.
        {"formain", "keypress",
         "handler formain.keypress: formain (Form) raises KeyPress with another argument record than the handler "
         "takes"},
        {"TextPerMez", "Change", "handler TextPerMez.Change: no control TextPerMez on ForMain"},
        {"TextPerMes(7)", "Change", "handler TextPerMes(7).Change: no control TextPerMes(7) on ForMain"},
        {"Caption(0)", "Click", "handler Caption(0).Click: no control Caption(0) on ForMain"},
        {"TextPerMes(x)", "Change", "handler TextPerMes(x).Change: no control TextPerMes(x) on ForMain"},
        {"TextPerMes", "Chnage", "handler TextPerMes.Chnage: TextPerMes (EditField) raises no event Chnage"},
        {"TextPerMes(2)", "Timer", "handler TextPerMes(2).Timer: TextPerMes(2) (EditField) raises no event Timer"},
        // A label never takes the focus, so the form never tells it of one.
        {"Caption", "GotFocus", "handler Caption.GotFocus: Caption (Label) raises no event GotFocus"},
        {"ForMain", "Lod", "handler ForMain.Lod: ForMain (Form) raises no event Lod"},
        {"ForMain(0)", "Load", "handler ForMain(0).Load: no control ForMain(0) on ForMain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + "." + c.event);
        Open(kDesign);
        form_->On(c.control, Event<>{c.event}, [] {});
        const services::Status loaded = form_->Load(factory_);
        EXPECT_EQ(loaded.ok(), std::string(c.error).empty());
        EXPECT_EQ(loaded.message(), c.error);
        // The controls are made whatever the handlers say.
        EXPECT_EQ(form_->Controls().size(), 4u);
    }
}

TEST_F(EventWiringTest, HandlerFailuresJoinTheControlFailures) {
    Open(R"(Begin Form ForMain
  Begin Gauge Meter
  End
  Begin Label Caption
  End
End
)");
    form_->On("Caption", Event<>{"Clik"}, [] {});
    form_->On("Meter", kChange, [] {});
    const services::Status loaded = form_->Load(factory_);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.message(),
              "Meter: unknown kind Gauge; handler Caption.Clik: Caption (Label) raises no event Clik; "
              "handler Meter.Change: no control Meter on ForMain");
    EXPECT_NE(form_->Find("Caption"), nullptr);
}

TEST_F(EventWiringTest, AMemberHandlerWinsOverTheArrayHandlerForItsIndex) {
    std::vector<std::string> seen;
    form_->On("TextPerMes", kChange, [&](int i) { seen.push_back("array " + std::to_string(i)); });
    form_->On("TextPerMes(1)", kChange, [&](int i) { seen.push_back("member " + std::to_string(i)); });
    LoadAndShow();
    auto change_each = [&](const char* text) {
        seen.clear();
        for (int i = 0; i < 3; ++i) Get<EditField>("TextPerMes", i).SetText(text);
    };
    change_each("7");
    EXPECT_EQ(seen, (std::vector<std::string>{"array 0", "member 1", "array 2"}));

    // Removing the member handler hands its index back to the array handler; the array one
    // stays registered beside it.
    EXPECT_TRUE(form_->Events().Has("TextPerMes(1)", kChange));
    form_->Events().Off("TextPerMes(1)", kChange);
    EXPECT_FALSE(form_->Events().Has("TextPerMes(1)", kChange));
    EXPECT_TRUE(form_->Events().Has("TextPerMes", kChange));
    change_each("8");
    EXPECT_EQ(seen, (std::vector<std::string>{"array 0", "array 1", "array 2"}));
}

// A raise finds its handler where the load put it; a handler registered later, or one that
// replaces itself while it runs, is found from the next raise on.
TEST_F(EventWiringTest, HandlersChangedAfterLoadReachTheNextRaise) {
    std::vector<std::string> seen;
    LoadAndShow();
    EditField& field = Get<EditField>("TextPerMes", 0);
    field.SetText("1");
    form_->On("TextPerMes", kChange, [&, tag = std::string("first")](int i) {
        // Replacing itself, then raising again from inside, frees nothing this call still uses.
        form_->On("TextPerMes", kChange, [&](int j) { seen.push_back("second " + std::to_string(j)); });
        field.SetText("nested");
        seen.push_back(tag + " " + std::to_string(i));
    });
    field.SetText("2");
    field.SetText("3");
    form_->Events().Off("TextPerMes", kChange);
    field.SetText("4");
    EXPECT_EQ(seen, (std::vector<std::string>{"second 0", "first 0", "second 0"}));
}

// A window's commands get their controls once, after load: each of the kind asked for, or the
// load fails naming every one the design lacks, and the half-wired form is unloaded.
TEST_F(EventWiringTest, PartFinderHandsOverEveryPartOrNamesWhatTheDesignLacks) {
    LoadAndShow();
    PartFinder find(*form_);
    std::array<EditField*, 3> fields{};
    Label* caption = nullptr;
    find(fields, "TextPerMes");
    find(caption, "caption");
    EXPECT_EQ(find.missing(), "");
    EXPECT_EQ(fields[2], form_->Find("TextPerMes", 2));
    EXPECT_EQ(caption, form_->Find("Caption"));
    EXPECT_TRUE(find.Done("kestrane: a test design"));
    EXPECT_TRUE(desktop_->IsWindow(form_->hwnd()));

    PartFinder lacking(*form_);
    std::array<EditField*, 4> one_too_many{};
    EditField* wrong_kind = nullptr;
    lacking(one_too_many, "TextPerMes");
    lacking(wrong_kind, "Caption");
    EXPECT_NE(one_too_many[2], nullptr);
    EXPECT_EQ(one_too_many[3], nullptr);
    EXPECT_EQ(wrong_kind, nullptr);
    const std::string said =
        "no TextPerMes(3) of the kind the window's commands use; no Caption of the kind the window's commands use";
    EXPECT_EQ(lacking.missing(), said);
    const services::Status found = lacking.Done("kestrane: a test design");
    EXPECT_FALSE(found);
    EXPECT_EQ(found.message(), said);
    EXPECT_FALSE(desktop_->IsWindow(form_->hwnd()));
}

TEST(EventTableTest, AMemberHandlerAloneLeavesTheOtherMembersUnhandled) {
    EventTable events;
    int called = -1;
    events.On("TextPerMes(2)", kChange, [&](int i) { called = i; });
    EXPECT_FALSE(RaiseOn(events, "TextPerMes", 0, kChange));
    EXPECT_FALSE(RaiseOn(events, "TextPerMes", -1, kChange));
    EXPECT_TRUE(RaiseOn(events, "textpermes", 2, kChange));
    EXPECT_EQ(called, 2);
}

}  // namespace
}  // namespace kes::forms::testing
