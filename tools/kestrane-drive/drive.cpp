#include "tools/kestrane-drive/drive.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/for_main.h"
#include "app/program.h"
#include "calc/entry_rules.h"
#include "calc/fields.h"
#include "calc/memory_window.h"
#include "calc/number_text.h"
#include "calc/pay_engine.h"
#include "calc/policy.h"
#include "calc/tax_year.h"
#include "dialog/show_message.h"
#include "platform/accessibility/atk_bridge.h"
#include "platform/forms/form.h"
#include "platform/forms/group_box.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"
#include "platform/gfx/png.h"
#include "platform/gfx/utf8.h"
#include "platform/services/headless.h"
#include "platform/services/settings_store.h"
#include "platform/services/single_copy.h"
#include "platform/ui/desktop.h"
#include "platform/ui/end_signals.h"
#include "platform/ui/headless_backend.h"
#include "platform/ui/keys.h"
#include "tools/kestrane-calc/script_runner.h"
#include "widgets/button/kzbutton.h"
#include "widgets/fields/xp_checkbox.h"
#include "widgets/fields/xp_text.h"
#include "widgets/tabstrip/uc_xtab.h"

namespace kes::drive {

namespace {

using calc::ControlId;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && calc::is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && calc::is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> words;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A text on one output line: a carriage return is written \r, a line feed \n.
std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        if (c == '\r') {
            line += "\\r";
        } else if (c == '\n') {
            line += "\\n";
        } else {
            line += c;
        }
    }
    return line;
}

// A number the way a field shows one: plain digits, the half twip kept.
std::string Number(double v) { return calc::value_text(v); }

// A key name as the script writes it ("Tab", "shift+Tab", "alt+F4", "ctrl+Next", "1", "a").
struct KeyStroke {
    ui::KeyCode key = 0;
    ui::ShiftState shift = 0;
    std::string text;  // what the key types, if anything
};

std::optional<KeyStroke> ParseKey(std::string_view name) {
    KeyStroke k;
    for (;;) {
        const std::size_t plus = name.find('+');
        if (plus == std::string_view::npos || plus + 1 == name.size()) break;
        const std::string_view mod = name.substr(0, plus);
        if (mod == "shift") {
            k.shift |= ui::kShiftMask;
        } else if (mod == "ctrl") {
            k.shift |= ui::kCtrlMask;
        } else if (mod == "alt") {
            k.shift |= ui::kAltMask;
        } else {
            return std::nullopt;
        }
        name.remove_prefix(plus + 1);
    }
    static const std::pair<std::string_view, ui::KeyCode> kNamed[] = {
        {"Tab", ui::VK_TAB},       {"Return", ui::VK_RETURN}, {"space", ui::VK_SPACE},   {"BackSpace", ui::VK_BACK},
        {"Escape", ui::VK_ESCAPE}, {"Next", ui::VK_NEXT},     {"Prior", ui::VK_PRIOR},   {"End", ui::VK_END},
        {"Home", ui::VK_HOME},     {"Left", ui::VK_LEFT},     {"Right", ui::VK_RIGHT},   {"Up", ui::VK_UP},
        {"Down", ui::VK_DOWN},     {"Delete", ui::VK_DELETE}, {"Insert", ui::VK_INSERT},
    };
    for (const auto& [n, code] : kNamed) {
        if (name == n) {
            k.key = code;
            if (code == ui::VK_SPACE && (k.shift & (ui::kCtrlMask | ui::kAltMask)) == 0) k.text = " ";
            return k;
        }
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        const int n = Whole(name.substr(1)).value_or(0);
        if (n >= 1 && n <= 12) {
            k.key = static_cast<ui::KeyCode>(ui::VK_F1 + n - 1);
            return k;
        }
    }
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= '0' && c <= '9') {
            k.key = static_cast<ui::KeyCode>(c);
        } else if (c >= 'a' && c <= 'z') {
            k.key = static_cast<ui::KeyCode>(c - 'a' + 'A');
        } else if (c == '.') {
            k.key = ui::VK_OEM_PERIOD;
        } else if (c == '-') {
            k.key = ui::VK_OEM_MINUS;
        } else {
            return std::nullopt;
        }
        if ((k.shift & (ui::kCtrlMask | ui::kAltMask)) == 0) k.text = std::string(1, c);
        return k;
    }
    return std::nullopt;
}

// The event a monkey run is at, for the last words of a run that crashes or hangs; the watchdog
// reads it under the lock, a dying process without.
char g_event[512] = "";
std::mutex g_event_lock;

void SayEventAndDie(int signal) {
    std::fputs(g_event, stderr);
    std::fflush(stderr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// More messages than a line can bring up, answered one after another.
constexpr int kAnswerLimit = 200;

class Drive {
public:
    Drive(const std::string& folder, std::istream& in, std::ostream& out, std::ostream& err,
          const MonkeyRun* monkey = nullptr, std::atomic<std::int64_t>* progress = nullptr)
        : in_(in),
          out_(out),
          err_(err),
          monkey_(monkey),
          progress_(progress),
          random_(monkey ? monkey->seed : 0),
          store_(services::SettingsStore::at_path(folder + "/" + app::kSettingsApplication + "/settings.ini")),
          copy_("Kestrane", folder) {
        // No sound and no desktop message box: the beeps are printed instead.
        services::set_headless(true);
        auto backend = std::make_unique<ui::HeadlessBackend>(gfx::Size{1024, 768});
        headless_ = backend.get();
        desktop_ = std::make_unique<ui::Desktop>(std::move(backend));
        signals_ = std::make_unique<ui::EndSignals>(*desktop_);
        headless_->HoldClock(true);
        headless_->SetIdleScript([this] { return Idle(); });
        if (monkey_ && monkey_->accessibility) {
            std::string why;
            bridge_ = a11y::AccessibilityBridge::Start(*desktop_, "kestrane-drive", &why);
            if (!bridge_) err_ << "kestrane-drive: no accessibility: " << why << '\n';
        }
        // The monkey meets the dialogs itself.
        if (monkey_) answer_ = false;
    }

    // The signal that ended the run; 0 when none did.
    int Signal() const { return signals_->Caught(); }

    ~Drive() {
        headless_->SetIdleScript({});
        // The window closed by the end of the script is no event of the run.
        if (program_) program_->main().SetJournal({});
        program_.reset();
        bridge_.reset();
    }

    // Runs until the script ends. The program ends when its window closes; the lines go on, and
    // a restart line starts it again.
    int Run() {
        if (!Start()) return status_;
        for (;;) {
            desktop_->Run();
            // A signal ends the run as it ends the program: nothing more is read or checked.
            if (signals_->Caught() != 0) return status_;
            while (!done_ && !MainForm() && Idle()) {}
            if (done_ || !MainForm()) break;
        }
        if (monkey_ && status_ == 0) {
            // The last close, or the end of the events, is checked as every restart is.
            const ui::Desktop::DispatchScope scope(*desktop_);
            if (!CheckSettings()) Report(why_, "");
        }
        return status_;
    }

private:
    bool Start() {
        program_ = std::make_unique<app::Program>(*desktop_, store_, copy_);
        if (!program_->Start()) {
            // The running copy has been told; this one ends having touched nothing.
            done_ = true;
            return false;
        }
        if (!monkey_) {
            program_->main().SetJournal([this](const std::string& line) { out_ << line << '\n'; });
        } else if (monkey_->trace) {
            program_->main().SetJournal([this](const std::string& line) { out_ << "# " << line << '\n'; });
        }
        return true;
    }

    // The loop has nothing to do: answer a message, go on waiting, or run the next line.
    bool Idle() {
        if (done_) return false;
        if (wait_until_ > desktop_->Now()) {
            const std::int64_t left = wait_until_ - desktop_->Now();
            const std::int64_t offered = headless_->OfferedWait();
            headless_->AdvanceClock(offered >= 0 && offered < left ? std::max<std::int64_t>(offered, 1) : left);
            return true;
        }
        if (answer_ && AnswerMessage()) {
            // Messages that keep coming with no line between: nothing the script does can end them.
            if (++answers_in_row_ <= kAnswerLimit) return true;
            Report("a hang: " + std::to_string(kAnswerLimit) + " messages answered, one after another", "");
            EndHung(2);
        }
        answers_in_row_ = 0;
        std::string text;
        if (monkey_) {
            if (!MonkeyLine(text)) {
                if (!why_.empty()) {
                    Report(why_, "");
                    EndHung(3);
                }
                done_ = true;
                return false;
            }
            if (monkey_->trace) out_ << text << '\n';
        } else if (!std::getline(in_, text)) {
            // A signal cut the wait for the next line short: the loop takes it and ends.
            if (ui::EndSignals::Pending()) {
                in_.clear();
                return true;
            }
            done_ = true;
            return false;
        }
        ++line_number_;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // A line runs the program's code outside any message: what it closes is freed after it.
        const ui::Desktop::DispatchScope scope(*desktop_);
        if (!Line(text)) {
            Report(why_, text);
            done_ = true;
            return false;
        }
        return true;
    }

    // Ends the process at once: the program's loops cannot unwind while what hangs goes on
    // without anyone to answer it.
    [[noreturn]] void EndHung(int status) {
        out_.flush();
        err_.flush();
        std::fflush(nullptr);
        std::_Exit(status);
    }

    // Names a failure on the error stream: by its line, or in a monkey run by the seed and the event.
    void Report(const std::string& why, const std::string& line) {
        out_.flush();
        if (monkey_) {
            err_ << "kestrane-drive: monkey seed " << monkey_->seed << ", event " << events_run_ << " of "
                 << monkey_->events << ": " << why;
        } else {
            err_ << "kestrane-drive: line " << line_number_ << ": " << why;
        }
        if (!line.empty()) err_ << ": " << line;
        err_ << '\n';
        status_ = 2;
    }

    // The message dialog on top, answered by its first button (once: handles are never reused).
    bool AnswerMessage() {
        forms::Form* dialog = FormNamed("ForMsgx");
        if (!dialog || !desktop_->IsVisible(dialog->hwnd()) || desktop_->GetActiveWindow() != dialog->hwnd())
            return false;
        if (!answered_.insert(dialog->hwnd()).second) return false;
        const auto* text = dialog->FindAs<forms::Label>("lbText");
        out_ << "message " << dialog->Caption() << '|' << OneLine(text ? text->Caption() : std::string()) << '\n';
        if (auto* first = dialog->Find("cmdButton", 0)) first->SetFocus();
        headless_->KeyDown(ui::VK_SPACE);
        headless_->KeyUp(ui::VK_SPACE);
        return true;
    }

    bool Fail(std::string why) {
        why_ = std::move(why);
        return false;
    }

    // ---- finding things ---------------------------------------------------------------------

    // A loaded, shown form of the program by name.
    forms::Form* FormNamed(std::string_view name) const {
        for (ui::Hwnd h : desktop_->GetTopLevelWindows()) {
            auto* f = dynamic_cast<forms::Form*>(desktop_->WindowObject(h));
            if (f && f->hwnd() && f->Name() == name && desktop_->IsVisible(h)) return f;
        }
        return nullptr;
    }

    forms::Form* MainForm() const { return program_ && program_->main().Loaded() ? program_->main().form() : nullptr; }

    // "[Form.]Control[(i)]": nullptr with why_ set when there is no such control.
    forms::Control* FindControl(std::string_view path) {
        forms::Form* form = MainForm();
        std::string_view control = path;
        if (const std::size_t dot = path.find('.'); dot != std::string_view::npos) {
            form = FormNamed(path.substr(0, dot));
            control = path.substr(dot + 1);
            if (!form) {
                why_ = "no window named " + std::string(path.substr(0, dot));
                return nullptr;
            }
        }
        if (!form) {
            why_ = "the main window is closed";
            return nullptr;
        }
        const auto ref = forms::ParseControlRef(control);
        forms::Control* c = ref ? form->Find(ref->name, ref->index) : nullptr;
        if (!c) why_ = "no control named " + std::string(path);
        return c;
    }

    gfx::Rect ScreenRect(ui::Hwnd h) const {
        const gfx::Point origin = desktop_->ClientToScreen(h, {0, 0});
        const gfx::Rect client = desktop_->GetClientRect(h);
        return {origin.x, origin.y, client.width, client.height};
    }

    // The control's centre (or the point X Y inside it, words[first] and words[first + 1], when
    // the words end at `end`) on the screen, if it can be reached there.
    std::optional<gfx::Point> PointIn(forms::Control& c, const std::vector<std::string>& words, std::size_t first,
                                      std::size_t end) {
        if (!c.hwnd() || !desktop_->IsShownOnScreen(c.hwnd())) {
            why_ = "the control is hidden";
            return std::nullopt;
        }
        if (!desktop_->IsEnabledForInput(c.hwnd())) {
            why_ = "the control is disabled";
            return std::nullopt;
        }
        const gfx::Rect r = ScreenRect(c.hwnd());
        gfx::Point p{r.x + r.width / 2, r.y + r.height / 2};
        if (end == first + 2) {
            const auto x = Whole(words[first]), y = Whole(words[first + 1]);
            if (!x || !y) {
                why_ = "expected NAME or NAME X Y";
                return std::nullopt;
            }
            p = {r.x + *x, r.y + *y};
        } else if (end != first) {
            why_ = "expected NAME or NAME X Y";
            return std::nullopt;
        }
        // A control on a page not shown lies outside its containers.
        for (ui::Hwnd h = desktop_->GetParent(c.hwnd()); h; h = desktop_->GetParent(h)) {
            if (!ScreenRect(h).contains(p)) {
                why_ = "the control is not in view";
                return std::nullopt;
            }
        }
        return p;
    }

    // What a pointer line aims at, from words[1] up to the last `tail` words: "NAME [X Y]", a
    // control (X Y inside it), or "X Y", a point on the screen whatever is there.
    std::optional<gfx::Point> Target(const std::vector<std::string>& w, std::size_t tail) {
        if (w.size() < 2 + tail) {
            why_ = "expected NAME [X Y] or X Y";
            return std::nullopt;
        }
        const std::size_t end = w.size() - tail;
        if (w[1].front() == '-' || std::isdigit(static_cast<unsigned char>(w[1].front()))) {
            const auto x = Whole(w[1]), y = end == 3 ? Whole(w[2]) : std::nullopt;
            if (!x || !y) {
                why_ = "expected X Y on the screen";
                return std::nullopt;
            }
            return gfx::Point{*x, *y};
        }
        forms::Control* c = FindControl(w[1]);
        if (!c) return std::nullopt;
        return PointIn(*c, w, 2, end);
    }

    // ---- the lines --------------------------------------------------------------------------

    bool Line(std::string_view text) {
        const std::string_view t = Trim(text);
        if (t.empty() || t.front() == '#') return true;
        const std::vector<std::string> w = Words(t);
        const std::string& verb = w.front();
        if (t == "print") return MainForm() ? (Print(), true) : Fail("the main window is closed");
        if (t == "windows") return Windows();
        if (t == "restart") return Restart();
        if (verb == "click" || verb == "rclick" || verb == "dclick") return Click(verb, w);
        if (verb == "move") return Move(w);
        if (verb == "drag") return Drag(w);
        if (verb == "key" && w.size() == 2) return Key(w[1]);
        if (verb == "wheel" && w.size() >= 3) return Wheel(w);
        if (verb == "taskbar" && w.size() == 2) return Taskbar(w[1]);
        if (t == "check") return CheckSettings();
        if (verb == "wait" && w.size() == 2) return Wait(w[1]);
        if (verb == "get" && w.size() == 2) return Get(w[1]);
        if (verb == "answer" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
            answer_ = w[1] == "on";
            return true;
        }
        if (verb == "showmessage") return Show(t.substr(verb.size()));
        if (verb == "shot" && w.size() == 2) return Shot(w[1]);
        // Everything else is read as kestrane-calc reads it.
        std::string why;
        const std::optional<calc::ScriptLine> l = calc::read_script_line(text, &why);
        if (!l) return Fail(why);
        return CalcLine(*l, text);
    }

    bool CalcLine(const calc::ScriptLine& l, std::string_view text) {
        using Kind = calc::ScriptLine::Kind;
        // A refused value is named, and the script goes on.
        const auto refuse = [&](const std::string& why) {
            Report(why, std::string(text));
            return true;
        };
        if (l.kind == Kind::Refused) return refuse(l.text);
        if (!MainForm()) return Fail("the main window is closed");
        app::ForMain& m = program_->main();
        switch (l.kind) {
            case Kind::Nothing:
            case Kind::Refused: return true;
            case Kind::TaxTable: m.ChooseTaxTable(l.table); return true;
            case Kind::Special: m.SetSpecialText(l.text); return true;
            case Kind::Bonus: bonus_ = calc::to_fen(l.amount).value_or(0); return true;
            case Kind::Year: {
                std::string why;
                const auto lines = calc::YearLines(m.engine().model().last_month, bonus_, &why);
                if (!lines) return refuse(why);
                out_ << *lines;
                return true;
            }
            case Kind::Compute:
                m.Compute();
                if (!MainForm()) {
                    done_ = true;
                    return true;
                }
                Print();
                return true;
            case Kind::Leave:
                // Leaving is the Tab key.
                if (!FocusField(l.field)) return false;
                headless_->KeyPress(ui::VK_TAB);
                return true;
            case Kind::Type:
                if (!FocusField(l.field)) return false;
                for (const int key : l.keys) {
                    if (key == calc::kBackspace) {
                        headless_->KeyPress(ui::VK_BACK);
                    } else {
                        headless_->Type(gfx::encode_utf8(static_cast<char32_t>(key)));
                    }
                }
                return true;
            case Kind::SetField: m.set_text(l.field, l.text); return true;
            case Kind::SetFlag:
                if (l.text == "WarnSet") {
                    m.engine().model().WarnSet = l.on;
                } else if (l.text == "WarnOld") {
                    m.engine().model().WarnOld = l.on;
                } else if (auto* box = m.form()->FindAs<fields::XpCheckbox>(l.text)) {
                    box->SetValue(l.on ? 1 : 0);
                }
                return true;
        }
        return true;
    }

    void Print() {
        for (const ControlId field : calc::all_fields())
            out_ << calc::control_name(field) << '=' << program_->main().text(field) << '\n';
        out_ << "end\n";
    }

    // The field takes the focus as a click gives it, the caret after its text.
    bool FocusField(ControlId field) {
        forms::Control* c = program_->main().ControlFor(field);
        if (!c || !desktop_->IsShownOnScreen(c->hwnd()) || !desktop_->IsEnabledForInput(c->hwnd()))
            return Fail("the field cannot take the focus");
        if (!c->ContainsFocus()) c->SetFocus();
        headless_->KeyPress(ui::VK_END);
        return true;
    }

    bool Click(const std::string& verb, const std::vector<std::string>& w) {
        const auto p = Target(w, 0);
        if (!p) return false;
        const ui::MouseButtons button = verb == "rclick" ? ui::kRightButton : ui::kLeftButton;
        headless_->MouseMoveTo(*p);
        headless_->Click(*p, button);
        if (verb == "dclick") headless_->Click(*p, button);
        return true;
    }

    bool Move(const std::vector<std::string>& w) {
        const auto p = Target(w, 0);
        if (!p) return false;
        headless_->MouseMoveTo(*p);
        return true;
    }

    // Press at one screen point, move half way and on to the other, release there.
    bool Drag(const std::vector<std::string>& w) {
        std::optional<int> n[4];
        for (std::size_t i = 0; i < 4; ++i)
            if (w.size() == 5) n[i] = Whole(w[i + 1]);
        if (!n[0] || !n[1] || !n[2] || !n[3]) return Fail("expected drag X1 Y1 X2 Y2");
        const gfx::Point from{*n[0], *n[1]}, to{*n[2], *n[3]};
        headless_->MouseMoveTo(from);
        headless_->MouseDown(ui::kLeftButton);
        headless_->MouseMoveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
        headless_->MouseMoveTo(to);
        headless_->MouseUp(ui::kLeftButton);
        return true;
    }

    bool Key(const std::string& name) {
        const auto k = ParseKey(name);
        if (!k) return Fail("no key named " + name);
        headless_->KeyDown(k->key, k->shift);
        if (!k->text.empty()) headless_->Type(k->text);
        headless_->KeyUp(k->key, k->shift);
        return true;
    }

    bool Wheel(const std::vector<std::string>& w) {
        const std::string& way = w.back();
        if (way != "up" && way != "down") return Fail("expected up or down");
        const auto p = Target(w, 1);
        if (!p) return false;
        headless_->MouseMoveTo(*p);
        headless_->Wheel(way == "up" ? 120 : -120);
        return true;
    }

    // The window's button on the desktop's taskbar: the desktop restores the window and gives it its focus.
    bool Taskbar(const std::string& name) {
        forms::Form* f = FormNamed(name);
        if (!f) return Fail("no window named " + name);
        const ui::NativeId id = desktop_->GetNativeId(f->hwnd());
        headless_->RestoreByDesktop(id);
        headless_->FocusByDesktop(id);
        return true;
    }

    bool Wait(const std::string& ms) {
        const std::optional<double> v = calc::read_strict(ms);
        if (!v || *v < 0 || *v != static_cast<double>(static_cast<std::int64_t>(*v)))
            return Fail("expected a whole number of milliseconds");
        wait_until_ = desktop_->Now() + static_cast<std::int64_t>(*v);
        return true;
    }

    bool Get(const std::string& path) {
        if (path == "focus") {
            out_ << "focus=" << FocusName() << '\n';
            return true;
        }
        const std::size_t dot = path.rfind('.');
        if (dot == std::string::npos) return Fail("expected [Form.]Control.Property");
        const std::string owner = path.substr(0, dot), property = path.substr(dot + 1);
        // A window's own properties: "ForMain.Caption".
        if (owner.find('.') == std::string::npos) {
            if (forms::Form* f = FormNamed(owner); f && !(MainForm() && MainForm()->Find(owner))) {
                if (property == "Caption") return Print(path, f->Caption());
                if (property == "Visible") return Print(path, desktop_->IsVisible(f->hwnd()) ? "True" : "False");
                const gfx::Rect r = desktop_->GetWindowRect(f->hwnd());
                if (property == "Left") return Print(path, Number(r.x * 15.0));
                if (property == "Top") return Print(path, Number(r.y * 15.0));
                if (property == "Width") return Print(path, Number(r.width * 15.0));
                if (property == "Height") return Print(path, Number(r.height * 15.0));
                return Fail("no property " + property);
            }
        }
        forms::Control* c = FindControl(owner);
        if (!c) return false;
        if (property == "Enabled") return Print(path, c->Enabled() ? "True" : "False");
        if (property == "Visible") return Print(path, c->Visible() ? "True" : "False");
        if (property == "Left") return Print(path, Number(c->Left()));
        if (property == "Top") return Print(path, Number(c->Top()));
        if (property == "Width") return Print(path, Number(c->Width()));
        if (property == "Height") return Print(path, Number(c->Height()));
        if (property == "Text") {
            if (auto* t = dynamic_cast<fields::XpText*>(c)) return Print(path, t->Text());
            if (auto* t = dynamic_cast<forms::TextBox*>(c)) return Print(path, t->Text());
        }
        if (property == "Value") {
            if (auto* t = dynamic_cast<fields::XpText*>(c)) return Print(path, Number(t->Value()));
            if (auto* b = dynamic_cast<fields::XpCheckbox*>(c)) return Print(path, std::to_string(b->Value()));
            if (auto* b = dynamic_cast<button::KzButton*>(c)) return Print(path, b->Value() ? "True" : "False");
        }
        if (property == "Caption") {
            if (auto* l = dynamic_cast<forms::Label*>(c)) return Print(path, l->Caption());
            if (auto* b = dynamic_cast<button::KzButton*>(c)) return Print(path, b->Caption());
            if (auto* b = dynamic_cast<fields::XpCheckbox*>(c)) return Print(path, b->Caption());
            if (auto* g = dynamic_cast<forms::GroupBox*>(c)) return Print(path, g->Caption());
        }
        if (auto* t = dynamic_cast<tabstrip::UcXTab*>(c)) {
            if (property == "ActiveTab") return Print(path, std::to_string(t->ActiveTab()));
            // "TabCaption(1)": a tab's caption, blanks and all.
            if (const auto ref = forms::ParseControlRef(property); ref && ref->name == "TabCaption" && ref->index >= 0)
                return Print(path, "\"" + t->TabCaption(ref->index) + "\"");
        }
        return Fail(std::string(c->Kind()) + " has no property " + property);
    }

    bool Print(const std::string& path, const std::string& value) {
        out_ << path << '=' << OneLine(value) << '\n';
        return true;
    }

    // The control holding the focus, with its window's name unless it is the main window.
    std::string FocusName() const {
        const ui::Hwnd focus = desktop_->GetFocus();
        if (!focus) return "";
        for (ui::Hwnd h = focus; h; h = desktop_->GetParent(h)) {
            auto* c = dynamic_cast<forms::Control*>(desktop_->WindowObject(h));
            // The parts of a widget (a field's edit box) have no form of their own to name.
            if (!c || !c->GetForm() || c->GetForm()->Find(c->Name(), c->Index()) != c) continue;
            const std::string name = c->DisplayName();
            return c->GetForm() == MainForm() ? name : c->GetForm()->Name() + "." + name;
        }
        auto* f = dynamic_cast<forms::Form*>(desktop_->WindowObject(desktop_->GetTopLevel(focus)));
        return f ? f->Name() : "";
    }

    bool Windows() {
        std::vector<ui::Hwnd> tops = desktop_->GetTopLevelWindows();
        const ui::Hwnd active = desktop_->GetActiveWindow();
        std::vector<ui::Hwnd> order;
        if (active) order.push_back(active);
        for (auto it = tops.rbegin(); it != tops.rend(); ++it)
            if (*it != active) order.push_back(*it);
        for (ui::Hwnd h : order) {
            auto* f = dynamic_cast<forms::Form*>(desktop_->WindowObject(h));
            if (!f || !desktop_->IsVisible(h)) continue;
            const gfx::Rect r = desktop_->GetWindowRect(h);
            out_ << "window " << f->Name() << " \"" << f->Caption() << "\" " << r.x << ' ' << r.y << ' ' << r.width
                 << ' ' << r.height << '\n';
        }
        return true;
    }

    bool Show(std::string_view rest) {
        rest = Trim(rest);
        const std::size_t blank = rest.find(' ');
        const std::size_t bar = rest.find('|');
        if (blank == std::string_view::npos || bar == std::string_view::npos || bar < blank)
            return Fail("expected showmessage FLAGS TITLE|TEXT");
        const std::optional<double> flags = calc::read_strict(rest.substr(0, blank));
        if (!flags) return Fail("the flags are not a number");
        const std::string title{Trim(rest.substr(blank + 1, bar - blank - 1))};
        const std::string message{rest.substr(bar + 1)};
        forms::Form* main = MainForm();
        const std::int32_t r =
            dialog::ShowMessage(message, static_cast<std::int32_t>(*flags), title, main ? main->hwnd() : 0);
        out_ << "result " << r << '\n';
        return true;
    }

    bool Shot(const std::string& file) {
        ui::Hwnd top = desktop_->GetActiveWindow();
        if (!top) top = MainForm() ? MainForm()->hwnd() : 0;
        if (!top) return Fail("no window is shown");
        std::string error;
        if (!gfx::write_png(desktop_->ComposedPicture(top), file, &error)) return Fail(error);
        return true;
    }

    bool Restart() {
        if (!program_) return Fail("the program is not running");
        // The program's code is still under way beneath a modal window: it cannot go yet.
        for (const ui::Hwnd h : desktop_->GetTopLevelWindows())
            if (desktop_->IsVisible(h) && desktop_->IsModal(h)) return Fail("a window is open over the main window");
        program_->main().Exit();
        program_.reset();
        // What was queued for a window that has gone is not for the new one.
        for (ui::BackendEvent stale; headless_->PollEvent(stale);) {}
        if (!Start()) return Fail("the program did not start again");
        return true;
    }

    // ---- the settings file ------------------------------------------------------------------

    // The file parses, and each value it holds is one its field could hold: every character one
    // the key filter lets through or one a result text carries (copy and paste bring those into
    // an input field), and the text left as it is by the field's change rule. Missing keys are fine.
    bool CheckSettings() {
        if (const services::Status parsed = store_.check(); !parsed) return Fail(parsed.message());
        for (const services::SettingEntry& e : store_.entries()) {
            const std::string where = e.section + "/" + e.key + "=" + e.text;
            if (e.section == "GongZi" && e.key == calc::kCheckJiKey) {
                if (e.text != "0" && e.text != "1") return Fail("the check box cannot hold " + where);
                continue;
            }
            if (e.section == "ZhenCe" && e.key == app::kTaxTableKey) {
                if (!calc::parse_tax_table(e.text)) return Fail("no tax table is called " + where);
                continue;
            }
            if (e.section == "ZhenCe" && e.key == app::kSpecialKey) {
                // The special deductions' field takes what a policy field takes.
                if (!Holdable(calc::TextZhenCe(0), e.text))
                    return Fail("TextZhuanXiang cannot hold the stored " + where);
                continue;
            }
            const calc::SettingKey* kept = nullptr;
            for (const calc::SettingKey& k : calc::start_up_keys())
                if (e.section == k.section && e.key == k.key) kept = &k;
            if (!kept) return Fail("the program keeps no setting " + where);
            if (!Holdable(kept->field, e.text))
                return Fail(calc::control_name(kept->field) + " cannot hold the stored " + where);
        }
        return true;
    }

    static bool Holdable(ControlId field, const std::string& text) {
        // The sign and exponent marks of the result texts ("-1.5E+07").
        constexpr std::string_view kResultMarks = "-+E";
        calc::MemoryWindow window;
        calc::PayEngine engine(window);
        window.attach(&engine);
        for (const char c : text) {
            if (kResultMarks.find(c) != std::string_view::npos) continue;
            if (calc::KeyFilter(window, static_cast<unsigned char>(c), calc::kNumericKeys, false) == 0) return false;
        }
        window.set_text(field, text);
        // Writing the text a field already has raises no change; the rule is applied all the same.
        engine.change(field);
        return window.text(field) == text;
    }

    // ---- the monkey -------------------------------------------------------------------------

    std::uint64_t Below(std::uint64_t n) { return random_() % n; }
    bool Chance(int percent) { return Below(100) < static_cast<std::uint64_t>(percent); }

    // The next line of a monkey run; false at its end, or with why_ set when the run hangs.
    bool MonkeyLine(std::string& line) {
        if (progress_) progress_->fetch_add(1);
        if (!pending_.empty()) {
            line = pending_.front();
            pending_.erase(pending_.begin());
            return true;
        }
        if (!MainForm()) {
            // Closed by the last event: the settings it leaves are checked before it starts again.
            pending_ = {"restart"};
            line = "check";
            return true;
        }
        if (events_run_ >= monkey_->events) return false;
        if (!ModalPatience(line)) return false;
        ++events_run_;
        if (line.empty()) line = RandomEvent();
        {
            const std::lock_guard lock(g_event_lock);
            std::snprintf(g_event, sizeof g_event, "kestrane-drive: monkey seed %llu, event %lld of %lld: %s\n",
                          static_cast<unsigned long long>(monkey_->seed), static_cast<long long>(events_run_),
                          static_cast<long long>(monkey_->events), line.c_str());
        }
        // A person takes a moment between two events.
        if (const std::uint64_t pause = Below(160); pause > 0) pending_ = {"wait " + std::to_string(pause)};
        return true;
    }

    // When some modal window has stayed open at every event for long (a new one may follow each
    // that closes), the sure ways out are tried: the last one's taskbar button brings it to the
    // front, then Escape, then Alt+F4. One still open after all that is a loop no event can end.
    // Leaves `line` empty when no such step is due.
    bool ModalPatience(std::string& line) {
        constexpr int kPatience = 400;
        line.clear();
        ui::Hwnd modal = 0;
        for (const ui::Hwnd h : desktop_->GetTopLevelWindows())
            if (desktop_->IsVisible(h) && desktop_->IsModal(h)) modal = h;
        modal_events_ = modal ? modal_events_ + 1 : 0;
        if (modal_events_ < kPatience) return true;
        auto* form = dynamic_cast<forms::Form*>(desktop_->WindowObject(modal));
        switch (modal_events_ - kPatience) {
            case 0:
                if (form) line = "taskbar " + form->Name();
                return true;
            case 1: line = "key Escape"; return true;
            case 2: line = "key alt+F4"; return true;
            default:
                why_ = "a hang: a modal window has been open at each of the last " + std::to_string(modal_events_) +
                       " events, " + (form ? form->Name() : desktop_->GetWindowText(modal)) +
                       " still, after Escape and Alt+F4";
                return false;
        }
    }

    std::string RandomEvent() {
        // A minimised window comes back now and then by its taskbar button.
        for (const ui::Hwnd h : desktop_->GetTopLevelWindows()) {
            auto* f = dynamic_cast<forms::Form*>(desktop_->WindowObject(h));
            if (f && desktop_->IsVisible(h) && desktop_->IsMinimized(h) && Chance(5)) return "taskbar " + f->Name();
        }
        const std::uint64_t kind = Below(100);
        if (kind < 30) return "key " + RandomKey();
        if (kind < 33) return "wait " + std::to_string(Chance(20) ? 500 + Below(2500) : 1 + Below(300));
        const gfx::Point p = RandomPoint();
        const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
        if (kind < 52) return "move " + at;
        if (kind < 76) return "click " + at;
        if (kind < 81) return "dclick " + at;
        if (kind < 87) return "rclick " + at;
        if (kind < 94) return "wheel " + at + (Chance(50) ? " up" : " down");
        const gfx::Point q =
            Chance(50) ? RandomPoint()
                       : gfx::Point{p.x + static_cast<int>(Below(161)) - 80, p.y + static_cast<int>(Below(161)) - 80};
        return "drag " + at + " " + std::to_string(q.x) + " " + std::to_string(q.y);
    }

    std::string RandomKey() {
        static const char* const kNamed[] = {
            "Tab",    "Tab",       "shift+Tab", "Return",     "Return",     "Escape",       "space",      "space",
            "alt+F4", "BackSpace", "BackSpace", "Delete",     "Left",       "Right",        "Up",         "Down",
            "Home",   "End",       "Prior",     "Next",       "ctrl+Next",  "ctrl+Prior",   "ctrl+Tab",   "alt+space",
            "F1",     "F4",        "F10",       "shift+Left", "shift+Home", "shift+End",    "ctrl+a",     "ctrl+c",
            "ctrl+v", "ctrl+v",    "ctrl+x",    "ctrl+z",     "Insert",     "shift+Insert", "ctrl+Insert"};
        constexpr std::string_view kFigures = "0123456789..";
        constexpr std::string_view kOthers = "abcdefghijklmnopqrstuvwxyz-";
        const std::uint64_t r = Below(100);
        if (r < 40) return std::string(1, kFigures[Below(kFigures.size())]);
        if (r < 50) return std::string(1, kOthers[Below(kOthers.size())]);
        if (r < 55) return std::string("alt+") + kOthers[Below(26)];
        return kNamed[Below(std::size(kNamed))];
    }

    // Anywhere on the screen now and then; mostly on an open window: its title bar (the caption
    // buttons and the system menu's icon), one of its controls (the tabs along their top), or
    // anywhere on it and a little around it.
    gfx::Point RandomPoint() {
        const gfx::Rect screen = desktop_->GetScreenRect();
        std::vector<ui::Hwnd> open;
        for (const ui::Hwnd h : desktop_->GetTopLevelWindows())
            if (desktop_->IsVisible(h) && !desktop_->IsMinimized(h)) open.push_back(h);
        const ui::Hwnd active = desktop_->GetActiveWindow();
        if (open.empty() || Chance(8)) return Inside(screen);
        const ui::Hwnd top = active && desktop_->IsVisible(active) && !desktop_->IsMinimized(active) && Chance(75)
                                 ? active
                                 : open[Below(open.size())];
        const gfx::Rect r = ScreenRect(top);
        const std::uint64_t where = Below(100);
        if (where < 20) return Inside({r.x, r.y, r.width, std::min(r.height, 32)});
        if (where < 70) {
            std::vector<ui::Hwnd> controls;
            Shown(top, controls);
            if (!controls.empty()) {
                const gfx::Rect c = ScreenRect(controls[Below(controls.size())]);
                return Inside(Chance(30) ? gfx::Rect{c.x, c.y, c.width, std::min(c.height, 24)} : c);
            }
        }
        return Inside({r.x - 10, r.y - 10, r.width + 20, r.height + 20});
    }

    gfx::Point Inside(gfx::Rect r) {
        return {r.x + static_cast<int>(Below(static_cast<std::uint64_t>(std::max(r.width, 1)))),
                r.y + static_cast<int>(Below(static_cast<std::uint64_t>(std::max(r.height, 1))))};
    }

    // Every window inside `h` that is shown.
    void Shown(ui::Hwnd h, std::vector<ui::Hwnd>& found) const {
        for (const ui::Hwnd c : desktop_->GetChildren(h)) {
            if (!desktop_->IsVisible(c)) continue;
            found.push_back(c);
            Shown(c, found);
        }
    }

    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    const MonkeyRun* monkey_;
    std::atomic<std::int64_t>* progress_;
    std::mt19937_64 random_;
    std::vector<std::string> pending_;  // lines the monkey runs before its next event
    std::int64_t events_run_ = 0;
    int modal_events_ = 0;
    int answers_in_row_ = 0;
    services::SettingsStore store_;
    services::SingleCopy copy_;
    ui::HeadlessBackend* headless_ = nullptr;
    std::unique_ptr<ui::Desktop> desktop_;
    std::unique_ptr<ui::EndSignals> signals_;
    std::unique_ptr<app::Program> program_;
    std::unique_ptr<a11y::AccessibilityBridge> bridge_;
    std::set<ui::Hwnd> answered_;
    std::int64_t wait_until_ = 0;
    calc::Fen bonus_ = 0;  // the bonus of the year lines
    int line_number_ = 0;
    std::string why_;
    int status_ = 0;
    bool answer_ = true;
    bool done_ = false;
};

}  // namespace

int RunDrive(const std::string& settings_folder, std::istream& in, std::ostream& out, std::ostream& err) {
    std::error_code made;
    std::filesystem::create_directories(settings_folder, made);
    if (made) {
        err << "kestrane-drive: cannot make " << settings_folder << ": " << made.message() << '\n';
        return 1;
    }
    int status = 0;
    int ended_by = 0;
    {
        Drive drive(settings_folder, in, out, err);
        status = drive.Run();
        ended_by = drive.Signal();
    }
    if (ended_by != 0) {
        out.flush();
        err.flush();
        ui::EndSignals::EndBy(ended_by);
    }
    return status;
}

int RunMonkey(const std::string& settings_folder, const MonkeyRun& run, std::ostream& out, std::ostream& err) {
    std::error_code made;
    std::filesystem::create_directories(settings_folder, made);
    if (made) {
        err << "kestrane-drive: cannot make " << settings_folder << ": " << made.message() << '\n';
        return 1;
    }
    std::snprintf(g_event, sizeof g_event, "kestrane-drive: monkey seed %llu, before its first event\n",
                  static_cast<unsigned long long>(run.seed));
    // A crash says where the run was: the sanitizers end by abort (their own report is kept).
    std::signal(SIGABRT, SayEventAndDie);
    std::atomic<std::int64_t> progress{0};
    std::mutex lock;
    std::condition_variable finished_signal;
    bool finished = false;
    // A line that never returns lets no next line begin: the watchdog ends the run.
    std::thread watchdog([&] {
        std::unique_lock held(lock);
        std::int64_t seen = -1;
        auto since = std::chrono::steady_clock::now();
        while (!finished) {
            finished_signal.wait_for(held, std::chrono::milliseconds(200));
            const auto now = std::chrono::steady_clock::now();
            if (const std::int64_t p = progress.load(); p != seen) {
                seen = p;
                since = now;
            } else if (now - since >= std::chrono::seconds(run.hang_seconds)) {
                const std::lock_guard event(g_event_lock);
                std::fprintf(stderr, "kestrane-drive: a hang: no line has begun for %d s; the last one:\n%s",
                             run.hang_seconds, g_event);
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    });
    if (run.trace) out << "# kestrane-drive --monkey " << run.events << " --seed " << run.seed << "\nanswer off\n";
    std::istringstream no_script;
    int status = 0;
    {
        Drive drive(settings_folder, no_script, out, err, &run, &progress);
        status = drive.Run();
    }
    {
        const std::lock_guard held(lock);
        finished = true;
    }
    finished_signal.notify_one();
    watchdog.join();
    std::signal(SIGABRT, SIG_DFL);
    return status;
}

}  // namespace kes::drive
