// A form unloaded by a handler of one of its own controls' events: the exit button's Click and
// the dialog's OK do exactly that, and controls have run on freed memory afterwards more than
// once. One row per control kind, event and way of raising it; the sanitizers of the test build
// report any read after free and any leak, and each row checks that the windows are gone and
// that the loop ends with the last of them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/forms/control_factory.h"
#include "platform/forms/design.h"
#include "platform/forms/edit_field.h"
#include "platform/forms/events.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer_control.h"
#include "platform/ui/by_handle.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless_backend.h"
#include "platform/ui/keys.h"
#include "tests/platform/ui/script_timer.h"
#include "widgets/button/kzbutton.h"
#include "widgets/fields/field_kinds.h"
#include "widgets/fields/xp_checkbox.h"
#include "widgets/fields/xp_text.h"
#include "widgets/frame/kzforms.h"
#include "widgets/tabstrip/uc_xtab.h"

namespace kes {
namespace {

constexpr const char* kSubject = "Subject";  // the control whose event unloads
constexpr const char* kOther = "TxtOther";   // an edit field before it in tab order
constexpr const char* kOpener = "ComOpen";   // the main form's button that shows the modal form

// Long enough for the forms to settle (first focus, the check box's first poll) before a row acts.
constexpr int kSettleMs = 100;
// A row whose handler never runs ends here, on the virtual clock, instead of hanging.
constexpr int kGiveUpMs = 10'000;
constexpr int kGaveUp = 99;

enum class How { Mouse, Key, Code, Clock };

enum class Place {
    Form,                 // on the only form; the handler unloads it
    Modal,                // on a form shown modally by the main form's button, which unloads the main
                          // form once the modal one is gone; the handler unloads the modal form
    ModalUnloadingOwner,  // as Modal, but the handler unloads the main form, taking the modal one along
};

// The middle of a window, in screen pixels.
gfx::Point Middle(const ui::Window& w) {
    const gfx::Size s = w.ClientSize();
    return kes::ui::ByHandle(w.desktop()).ClientToScreen(w.hwnd(), {s.width / 2, s.height / 2});
}

// What a row's provocation acts on.
struct Scene {
    ui::HeadlessBackend& backend;
    forms::Form& form;  // the form the control is on
    forms::Control& subject;
    forms::Control& other;  // holds the focus until a provocation moves it

    template <class T>
    T& As() const {
        return dynamic_cast<T&>(subject);
    }
};

struct Provocation {
    How how;
    const char* name;
    void (*run)(Scene&);
};

struct Row {
    const char* kind;  // as a design names it
    forms::EventName event;
    Provocation by;
    Place place = Place::Form;
};

// ---- provocations ----------------------------------------------------------------------------

constexpr gfx::Point kAway{1, 1};  // outside every form

// The middle of the check box is its own area, right of its caption.
constexpr Provocation kByClick{How::Mouse, "Click", [](Scene& s) { s.backend.Click(Middle(s.subject)); }};
constexpr Provocation kByDoubleClick{How::Mouse, "DoubleClick", [](Scene& s) {
                                         s.backend.Click(Middle(s.subject));
                                         s.backend.Click(Middle(s.subject));
                                     }};
constexpr Provocation kByMoveOver{How::Mouse, "MoveOver", [](Scene& s) { s.backend.MouseMoveTo(Middle(s.subject)); }};
constexpr Provocation kByMoveOverAndAway{How::Mouse, "MoveOverAndAway", [](Scene& s) {
                                             s.backend.MouseMoveTo(Middle(s.subject));
                                             s.backend.MouseMoveTo(kAway);
                                         }};
constexpr Provocation kByClickThenOther{How::Mouse, "ClickThenOther", [](Scene& s) {
                                            s.backend.Click(Middle(s.subject));
                                            s.backend.Click(Middle(s.other));
                                        }};
// The check box's glyph and caption are windows of their own that report their clicks to it.
constexpr Provocation kByClickGlyph{How::Mouse, "ClickGlyph",
                                    [](Scene& s) { s.backend.Click(Middle(s.As<fields::XpCheckbox>().GlyphBox())); }};
constexpr Provocation kByClickCaption{
    How::Mouse, "ClickCaption", [](Scene& s) { s.backend.Click(Middle(s.As<fields::XpCheckbox>().CaptionLabel())); }};

template <ui::KeyCode Key>
void TabThen(Scene& s) {
    s.backend.KeyPress(ui::VK_TAB);
    s.backend.KeyPress(Key);
}
constexpr Provocation kByTab{How::Key, "Tab", [](Scene& s) { s.backend.KeyPress(ui::VK_TAB); }};
constexpr Provocation kByTabInAndOut{How::Key, "TabInAndOut", TabThen<ui::VK_TAB>};
// A typed character comes as the keyboard sends it: the key, then its text, then the release.
constexpr Provocation kByDigit{How::Key, "Digit", [](Scene& s) {
                                   s.backend.KeyPress(ui::VK_TAB);
                                   s.backend.KeyDown('7');
                                   s.backend.Type("7");
                                   s.backend.KeyUp('7');
                               }};
constexpr Provocation kBySpace{How::Key, "Space", TabThen<ui::VK_SPACE>};
constexpr Provocation kByEnter{How::Key, "Enter", TabThen<ui::VK_RETURN>};
constexpr Provocation kByArrowDown{How::Key, "ArrowDown", TabThen<ui::VK_DOWN>};
constexpr Provocation kByAccessKey{How::Key, "AccessKey", [](Scene& s) {
                                       s.As<button::KzButton>().SetCaption("E&xit");
                                       s.backend.KeyPress('X', ui::kAltMask);
                                   }};
// The focus stays in the edit field: the form hands these keys to its default and cancel buttons.
constexpr Provocation kByEnterForDefault{How::Key, "EnterForDefault", [](Scene& s) {
                                             s.form.SetDefaultButton(&s.subject);
                                             s.backend.KeyPress(ui::VK_RETURN);
                                         }};
constexpr Provocation kByEscapeForCancel{How::Key, "EscapeForCancel", [](Scene& s) {
                                             s.form.SetCancelButton(&s.subject);
                                             s.backend.KeyPress(ui::VK_ESCAPE);
                                         }};

template <class T>
void SetText(Scene& s) {
    s.As<T>().SetText("1234");
}
constexpr Provocation kBySetCaption{How::Code, "SetCaption",
                                    [](Scene& s) { s.As<forms::Label>().SetCaption("Net pay"); }};
constexpr Provocation kBySetValue{How::Code, "SetValue", [](Scene& s) { s.As<fields::XpText>().SetValue(4200); }};
constexpr Provocation kByInterval{How::Clock, "Interval",
                                  [](Scene& s) { s.As<forms::TimerControl>().SetInterval(20); }};

// The tab strip: its middle is on its second tab.
gfx::Point OnTab(const tabstrip::UcXTab& strip, int tab, int dx = 0) {
    const tabstrip::TabRecord::Box& b = strip.Model().tabs()[static_cast<std::size_t>(tab)].tab;
    return kes::ui::ByHandle(strip.desktop())
        .ClientToScreen(strip.hwnd(), {(b.left + b.right) / 2 + dx, (b.top + b.bottom) / 2});
}
gfx::Point OnCloseBox(const tabstrip::UcXTab& strip, int tab) {
    const tabstrip::TabRecord::Box& b = strip.Model().tabs()[static_cast<std::size_t>(tab)].control_box;
    return kes::ui::ByHandle(strip.desktop())
        .ClientToScreen(strip.hwnd(), {(b.left + b.right) / 2, (b.top + b.bottom) / 2});
}
constexpr Provocation kByTabAccessKey{How::Key, "AccessKey", [](Scene& s) {
                                          s.As<tabstrip::UcXTab>().SetTabCaption(2, "E&xtra");
                                          s.backend.KeyPress('X', ui::kAltMask);
                                      }};
constexpr Provocation kByHoverTwice{How::Mouse, "HoverTwice", [](Scene& s) {
                                        auto& strip = s.As<tabstrip::UcXTab>();
                                        strip.SetTabTheme(1);
                                        s.backend.MouseMoveTo(OnTab(strip, 1));
                                        s.backend.MouseMoveTo(OnTab(strip, 1, 1));
                                    }};
template <int Delta>
void WheelOver(Scene& s) {
    auto& strip = s.As<tabstrip::UcXTab>();
    if (Delta > 0) strip.SetActiveTab(1);
    s.backend.MouseMoveTo(Middle(s.subject));
    s.backend.Wheel(Delta);
}
constexpr Provocation kByWheelDown{How::Mouse, "WheelTowardTheUser", WheelOver<-ui::WHEEL_DELTA>};
constexpr Provocation kByWheelUp{How::Mouse, "WheelAway", WheelOver<ui::WHEEL_DELTA>};
constexpr Provocation kByCloseBoxClick{How::Mouse, "CloseBoxClick", [](Scene& s) {
                                           auto& strip = s.As<tabstrip::UcXTab>();
                                           strip.SetUseControlBox(true);
                                           s.backend.MouseMoveTo(OnCloseBox(strip, 1));
                                           s.backend.Click(OnCloseBox(strip, 1));
                                       }};
constexpr Provocation kByInsertTab{How::Code, "InsertTab",
                                   [](Scene& s) { s.As<tabstrip::UcXTab>().InsertTab(0, "New"); }};
constexpr Provocation kByRemoveTab{How::Code, "RemoveTab", [](Scene& s) { s.As<tabstrip::UcXTab>().RemoveTab(1); }};
constexpr Provocation kBySetActiveTab{How::Code, "SetActiveTab",
                                      [](Scene& s) { s.As<tabstrip::UcXTab>().SetActiveTab(2); }};

// The frame's own ways of closing its form.
gfx::Point CloseButton(Scene& s) {
    const auto& frame = s.As<frame::KzForms>();
    const frame::ButtonSlotPlace& b = frame.Buttons()[frame::kSlotClose];
    return kes::ui::ByHandle(s.subject.desktop()).ClientToScreen(frame.hwnd(), {b.left + 9, b.top + 9});
}
constexpr Provocation kByCloseButton{How::Mouse, "CloseButton", [](Scene& s) {
                                         s.backend.MouseMoveTo(CloseButton(s));
                                         s.backend.Click(CloseButton(s));
                                     }};
constexpr Provocation kByMenuClose{
    How::Mouse, "MenuClose", [](Scene& s) {
        const auto& frame = s.As<frame::KzForms>();
        s.backend.Click(kes::ui::ByHandle(s.subject.desktop()).ClientToScreen(frame.hwnd(), {60, 10}),
                        ui::kRightButton);
        s.backend.Type("c");
    }};
constexpr Provocation kByAltF4{How::Key, "AltF4", [](Scene& s) { s.backend.KeyPress(ui::VK_F4, ui::kAltMask); }};

// ---- the table -------------------------------------------------------------------------------

// A row whose provocation unloads the form by itself: the handler of the form's own Unload only counts.
constexpr const forms::Event<>& kFormUnload = forms::kUnload;

using forms::kChange, forms::kClick, forms::kDblClick, forms::kGotFocus, forms::kKeyDown, forms::kKeyPress,
    forms::kKeyUp, forms::kLostFocus, forms::kMouseDown, forms::kMouseMove, forms::kMouseUp, forms::kTimer;

const Row kRows[] = {
    {"Label", kClick, kByClick},
    {"Label", kDblClick, kByDoubleClick},
    {"Label", kMouseDown, kByClick},
    {"Label", kMouseMove, kByMoveOver},
    {"Label", kMouseUp, kByClick},
    {"Label", kChange, kBySetCaption},

    {"PictureBox", kClick, kByClick},
    {"PictureBox", kMouseDown, kByClick},
    {"PictureBox", kMouseMove, kByMoveOver},
    {"PictureBox", kMouseUp, kByClick},

    {"Image", kClick, kByClick},
    {"Image", kMouseDown, kByClick},
    {"Image", kMouseUp, kByClick},

    {"Timer", kTimer, kByInterval},

    {"TextBox", kChange, {How::Code, "SetText", SetText<forms::TextBox>}},
    {"TextBox", kKeyDown, kByArrowDown},
    {"TextBox", kGotFocus, kByTab},
    {"TextBox", kGotFocus, kByClick},
    {"TextBox", kLostFocus, kByTabInAndOut},

    {"EditField", kChange, {How::Code, "SetText", SetText<forms::EditField>}},
    {"EditField", kChange, kByDigit},
    {"EditField", kClick, kByClick},
    {"EditField", kDblClick, kByDoubleClick},
    {"EditField", kMouseDown, kByClick},
    {"EditField", kMouseMove, kByMoveOver},
    {"EditField", kMouseUp, kByClick},
    {"EditField", kKeyDown, kByDigit},
    {"EditField", kKeyPress, kByDigit},
    {"EditField", kKeyUp, kByDigit},
    {"EditField", kGotFocus, kByTab},
    {"EditField", kGotFocus, kByClick},
    {"EditField", kLostFocus, kByTabInAndOut},
    {"EditField", kLostFocus, kByClickThenOther},

    {"kzbutton", kClick, kByClick},
    {"kzbutton", kClick, kBySpace},
    {"kzbutton", kClick, kByEnter},
    {"kzbutton", kClick, kByAccessKey},
    {"kzbutton", kClick, kByEnterForDefault},
    {"kzbutton", kClick, kByEscapeForCancel},
    {"kzbutton", kDblClick, kByDoubleClick},
    {"kzbutton", button::kMouseEnter, kByMoveOver},
    {"kzbutton", button::kMouseLeave, kByMoveOverAndAway},
    {"kzbutton", kMouseDown, kByClick},
    {"kzbutton", kMouseMove, kByMoveOver},
    {"kzbutton", kMouseUp, kByClick},
    {"kzbutton", kKeyDown, kBySpace},
    {"kzbutton", kKeyUp, kBySpace},
    {"kzbutton", kGotFocus, kByTab},
    {"kzbutton", kGotFocus, kByClick},
    {"kzbutton", kLostFocus, kByTabInAndOut},

    {"xpCheckbox", kClick, kByClick},
    {"xpCheckbox", kClick, kByClickGlyph},
    {"xpCheckbox", kClick, kByClickCaption},
    {"xpCheckbox", kMouseDown, kByClickCaption},
    {"xpCheckbox", kMouseMove, kByMoveOver},
    {"xpCheckbox", kMouseUp, kByClickGlyph},
    {"xpCheckbox", fields::kMouseOut, kByMoveOverAndAway},
    {"xpCheckbox", kKeyDown, kByDigit},
    {"xpCheckbox", kKeyPress, kByDigit},
    {"xpCheckbox", kKeyUp, kByDigit},
    {"xpCheckbox", kGotFocus, kByTab},
    {"xpCheckbox", kLostFocus, kByTabInAndOut},

    // Unloading from code outside any message frees the control at once, inside its own setter.
    {"xpText", kChange, kBySetValue},
    {"xpText", kChange, kByDigit},
    {"xpText", kKeyPress, kByDigit},
    {"xpText", kGotFocus, kByTab},
    {"xpText", kGotFocus, kByClick},
    {"xpText", kLostFocus, kByTabInAndOut},

    {"ucXTab", tabstrip::kBeforeTabSwitch, kByClick},
    {"ucXTab", tabstrip::kBeforeTabSwitch, kBySetActiveTab},
    {"ucXTab", tabstrip::kTabSwitch, kByClick},
    {"ucXTab", tabstrip::kTabSwitch, {How::Key, "Right", TabThen<ui::VK_RIGHT>}},
    {"ucXTab", tabstrip::kTabSwitch, kByTabAccessKey},
    {"ucXTab", tabstrip::kTabSwitch, kByWheelDown},
    {"ucXTab", tabstrip::kTabSwitch, kBySetActiveTab},
    {"ucXTab", kClick, kByClick},
    {"ucXTab", kDblClick, kByDoubleClick},
    {"ucXTab", kMouseDown, kByClick},
    {"ucXTab", kMouseMove, kByMoveOver},
    {"ucXTab", kMouseUp, kByClick},
    {"ucXTab", tabstrip::kMouseEnter, kByMoveOver},
    {"ucXTab", tabstrip::kMouseLeave, kByMoveOverAndAway},
    {"ucXTab", tabstrip::kMouseHover, kByHoverTwice},
    {"ucXTab", tabstrip::kMouseScrollUp, kByWheelDown},
    {"ucXTab", tabstrip::kMouseScrollDown, kByWheelUp},
    {"ucXTab", tabstrip::kControlBoxEnter, kByCloseBoxClick},
    {"ucXTab", tabstrip::kControlBoxMouseDown, kByCloseBoxClick},
    {"ucXTab", tabstrip::kControlBoxMouseUp, kByCloseBoxClick},
    {"ucXTab", tabstrip::kTabRemove, kByCloseBoxClick},
    {"ucXTab", tabstrip::kTabInsert, kByInsertTab},
    {"ucXTab", tabstrip::kTabRemove, kByRemoveTab},
    {"ucXTab", kKeyDown, kByDigit},
    {"ucXTab", kKeyPress, kByDigit},
    {"ucXTab", kKeyUp, kByDigit},
    {"ucXTab", kGotFocus, kByTab},
    {"ucXTab", kLostFocus, kByTabInAndOut},

    // The nested loop of a modal form: its OK button, by mouse and as the default button, and a
    // button that closes the whole program from inside the modal form.
    {"kzbutton", kClick, kByClick, Place::Modal},
    {"kzbutton", kClick, kByEnterForDefault, Place::Modal},
    {"Timer", kTimer, kByInterval, Place::Modal},
    {"kzbutton", kClick, kByClick, Place::ModalUnloadingOwner},

    // The frame: its close-click handler unloads; or the frame unloads its form itself and the
    // form's own Unload event is the one that is counted.
    {"kzForms", frame::kKzCloseClick, kByCloseButton},
    {"kzForms", kFormUnload, kByCloseButton},
    {"kzForms", kFormUnload, kByMenuClose},
    {"kzForms", kFormUnload, kByAltF4},
    {"kzForms", kFormUnload, kByCloseButton, Place::Modal},
};

std::string NameOf(const Row& r) {
    static constexpr const char* kHow[] = {"Mouse", "Key", "Code", "Clock"};
    std::string name =
        std::string(r.kind) + "_" + std::string(r.event.name) + "_By" + kHow[int(r.by.how)] + "_" + r.by.name;
    if (r.place == Place::Modal) name += "_InModal";
    if (r.place == Place::ModalUnloadingOwner) name += "_InModalUnloadingOwner";
    return name;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) { return NameOf(info.param); }

void PrintTo(const Row& r, std::ostream* os) { *os << NameOf(r); }

// ---- the fixture -----------------------------------------------------------------------------

forms::ControlDesign Placed(const char* kind, const char* name, forms::TwipsRect rect, int tab_index) {
    forms::ControlDesign c;
    c.kind = kind;
    c.name = name;
    c.rect = rect;
    c.tab_index = tab_index;
    return c;
}

forms::FormDesign FormOf(const char* name, double width, double height) {
    forms::FormDesign d;
    d.name = name;
    d.caption = name;
    d.client_width = width;
    d.client_height = height;
    return d;
}

// The form a row's control sits on: an edit field first in tab order, then the control.
forms::FormDesign SubjectForm(const char* name, const Row& row) {
    forms::FormDesign d = FormOf(name, 4800, 2400);
    d.controls.push_back(Placed("EditField", kOther, {240, 240, 2400, 315}, 0));
    forms::ControlDesign subject = Placed(row.kind, kSubject, {240, 840, 2400, 495}, 1);
    // Without text the check box's caption has no size to click; the other kinds ignore it.
    subject.settings.set("Caption", std::string("Keep"));
    d.controls.push_back(std::move(subject));
    return d;
}

forms::FormDesign MainForm(const Row& row) {
    if (row.place == Place::Form) return SubjectForm("FrmMain", row);
    forms::FormDesign d = FormOf("FrmMain", 6000, 3600);
    d.controls.push_back(Placed("kzbutton", kOpener, {240, 240, 1800, 495}, 0));
    return d;
}

forms::ControlFactory Factory() {
    forms::ControlFactory f = forms::ControlFactory::WithBuiltins();
    button::RegisterKzButton(f);
    fields::RegisterFieldKinds(f);
    tabstrip::RegisterUcXTab(f);
    frame::RegisterKzForms(f);
    return f;
}

// Registers `action` for the control's event when the event carries records of type A.
template <class A>
bool HandleAs(forms::Form& form, const forms::EventName& event, const std::function<void()>& action) {
    const forms::Event<A> typed{event.name};
    if (typed.args != event.args) return false;
    if constexpr (std::is_void_v<A>)
        form.On(kSubject, typed, [action] { action(); });
    else
        form.On(kSubject, typed, [action](A&) { action(); });
    return true;
}

// Registers `action` for the control's event, taking the argument record that event carries.
void Handle(forms::Form& form, const forms::EventName& event, const std::function<void()>& action) {
    HandleAs<void>(form, event, action) || HandleAs<forms::MouseArgs>(form, event, action) ||
        HandleAs<forms::KeyArgs>(form, event, action) || HandleAs<forms::KeyPressArgs>(form, event, action) ||
        HandleAs<tabstrip::BeforeTabSwitchArgs>(form, event, action) ||
        HandleAs<tabstrip::TabSwitchArgs>(form, event, action) ||
        HandleAs<tabstrip::MouseHoverArgs>(form, event, action) ||
        HandleAs<tabstrip::ControlBoxArgs>(form, event, action) ||
        HandleAs<tabstrip::TabIndexArgs>(form, event, action);
}

class UnloadFromEvent : public ::testing::TestWithParam<Row> {
protected:
    UnloadFromEvent()
        : backend_(new ui::HeadlessBackend()),
          desktop_(std::unique_ptr<ui::Backend>(backend_)),
          main_(desktop_, MainForm(GetParam())),
          // Both go with the main form: a script timer left behind would keep the loop running.
          script_(desktop_, kSettleMs, {}, main_.hwnd()),
          watchdog_(
              desktop_, kGiveUpMs, [this] { desktop_.Quit(kGaveUp); }, main_.hwnd()) {}

    void SetUp() override {
        Load(main_);
        if (GetParam().place != Place::Form) {
            modal_ = std::make_unique<forms::Form>(desktop_, SubjectForm("FrmModal", GetParam()), main_.hwnd());
            Load(*modal_);
            main_.On(kOpener, kClick, [this] {
                Later([this] { Provoke(*modal_); });
                modal_ended_ = modal_->ShowModal(main_.hwnd());
                if (GetParam().place == Place::Modal) main_.Unload();
            });
        }
        main_.Show();
        Later([this] {
            if (!modal_) {
                Provoke(main_);
                return;
            }
            backend_->Click(Middle(*main_.Find(kOpener)));
        });
        watchdog_.Start();
    }

    void Load(forms::Form& form) {
        const services::Status loaded = form.Load(factory_);
        ASSERT_TRUE(loaded) << loaded.message();
    }

    // Runs `step` once, when the forms have settled.
    void Later(std::function<void()> step) {
        script_.SetOnTick([this, step] {
            script_.Stop();
            step();
        });
        script_.Start();
    }

    // Arms the handler that unloads, then makes the control raise its event.
    void Provoke(forms::Form& home) {
        forms::Form& unloads = GetParam().place == Place::ModalUnloadingOwner ? main_ : home;
        if (GetParam().event.name == kFormUnload.name)
            home.On(home.Name(), kFormUnload, [this] { ++fired_; });
        else
            Handle(home, GetParam().event, [this, &unloads] {
                ++fired_;
                unloads.Unload();
            });
        subject_window_ = home.Find(kSubject)->hwnd();
        Scene scene{*backend_, home, *home.Find(kSubject), *home.Find(kOther)};
        GetParam().by.run(scene);
    }

    ui::HeadlessBackend* backend_;  // owned by the desktop
    ui::Desktop desktop_;
    forms::ControlFactory factory_ = Factory();
    forms::Form main_;
    std::unique_ptr<forms::Form> modal_;
    ui::test::ScriptTimer script_;
    ui::test::ScriptTimer watchdog_;
    ui::Hwnd subject_window_ = 0;
    int fired_ = 0;
    bool modal_ended_ = false;
};

TEST_P(UnloadFromEvent, LeavesNoWindowAndEndsTheLoop) {
    const ui::Hwnd main_window = main_.hwnd();
    const ui::Hwnd modal_window = modal_ ? modal_->hwnd() : 0;

    const int code = desktop_.Run();

    EXPECT_EQ(code, 0) << (code == kGaveUp ? "the loop went on: the handler never unloaded the form" : "");
    EXPECT_EQ(fired_, 1) << "times the handler ran; a control raises nothing once its form is unloaded";
    EXPECT_NE(subject_window_, 0u);
    EXPECT_FALSE(desktop_.IsWindow(subject_window_));
    EXPECT_FALSE(desktop_.IsWindow(main_window));
    EXPECT_EQ(main_.hwnd(), 0u);
    if (modal_) {
        EXPECT_FALSE(desktop_.IsWindow(modal_window));
        EXPECT_EQ(modal_->hwnd(), 0u);
        EXPECT_TRUE(modal_ended_) << "ShowModal did not see its form go";
    }
    EXPECT_TRUE(desktop_.GetTopLevelWindows().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryControl, UnloadFromEvent, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace kes
