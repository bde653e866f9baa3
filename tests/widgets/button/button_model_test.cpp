// The button's state machine and events, driven without a window.
#include "widgets/button/button_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/widgets/button/fake_host.h"
#include "widgets/button/button_style.h"

namespace kes::button {
namespace {

// Records every ButtonEvents callback as a string in the shared log, so a test can compare the
// exact order of events with what the host writes there too (such as "Tab"). Mouse arguments come
// out as (button,shift,x,y), with the coordinates cut to int: a move at 10.7,10 logs as
// MouseMove(0,0,10,10).
struct EventLog : ButtonEvents {
    // Add dereferences this without a check, so it must be set before the model raises any event.
    // Rig does that in its constructor.
    std::vector<std::string>* log = nullptr;
    void Add(std::string s) { log->push_back(std::move(s)); }
    static std::string Args(std::int16_t b, std::int16_t s, float x, float y) {
        return '(' + std::to_string(b) + "," + std::to_string(s) + "," + std::to_string(int(x)) + "," +
               std::to_string(int(y)) + ")";
    }
    void Click() override { Add("Click"); }
    void DblClick() override { Add("DblClick"); }
    void MouseEnter() override { Add("MouseEnter"); }
    void MouseLeave() override { Add("MouseLeave"); }
    void MouseMove(std::int16_t b, std::int16_t s, float x, float y) override { Add("MouseMove" + Args(b, s, x, y)); }
    void MouseUp(std::int16_t b, std::int16_t s, float x, float y) override { Add("MouseUp" + Args(b, s, x, y)); }
    void MouseDown(std::int16_t b, std::int16_t s, float x, float y) override { Add("MouseDown" + Args(b, s, x, y)); }
    void KeyDown(std::int16_t k, std::int16_t s) override {
        Add("KeyDown(" + std::to_string(k) + "," + std::to_string(s) + ")");
    }
    void KeyUp(std::int16_t k, std::int16_t s) override {
        Add("KeyUp(" + std::to_string(k) + "," + std::to_string(s) + ")");
    }
};

// The members are declared so that log, host and events exist before model, which is constructed
// with references to host and events. Members are initialised in declaration order, so reordering
// them would hand the model unbuilt objects.
struct Rig {
    std::vector<std::string> log;
    FakeHost host;  // a 60 x 20 button
    EventLog events;
    ButtonModel model;
    explicit Rig(ButtonProperties p = NewButtonProperties({})) : model(host, events, std::move(p)) {
        // Host and events share one log, so host actions such as focus moves are interleaved in
        // order with raised events.
        host.log = &log;
        events.log = &log;
        // Loaded runs only after the model exists and both log pointers are set.
        model.Loaded();
    }
    // The pointer comes over the button: the window's own move, then the hook's.
    void Enter(float x = 10, float y = 10) {
        // The flag is set before the move because the model asks the host whether the pointer is
        // over the window. PointerLeavingDuringAMoveRaisesMouseLeave shows that a move with the
        // flag false raises MouseLeave.
        host.pointer_over_window = true;
        model.OnMouseMove(0, 0, x, y);
        // The window's move comes first and the hook's second. EnterMakesHot expects MouseMove and
        // then MouseEnter.
        model.OnHookMouseMove();
    }
    void Leave() {
        // Leave sends no window move, only the cleared flag and the hook's leave.
        host.pointer_over_window = false;
        model.OnHookMouseLeave();
    }
};

using Step = std::function<void(Rig&)>;
// Each Step wraps one model call, so a case reads as a script that runs against a fresh Rig.
Step Enter = [](Rig& r) { r.Enter(); };
Step Leave = [](Rig& r) { r.Leave(); };
// The button code defaults to kLeft, which the logs show as 1. The right button is passed as 2.
Step Down(float x, float y, std::int16_t b = kLeft) {
    return [=](Rig& r) { r.model.OnMouseDown(b, 0, x, y); };
}
Step Up(float x, float y, std::int16_t b = kLeft) {
    return [=](Rig& r) { r.model.OnMouseUp(b, 0, x, y); };
}
// A press whose focus move makes the last control open a message: the form goes inactive and
// comes back before the press returns, and the release went to the message.
Step DownOpeningAMessage(float x, float y) {
    return [=](Rig& r) {
        // The hook runs inside OnMouseDown's focus move, so the deactivate and reactivate happen
        // while the press is still being handled. It captures the Rig by reference, which is valid
        // because the Rig outlives the step.
        r.host.on_take_focus = [&r] {
            r.model.OnFormActivate(false);
            r.model.OnFormActivate(true);
        };
        r.model.OnMouseDown(kLeft, 0, x, y);
        // Removing the hook makes a later Down, as in NextPressClicksAsUsual, take focus without
        // the message detour.
        r.host.on_take_focus = nullptr;
    };
}
Step Move(float x, float y) {
    return [=](Rig& r) { r.model.OnMouseMove(0, 0, x, y); };
}
Step KeyDown(std::int16_t k, std::int16_t s = 0) {
    return [=](Rig& r) { r.model.OnKeyDown(k, s); };
}
Step KeyUp(std::int16_t k, std::int16_t s = 0) {
    return [=](Rig& r) { r.model.OnKeyUp(k, s); };
}
Step Access(std::int16_t k) {
    return [=](Rig& r) { r.model.OnAccessKeyPress(k); };
}
Step Focus = [](Rig& r) { r.model.OnGotFocus(); };
Step Blur = [](Rig& r) { r.model.OnLostFocus(); };
Step Activate(bool on) {
    return [=](Rig& r) { r.model.OnFormActivate(on); };
}
Step DblClick = [](Rig& r) { r.model.OnDblClick(); };
// Check-box mode makes a click flip properties().value.
Step Toggle = [](Rig& r) { r.model.SetCheckBoxMode(true); };
// Emptying the log means a case's expected events cover only what follows its last Clear.
Step Clear = [](Rig& r) { r.log.clear(); };

// One scripted scenario. value defaults to false, so cases outside the toggle suite can leave it
// out.
struct SequenceCase {
    std::string name;
    std::vector<Step> steps;
    std::vector<std::string> events;  // after the last Clear
    DrawState state;
    bool value = false;
    // Names the case in test listings instead of dumping its bytes.
    friend void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }
};

class Sequences : public ::testing::TestWithParam<SequenceCase> {};

// Each case starts from a fresh Rig with default properties. It checks the whole log, the draw
// state and the stored value.
TEST_P(Sequences, RaiseTheirEventsAndEndInTheirState) {
    const SequenceCase& c = GetParam();
    Rig rig;
    for (const Step& s : c.steps) s(rig);
    EXPECT_EQ(rig.log, c.events);
    EXPECT_EQ(rig.model.state(), c.state);
    EXPECT_EQ(rig.model.properties().value, c.value);
}

// This is the window move that Rig::Enter sends at its default 10,10.
const std::string kMove0 = "MouseMove(0,0,10,10)";

// After a left release inside, the state stays Down until the next move turns it Hot. Releases at
// x 0, y 0, x 60 or fully outside raise MouseUp but no Click. With a message opened during the
// press, Click follows MouseDown at once and the state is Hot, so the later release raises only
// MouseUp. A right press raises no MouseDown or Click, and a double click after it raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Mouse, Sequences,
    ::testing::Values(
        SequenceCase{"EnterMakesHot", {Enter}, {kMove0, "MouseEnter"}, DrawState::Hot},
        SequenceCase{"PressMakesDown", {Enter, Clear, Down(10, 10)}, {"MouseDown(1,0,10,10)"}, DrawState::Down},
        // The release leaves the look for the next pointer message.
        SequenceCase{"ReleaseInsideClicks",
                     {Enter, Down(10, 10), Clear, Up(10, 10)},
                     {"Click", "MouseUp(1,0,10,10)"},
                     DrawState::Down},
        SequenceCase{"NextMoveAfterReleaseIsHot",
                     {Enter, Down(10, 10), Up(10, 10), Clear, Move(11, 10)},
                     {"MouseMove(0,0,11,10)"},
                     DrawState::Hot},
        SequenceCase{
            "ReleaseOnLeftEdge", {Enter, Down(10, 10), Clear, Up(0, 10)}, {"MouseUp(1,0,0,10)"}, DrawState::Down},
        SequenceCase{
            "ReleaseOnTopEdge", {Enter, Down(10, 10), Clear, Up(10, 0)}, {"MouseUp(1,0,10,0)"}, DrawState::Down},
        SequenceCase{
            "ReleaseOnRightEdge", {Enter, Down(10, 10), Clear, Up(60, 10)}, {"MouseUp(1,0,60,10)"}, DrawState::Down},
        SequenceCase{
            "ReleaseOutside", {Enter, Down(10, 10), Clear, Up(-5, 30)}, {"MouseUp(1,0,-5,30)"}, DrawState::Down},
        SequenceCase{"RightButtonOnlyRaisesMouseUp",
                     {Enter, Clear, Down(10, 10, 2), Up(10, 10, 2)},
                     {"MouseUp(2,0,10,10)"},
                     DrawState::Hot},
        SequenceCase{"LeaveMakesNormal", {Enter, Clear, Leave}, {"MouseLeave"}, DrawState::Normal},
        SequenceCase{"DoubleClickPressesAgain",
                     {Enter, Down(10, 10), Up(10, 10), Clear, DblClick},
                     {"MouseDown(1,0,10,10)", "DblClick"},
                     DrawState::Down},
        SequenceCase{"PressThatOpensAMessageStillClicks",
                     {Activate(true), Enter, Clear, DownOpeningAMessage(10, 10)},
                     {"MouseDown(1,0,10,10)", "Click"},
                     DrawState::Hot},
        SequenceCase{"ReleaseHeldThroughTheMessageDoesNotClickAgain",
                     {Activate(true), Enter, DownOpeningAMessage(10, 10), Clear, Up(10, 10)},
                     {"MouseUp(1,0,10,10)"},
                     DrawState::Hot},
        SequenceCase{"NextPressClicksAsUsual",
                     {Activate(true), Enter, DownOpeningAMessage(10, 10), Down(10, 10), Clear, Up(10, 10)},
                     {"Click", "MouseUp(1,0,10,10)"},
                     DrawState::Down},
        SequenceCase{"DoubleClickAfterRightPressDoesNothing",
                     {Enter, Down(10, 10, 2), Up(10, 10, 2), Clear, DblClick},
                     {},
                     DrawState::Hot}),
    [](const auto& info) { return info.param.name; });

// The AltSpace cases log a shift of 4 for this value.
constexpr std::int16_t kAlt = kShiftAlt;

// Enter raises Click before its KeyDown and leaves the state Normal. Space goes Down on KeyDown
// and clicks on KeyUp, ending Hot if the pointer is over and Normal if not. While the mouse is
// held, Space does not click. With Alt, KeyDown raises nothing and KeyUp does not click. The arrow
// keys make the host log Shift+Tab (left, up) or Tab (right, down) before the KeyDown event. Key
// 65 raises no KeyUp.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, Sequences,
    ::testing::Values(
        SequenceCase{"EnterClicks", {KeyDown(kKeyEnter)}, {"Click", "KeyDown(13,0)"}, DrawState::Normal},
        SequenceCase{"SpacePressesDown", {KeyDown(kKeySpace)}, {"KeyDown(32,0)"}, DrawState::Down},
        SequenceCase{"SpaceReleaseAwayClicks",
                     {KeyDown(kKeySpace), KeyUp(kKeySpace)},
                     {"KeyDown(32,0)", "Click", "KeyUp(32,0)"},
                     DrawState::Normal},
        SequenceCase{"SpaceReleaseOverClicksHot",
                     {Enter, Clear, KeyDown(kKeySpace), KeyUp(kKeySpace)},
                     {"KeyDown(32,0)", "Click", "KeyUp(32,0)"},
                     DrawState::Hot},
        SequenceCase{"SpaceWhileMouseHeldDoesNotClick",
                     {Enter, Down(10, 10), Clear, KeyDown(kKeySpace), KeyUp(kKeySpace)},
                     {"KeyDown(32,0)", "KeyUp(32,0)"},
                     DrawState::Down},
        SequenceCase{"AltSpaceDoesNothing", {KeyDown(kKeySpace, kAlt)}, {}, DrawState::Normal},
        SequenceCase{"AltSpaceReleaseDoesNotClick",
                     {KeyDown(kKeySpace, kAlt), KeyUp(kKeySpace, kAlt)},
                     {"KeyUp(32,4)"},
                     DrawState::Normal},
        SequenceCase{"LeaveWhileSpaceHeldKeepsDown", {Enter, KeyDown(kKeySpace), Clear, Leave}, {}, DrawState::Down},
        SequenceCase{"ArrowsMoveTheFocus",
                     {KeyDown(kKeyLeft), KeyDown(kKeyUp), KeyDown(kKeyRight), KeyDown(kKeyDown)},
                     {"Shift+Tab", "KeyDown(37,0)", "Shift+Tab", "KeyDown(38,0)", "Tab", "KeyDown(39,0)", "Tab",
                      "KeyDown(40,0)"},
                     DrawState::Normal},
        SequenceCase{"OtherKeysRaiseNoKeyUp", {KeyDown(65), KeyUp(65)}, {"KeyDown(65,0)"}, DrawState::Normal},
        SequenceCase{"AccessKeyClicks", {Access('a')}, {"Click"}, DrawState::Normal}),
    [](const auto& info) { return info.param.name; });

// Losing focus after a press gives Hot only when the form was activated first, and Normal
// otherwise. Deactivating the form ends the press, so the next move gives Hot rather than Down.
INSTANTIATE_TEST_SUITE_P(
    FocusAndForm, Sequences,
    ::testing::Values(
        SequenceCase{"FocusWithPointerOverIsHot", {Enter, KeyDown(kKeySpace), Clear, Focus}, {}, DrawState::Hot},
        SequenceCase{"LostFocusInActiveFormUnderPointerIsHot",
                     {Activate(true), Enter, Down(10, 10), Clear, Blur},
                     {},
                     DrawState::Hot},
        SequenceCase{"LostFocusInInactiveFormIsNormal", {Enter, Down(10, 10), Clear, Blur}, {}, DrawState::Normal},
        SequenceCase{"DeactivationEndsAPress",
                     {Activate(true), Enter, Down(10, 10), Activate(false), Clear, Move(12, 10)},
                     {"MouseMove(0,0,12,10)"},
                     DrawState::Hot}),
    [](const auto& info) { return info.param.name; });

// One click sets value true, and the state stays Down even after a move. A second click sets it
// false and the next move gives Hot. Space and the access key flip and click. Access with the
// Enter or Escape code neither flips nor clicks in this mode.
INSTANTIATE_TEST_SUITE_P(
    Toggle, Sequences,
    ::testing::Values(
        SequenceCase{"ClickFlipsValue",
                     {Toggle, Enter, Down(10, 10), Up(10, 10), Clear, Move(11, 10)},
                     {"MouseMove(0,0,11,10)"},
                     DrawState::Down,
                     true},
        SequenceCase{"SecondClickFlipsBack",
                     {Toggle, Enter, Down(10, 10), Up(10, 10), Down(10, 10), Up(10, 10), Clear, Move(11, 10)},
                     {"MouseMove(0,0,11,10)"},
                     DrawState::Hot,
                     false},
        SequenceCase{"SpaceFlipsAndClicks",
                     {Toggle, KeyDown(kKeySpace), KeyUp(kKeySpace)},
                     {"KeyDown(32,0)", "Click", "KeyUp(32,0)"},
                     DrawState::Down,
                     true},
        SequenceCase{"AccessKeyFlipsAndClicks", {Toggle, Access('a')}, {"Click"}, DrawState::Down, true},
        SequenceCase{"DefaultKeyEnterDoesNotClick", {Toggle, Access(kKeyEnter)}, {}, DrawState::Normal, false},
        SequenceCase{"CancelKeyEscapeDoesNotClick", {Toggle, Access(kKeyEscape)}, {}, DrawState::Normal, false}),
    [](const auto& info) { return info.param.name; });

// SetValue is dropped unless check-box mode is on. Once it is on, the value alone decides between
// Down and Normal here.
TEST(ButtonModel, ValueIsOnlyKeptInToggleMode) {
    Rig rig;
    rig.model.SetValue(true);
    EXPECT_FALSE(rig.model.properties().value);
    rig.model.SetCheckBoxMode(true);
    rig.model.SetValue(true);
    EXPECT_TRUE(rig.model.properties().value);
    EXPECT_EQ(rig.model.state(), DrawState::Down);
    rig.model.SetValue(false);
    EXPECT_EQ(rig.model.state(), DrawState::Normal);
}

TEST(ButtonModel, ToggledOnIsDrawnDownExceptInLooksZeroThreeAndNine) {
    // Every look from 0 to kStyleCount - 1 is tried, each on a fresh Rig. The hook leave reads the
    // state with the pointer away, so only the toggle value affects it.
    for (std::int32_t style = 0; style < kStyleCount; ++style) {
        Rig rig;
        rig.model.SetButtonStyle(style);
        rig.model.SetCheckBoxMode(true);
        rig.model.SetValue(true);
        rig.model.OnHookMouseLeave();
        const bool flat = style == 0 || style == 3 || style == 9;
        EXPECT_EQ(rig.model.state(), flat ? DrawState::Normal : DrawState::Down) << "look " << style;
    }
}

// Disabling freezes the draw state: it stays Hot after the pointer leaves, even though
// pointer_over() turns false. An access key then raises no event.
TEST(ButtonModel, DisabledButtonKeepsItsLookWhenThePointerLeaves) {
    Rig rig;
    rig.Enter();
    rig.model.SetEnabled(false);
    rig.Leave();
    EXPECT_EQ(rig.model.state(), DrawState::Hot);
    EXPECT_FALSE(rig.model.pointer_over());
    rig.log.clear();
    rig.model.OnAccessKeyPress('a');
    EXPECT_TRUE(rig.log.empty());
}

// The model releases the capture on Space's KeyUp only if it took the capture on KeyDown. When a
// capture is already held, KeyUp leaves it in place.
TEST(ButtonModel, SpaceTakesTheCaptureAndGivesItBack) {
    Rig rig;
    rig.model.OnKeyDown(kKeySpace, 0);
    EXPECT_TRUE(rig.host.capture);
    rig.model.OnKeyUp(kKeySpace, 0);
    EXPECT_FALSE(rig.host.capture);
    // A capture the button did not take for Space is left alone.
    rig.host.capture = true;
    rig.model.OnKeyDown(kKeySpace, 0);
    rig.model.OnKeyUp(kKeySpace, 0);
    EXPECT_TRUE(rig.host.capture);
}

TEST(ButtonModel, PointerLeavingDuringAMoveRaisesMouseLeave) {
    Rig rig;
    rig.Enter();
    rig.log.clear();
    // With the host reporting the pointer outside, the next window move raises MouseLeave before
    // the MouseMove itself. It passes button 1 and an x beyond the 60-pixel width.
    rig.host.pointer_over_window = false;
    rig.model.OnMouseMove(1, 0, 70, 10);
    EXPECT_EQ(rig.log, (std::vector<std::string>{"MouseLeave", "MouseMove(1,0,70,10)"}));
    EXPECT_FALSE(rig.model.pointer_over());
}

}  // namespace
}  // namespace kes::button
