// The dispatch contract both hook variants keep, then what each does on its own.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/event_log.h"
#include "platform/services/headless.h"
#include "platform/services/message_box.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless_backend.h"
#include "widgets/hook/checked_subclasser.h"
#include "widgets/hook/mouse_leave.h"
#include "widgets/hook/simple_subclasser.h"

namespace kes::hook {
namespace {

using ui::LResult;
using ui::Message;

constexpr Message kPing = ui::WM_USER + 1;
constexpr Message kPong = ui::WM_USER + 2;
constexpr LResult kProcResult = 7;

// What a test owner does with a callback: record it, and optionally act.
using Reaction = std::function<void(bool before, bool& handled, LResult& ret, Message msg)>;

struct Recorder {
    std::string name;
    // Points at the fixture's log. It must be set before any callback fires, because Called pushes
    // to it without a null check.
    std::vector<std::string>* log = nullptr;
    Reaction react;
    // Appends "name.before(ret)" or "name.after(ret)" before running react. The log therefore
    // shows the result the hook passed in: 0 in the before phase and the procedure's 7 in the
    // after phase.
    void Called(bool before, bool& handled, LResult& ret, Message msg) {
        log->push_back(name + (before ? ".before" : ".after") + "(" + std::to_string(ret) + ")");
        if (react) react(before, handled, ret, msg);
    }
};

// The checked owner receives window, message and parameters by value, plus a per-window user value
// by reference. Only the phase, handled flag, result and message reach the recorder.
class CheckedTestOwner : public CheckedOwner, public Recorder {
public:
    void zSubclass_Proc(bool bBefore, bool& bHandled, LResult& lReturn, ui::Hwnd, Message uMsg, ui::WParam, ui::LParam,
                        std::int32_t&) override {
        Called(bBefore, bHandled, lReturn, uMsg);
    }
};

// The simple owner receives window, message and parameters by reference, so a before-phase
// callback can rewrite them, as BeforePhaseMayChangeWhatTheProcedureReceives does.
class SimpleTestOwner : public SimpleOwner, public Recorder {
public:
    void zSubclass_Proc(bool bBefore, bool& bHandled, LResult& lReturn, ui::Hwnd&, Message& uMsg, ui::WParam&,
                        ui::LParam&) override {
        Called(bBefore, bHandled, lReturn, uMsg);
    }
};

// One owner with its hook, in either variant, behind one face.
struct CheckedHook {
    // The owner is declared before sub, so it is constructed first and destroyed last. This keeps
    // the owner that sub was given alive for sub's whole life.
    CheckedTestOwner owner;
    CheckedSubclasser sub;
    // "kzForms" prefixes every report of the checked variant, as in "Error in
    // kzForms.sc_Subclass".
    explicit CheckedHook(ui::Desktop& d) : sub(d, owner, "kzForms") {}
    bool Subclass(ui::Hwnd h) { return sub.sc_Subclass(h); }
    void Unsubclass(ui::Hwnd h) { sub.sc_UnSubclass(h); }
    // The two hook structs expose the same three calls, so the typed tests below run unchanged
    // against either variant.
    void Add(ui::Hwnd h, std::int32_t m, std::uint32_t t) { sub.sc_AddMsg(h, m, t); }
};

struct SimpleHook {
    SimpleTestOwner owner;
    SimpleSubclasser sub;
    explicit SimpleHook(ui::Desktop& d) : sub(d, owner) {}
    bool Subclass(ui::Hwnd h) { return sub.sc_Subclass(h); }
    void Unsubclass(ui::Hwnd h) { sub.sc_UnSubclass(h); }
    void Add(ui::Hwnd h, std::int32_t m, std::uint32_t t) { sub.sc_AddMsg(h, m, t); }
};

class HookFixture {
protected:
    HookFixture() {
        // Headless mode makes message boxes and events get recorded for the tests to read.
        services::set_headless(true);
        // Clearing here means each test sees only the reports its own calls produced.
        services::clear_recorded();
        ui::WindowDesc d;
        d.rect = {10, 10, 100, 60};
        d.visible = false;
        win = desktop.CreateWindow(d, [this](ui::Hwnd h, Message m, ui::WParam w, ui::LParam l) -> LResult {
            if (m == kPing || m == kPong) {
                log.push_back("proc");
                // Lets a test act from inside the procedure while a message is being dispatched,
                // for example to unhook mid-message.
                if (in_proc) in_proc(m);
                return kProcResult;
            }
            // Any message other than kPing and kPong gets default handling and writes nothing to
            // the log.
            return desktop.DefWindowProc(h, m, w, l);
        });
    }

    LResult Ping() { return desktop.SendMessage(win, kPing); }

    // Members are initialised before the constructor body runs, so desktop already exists when the
    // body creates win.
    ui::Desktop desktop{std::make_unique<ui::HeadlessBackend>()};
    ui::Hwnd win = 0;
    std::vector<std::string> log;
    std::function<void(Message)> in_proc;
};

template <class Hook>
class DispatchContract : public HookFixture, public ::testing::Test {
protected:
    // Each call adds one more hook on the same window, logging into the shared log under its own
    // name. By default kPing is listed for both phases.
    std::unique_ptr<Hook> Make(const std::string& name, std::uint32_t timing = MSG_BEFORE | MSG_AFTER) {
        auto h = std::make_unique<Hook>(desktop);
        h->owner.name = name;
        h->owner.log = &log;
        EXPECT_TRUE(h->Subclass(win));
        h->Add(win, static_cast<std::int32_t>(kPing), timing);
        return h;
    }
};

using Variants = ::testing::Types<CheckedHook, SimpleHook>;
// Every TYPED_TEST below runs once with CheckedHook and once with SimpleHook.
TYPED_TEST_SUITE(DispatchContract, Variants);

TYPED_TEST(DispatchContract, UnlistedMessagePassesThroughWithItsResult) {
    auto a = this->Make("a");
    // kPong is not listed, so no callback runs and the procedure's 7 returns unchanged.
    EXPECT_EQ(this->desktop.SendMessage(this->win, kPong), kProcResult);
    EXPECT_EQ(this->log, (std::vector<std::string>{"proc"}));
}

TYPED_TEST(DispatchContract, BeforeAndAfterSurroundTheProcedure) {
    auto a = this->Make("a");
    EXPECT_EQ(this->Ping(), kProcResult);
    EXPECT_EQ(this->log, (std::vector<std::string>{"a.before(0)", "proc", "a.after(7)"}));
}

TYPED_TEST(DispatchContract, HandledBeforePhaseAnswersAndSkipsTheRest) {
    auto a = this->Make("a");
    // Setting handled in the before phase makes 42 the answer. Neither the procedure nor the after
    // phase runs, so the log holds only "a.before(0)".
    a->owner.react = [](bool before, bool& handled, LResult& ret, Message) {
        if (before) {
            handled = true;
            ret = 42;
        }
    };
    EXPECT_EQ(this->Ping(), 42);
    EXPECT_EQ(this->log, (std::vector<std::string>{"a.before(0)"}));
}

TYPED_TEST(DispatchContract, AfterPhaseMayReplaceTheResult) {
    auto a = this->Make("a", MSG_AFTER);
    // With MSG_AFTER alone there is no before callback. The after callback turns 7 into 7 * 10 =
    // 70, which the sender receives.
    a->owner.react = [](bool, bool&, LResult& ret, Message) { ret = ret * 10; };
    EXPECT_EQ(this->Ping(), 70);
    EXPECT_EQ(this->log, (std::vector<std::string>{"proc", "a.after(7)"}));
}

TYPED_TEST(DispatchContract, AllMessagesCallsBackForAnyMessage) {
    auto a = this->Make("a", MSG_BEFORE);
    // Adding ALL_MESSAGES to the before phase makes the unlisted kPong reach the callback as well.
    a->Add(this->win, ALL_MESSAGES, MSG_BEFORE);
    this->desktop.SendMessage(this->win, kPong);
    EXPECT_EQ(this->log, (std::vector<std::string>{"a.before(0)", "proc"}));
}

TYPED_TEST(DispatchContract, TwoOwnersCallTheLaterHookFirst) {
    auto a = this->Make("a");
    auto b = this->Make("b");
    EXPECT_EQ(this->Ping(), kProcResult);
    // The later hook b wraps a: b sees the message first and its result last.
    EXPECT_EQ(this->log, (std::vector<std::string>{"b.before(0)", "a.before(0)", "proc", "a.after(7)", "b.after(7)"}));
}

TYPED_TEST(DispatchContract, UnhookingTheEarlierOwnerKeepsTheLaterOne) {
    auto a = this->Make("a");
    auto b = this->Make("b");
    a->Unsubclass(this->win);
    this->Ping();  // the earlier hook lets go here
    // Only the second message is checked; what the first one logged while the earlier hook let go
    // is not asserted.
    this->log.clear();
    EXPECT_EQ(this->Ping(), kProcResult);
    EXPECT_EQ(this->log, (std::vector<std::string>{"b.before(0)", "proc", "b.after(7)"}));
}

TYPED_TEST(DispatchContract, NoCallbackAfterUnhookOrOwnerDestroyed) {
    auto a = this->Make("a");
    a->Unsubclass(this->win);
    EXPECT_EQ(this->Ping(), kProcResult);
    auto b = this->Make("b");
    // Destroying the hook, owner included, stops callbacks: the second Ping logs only "proc".
    b.reset();
    EXPECT_EQ(this->Ping(), kProcResult);
    EXPECT_EQ(this->log, (std::vector<std::string>{"proc", "proc"}));
}

TEST(LeaveTracking, ProbeKnowsOnlyTheTrackingFunctions) {
    struct Case {
        const char* function;
        const char* module;
        bool exported;
    };
    // The lowercase name fails while "User32" and "USER32.DLL" both pass, so function names are
    // matched by exact case and the module by either spelling. "_TrackMouseEvent" counts only
    // under Comctl32.
    const Case cases[] = {
        {"TrackMouseEvent", "User32", true},    {"TrackMouseEvent", "USER32.DLL", true},
        {"_TrackMouseEvent", "Comctl32", true}, {"trackmouseevent", "User32", false},
        {"TrackMouseEvent", "Comctl32", false}, {"GetProcAddress", "Kernel32", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFunctionExported(c.function, c.module), c.exported) << c.function << " " << c.module;
    // Leave tracking is expected to come from User32 here.
    EXPECT_EQ(DetectLeaveTracking(), LeaveTracking::User32);
}

// ---- The checked variant ----

class CheckedHookTest : public HookFixture, public ::testing::Test {
protected:
    CheckedHookTest() {
        hook.owner.name = "f";
        hook.owner.log = &log;
    }
    // The one report shown, as "title|text", and the event-log entry beside it.
    std::string LastReport() const {
        // Returns "" when no box was recorded; otherwise it also checks that the last box used the
        // warning icon.
        const auto boxes = services::recorded_message_boxes();
        if (boxes.empty()) return "";
        EXPECT_EQ(boxes.back().icon, services::MessageIcon::Warning);
        return boxes.back().title + "|" + boxes.back().text;
    }
    std::string LastLogged() const {
        const auto events = services::recorded_events();
        return events.empty() ? "" : events.back().text;
    }
    // HookFixture is a base class, so its desktop is built before this member is initialised with
    // it.
    CheckedHook hook{desktop};
};

TEST_F(CheckedHookTest, SubclassRefusesAMissingWindowAndASecondHook) {
    // 9999 is no window created by the fixture, so hooking fails with both a box and an event-log
    // line.
    EXPECT_FALSE(hook.sub.sc_Subclass(9999));
    EXPECT_EQ(LastReport(), "Error in kzForms.sc_Subclass|Invalid window handle.");
    EXPECT_EQ(LastLogged(), "kzForms.sc_Subclass: Invalid window handle");
    ASSERT_TRUE(hook.sub.sc_Subclass(win));
    // The checked variant refuses a second hook on the same window, whereas the simple variant
    // chains it.
    EXPECT_FALSE(hook.sub.sc_Subclass(win));
    EXPECT_EQ(LastReport(), "Error in kzForms.sc_Subclass|Window handle is already subclassed.");
    // The first hook is still there and alone.
    hook.sub.sc_AddMsg(win, static_cast<std::int32_t>(kPing), MSG_BEFORE);
    Ping();
    // A single "f.before(0)" shows the refused call added no second hook.
    EXPECT_EQ(log, (std::vector<std::string>{"f.before(0)", "proc"}));
}

TEST_F(CheckedHookTest, LookupsOfWindowsNotHookedAreReported) {
    struct Case {
        bool started;  // after the first hook of another window
        std::function<void()> call;
        std::string report;
    };
    // A second window that is never hooked, used for lookups once hooking has started on win.
    const ui::Hwnd other = desktop.CreateWindow({}, nullptr);
    const std::vector<Case> cases = {
        {false, [&] { hook.sub.sc_AddMsg(win, 0x200); }, "Error in kzForms.zMap_hWnd|Subclassing hasn't been started."},
        {false, [&] { hook.sub.sc_UnSubclass(win); }, "Error in kzForms.sc_UnSubclass|Window handle isn't subclassed."},
        {true, [&] { hook.sub.sc_AddMsg(other, 0x200); }, "Error in kzForms.zMap_hWnd|Window handle isn't subclassed."},
        {true, [&] { hook.sub.sc_DelMsg(other, 0x200); }, "Error in kzForms.zMap_hWnd|Window handle isn't subclassed."},
        {true, [&] { hook.sub.sc_UnSubclass(other); }, "Error in kzForms.zMap_hWnd|Window handle isn't subclassed."},
    };
    for (const Case& c : cases) {
        // Cases run in order. The first case marked started hooks win, so the first two cases see
        // no hook at all and the last three see other unhooked while win is hooked.
        if (c.started && !hook.sub.started()) {
            ASSERT_TRUE(hook.sub.sc_Subclass(win));
        }
        // Cleared per case so that LastReport returns only this call's report.
        services::clear_recorded();
        c.call();
        EXPECT_EQ(LastReport(), c.report);
    }
    // The failed sc_AddMsg calls left win's after table empty.
    EXPECT_EQ(hook.sub.AfterTable(win)->count(), 0);
}

TEST_F(CheckedHookTest, OverflowAndNotFoundAreReportedAndChangeNothing) {
    ASSERT_TRUE(hook.sub.sc_Subclass(win));
    // Fills the table with MSG_ENTRIES distinct messages, 0x1001 upward, without a report; the
    // next add overflows it.
    for (std::int32_t m = 1; m <= MSG_ENTRIES; ++m) hook.sub.sc_AddMsg(win, 0x1000 + m);
    EXPECT_TRUE(services::recorded_message_boxes().empty());
    hook.sub.sc_AddMsg(win, 0x200);
    EXPECT_EQ(LastReport(),
              "Error in kzForms.zAddMsg|Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
              "ALL_MESSAGES instead of specific message values.");
    // The overflowing add changed nothing: the count is still MSG_ENTRIES.
    EXPECT_EQ(hook.sub.AfterTable(win)->count(), MSG_ENTRIES);
    // 0x200 was never added, so deleting it reports not found, with the value written as "&H200".
    hook.sub.sc_DelMsg(win, 0x200, MSG_BEFORE);
    EXPECT_EQ(LastReport(), "Error in kzForms.zDelMsg|Message &H200 not found in table.");
    EXPECT_EQ(LastLogged(), "kzForms.zDelMsg: Message &H200 not found in table");
}

TEST_F(CheckedHookTest, UnhookInsideTheProcedureWaitsForTheOutermostCall) {
    ASSERT_TRUE(hook.sub.sc_Subclass(win));
    // Both phases for every message, so the nested kPong would call back if the hook were still
    // active.
    hook.sub.sc_AddMsg(win, ALL_MESSAGES, MSG_BEFORE | MSG_AFTER);
    in_proc = [&](Message m) {
        if (m != kPing) return;
        hook.sub.sc_UnSubclass(win);
        // A nested message while the release is pending: no callback, the record must live on.
        EXPECT_EQ(desktop.SendMessage(win, kPong), kProcResult);
    };
    EXPECT_EQ(Ping(), kProcResult);
    in_proc = nullptr;
    EXPECT_EQ(Ping(), kProcResult);
    // Only the first Ping's before phase runs. The nested kPong and the second Ping reach only the
    // procedure, and the first Ping's after phase is skipped once the unhook is pending.
    EXPECT_EQ(log, (std::vector<std::string>{"f.before(0)", "proc", "proc", "proc"}));
    // After the outermost call returned the record is gone: either hooking is no longer started or
    // win has no table.
    EXPECT_FALSE(hook.sub.started() && hook.sub.AfterTable(win));
}

TEST_F(CheckedHookTest, UserValueIsKeptBetweenMessages) {
    struct Counting : CheckedOwner {
        std::vector<std::int32_t> seen;
        void zSubclass_Proc(bool, bool&, LResult&, ui::Hwnd, Message, ui::WParam, ui::LParam,
                            std::int32_t& lParamUser) override {
            // The value given to sc_Subclass, 5, arrives by reference and the increment is stored,
            // so the second Ping sees 6.
            seen.push_back(lParamUser++);
        }
    } counting;
    CheckedSubclasser sub(desktop, counting, "kzForms");
    ASSERT_TRUE(sub.sc_Subclass(win, 5));
    sub.sc_AddMsg(win, static_cast<std::int32_t>(kPing), MSG_AFTER);
    Ping();
    Ping();
    EXPECT_EQ(counting.seen, (std::vector<std::int32_t>{5, 6}));
}

// ---- The simple variant ----

class SimpleHookTest : public HookFixture, public ::testing::Test {
protected:
    SimpleHookTest() {
        hook.owner.name = "b";
        hook.owner.log = &log;
    }
    SimpleHook hook{desktop};
};

TEST_F(SimpleHookTest, UnhookInsideACallbackTakesEffectAtOnce) {
    ASSERT_TRUE(hook.sub.sc_Subclass(win));
    hook.sub.sc_AddMsg(win, static_cast<std::int32_t>(kPing), MSG_BEFORE | MSG_AFTER);
    // Unhooks during kPing's before phase.
    hook.owner.react = [&](bool before, bool&, LResult&, Message) {
        if (before) hook.sub.sc_UnSubclass(win);
    };
    EXPECT_EQ(Ping(), kProcResult);  // the procedure still gets the message under way
    EXPECT_EQ(Ping(), kProcResult);
    // No "b.after" appears: the unhook takes effect within that same message, and the second Ping
    // reaches only the procedure.
    EXPECT_EQ(log, (std::vector<std::string>{"b.before(0)", "proc", "proc"}));
}

TEST_F(SimpleHookTest, NoChecksNoReportsAndTablesWithoutLimit) {
    EXPECT_TRUE(hook.sub.sc_Subclass(win));
    EXPECT_TRUE(hook.sub.sc_Subclass(win));  // chained, not refused
    // Forty messages go in with no size limit and no report.
    for (std::int32_t m = 1; m <= 40; ++m) hook.sub.sc_AddMsg(win, 0x1000 + m);
    hook.sub.sc_DelMsg(win, 0x200);
    // 12345 is not hooked; the call is ignored without a box or event.
    hook.sub.sc_AddMsg(12345, 0x200);
    EXPECT_EQ(hook.sub.AfterTable(win)->count(), 40);
    EXPECT_TRUE(services::recorded_message_boxes().empty());
    EXPECT_TRUE(services::recorded_events().empty());
}

TEST_F(SimpleHookTest, FreedRegistryEntryIsReused) {
    const ui::Hwnd second = desktop.CreateWindow({}, nullptr);
    ASSERT_TRUE(hook.sub.sc_Subclass(win));
    ASSERT_TRUE(hook.sub.sc_Subclass(second));
    hook.sub.sc_UnSubclass(win);
    // Re-hooking win after its release reuses the freed entry, so the registry holds 2 entries,
    // not 3.
    ASSERT_TRUE(hook.sub.sc_Subclass(win));
    EXPECT_EQ(hook.sub.entry_count(), 2u);
}

TEST_F(SimpleHookTest, BeforePhaseMayChangeWhatTheProcedureReceives) {
    struct Rewriting : SimpleOwner {
        void zSubclass_Proc(bool bBefore, bool&, LResult&, ui::Hwnd&, Message& uMsg, ui::WParam&,
                            ui::LParam&) override {
            // Only the simple variant's by-reference message lets the before phase swap kPing for
            // kPong.
            if (bBefore && uMsg == kPing) uMsg = kPong;
        }
    } rewriting;
    std::vector<Message> got;
    in_proc = [&](Message m) { got.push_back(m); };
    SimpleSubclasser sub(desktop, rewriting);
    ASSERT_TRUE(sub.sc_Subclass(win));
    sub.sc_AddMsg(win, static_cast<std::int32_t>(kPing), MSG_BEFORE);
    Ping();
    // The procedure received the rewritten kPong, not the kPing that was sent.
    EXPECT_EQ(got, (std::vector<Message>{kPong}));
}

}  // namespace
}  // namespace kes::hook
