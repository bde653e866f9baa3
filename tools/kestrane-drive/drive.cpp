/*
 * Drives the calculator program inside a headless desktop, reading commands one at a time from a
 * script stream or taking them from a monkey's event generator. Drive owns the settings store, the
 * single-copy guard, the headless backend with the desktop built on it, the signal catcher and the
 * target finder, and holds the clock. Whenever the backend goes idle it calls Idle, which advances
 * the clock through a wait, answers a message box, or runs the next line. Line handles the
 * driver's own commands and passes every other line to kestrane-calc's reader and then to
 * CalcLine. Failures go through Report, which sets the status to 2; RunDrive and RunMonkey make
 * the settings folder, run one Drive and return its status.
 */
#include "tools/kestrane-drive/drive.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/for_main.h"
#include "app/program.h"
#include "calc/entry_rules.h"
#include "calc/fields.h"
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
#include "platform/ui/by_handle.h"
#include "platform/ui/desktop.h"
#include "platform/ui/end_signals.h"
#include "platform/ui/headless_backend.h"
#include "platform/ui/keys.h"
#include "tools/kestrane-calc/script_runner.h"
#include "tools/kestrane-drive/journal.h"
#include "tools/kestrane-drive/monkey.h"
#include "tools/kestrane-drive/settings_check.h"
#include "tools/kestrane-drive/targets.h"
#include "widgets/button/kzbutton.h"
#include "widgets/fields/xp_checkbox.h"
#include "widgets/fields/xp_text.h"
#include "widgets/tabstrip/uc_xtab.h"

namespace kes::drive {

namespace {

using calc::ControlId;
using services::Status;

// Strips calc::is_blank characters from both ends; a line of blanks gives an empty view into the
// same buffer.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && calc::is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && calc::is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits on the whitespace that stream extraction skips, so runs of blanks never produce empty
// words.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> words;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A text on one output line: a carriage return is written \r, a line feed \n.
std::string OneLine(std::string_view text) {
    // For example "a", CR, LF, "b" comes out as the six characters a\r\nb, so one value always
    // takes one output line.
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
    // Zero until ParseKey finds a name it knows.
    ui::KeyCode key = 0;
    // Modifier bits gathered from the "shift+", "ctrl+" and "alt+" prefixes, in any order and
    // repeated at will.
    ui::ShiftState shift = 0;
    // Left empty whenever ctrl or alt is held, so such a combination presses keys without typing
    // text.
    std::string text;  // what the key types, if anything
};

// Returns nullopt for an unknown modifier, an unknown key name, an uppercase letter, or an F
// number outside 1 to 12.
std::optional<KeyStroke> ParseKey(std::string_view name) {
    KeyStroke k;
    for (;;) {
        const std::size_t plus = name.find('+');
        // A '+' that ends the name is not a separator: in "ctrl++" the loop stops with "+" left
        // over, and that is then refused as a key name.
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
    // Names are matched exactly and case-sensitively, so "tab" is not Tab.
    static const std::pair<std::string_view, ui::KeyCode> kNamed[] = {
        {"Tab", ui::VK_TAB},       {"Return", ui::VK_RETURN}, {"space", ui::VK_SPACE},   {"BackSpace", ui::VK_BACK},
        {"Escape", ui::VK_ESCAPE}, {"Next", ui::VK_NEXT},     {"Prior", ui::VK_PRIOR},   {"End", ui::VK_END},
        {"Home", ui::VK_HOME},     {"Left", ui::VK_LEFT},     {"Right", ui::VK_RIGHT},   {"Up", ui::VK_UP},
        {"Down", ui::VK_DOWN},     {"Delete", ui::VK_DELETE}, {"Insert", ui::VK_INSERT},
    };
    for (const auto& [n, code] : kNamed) {
        if (name == n) {
            k.key = code;
            // A string moved in, not a literal assigned: GCC 12 warns -Wrestrict on the inlined assign.
            if (code == ui::VK_SPACE && (k.shift & (ui::kCtrlMask | ui::kAltMask)) == 0) k.text = std::string(1, ' ');
            return k;
        }
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        // A suffix that does not parse becomes 0 and fails the range check, so "Fx" is refused and
        // "F10" gives VK_F1 + 9.
        const int n = Whole(name.substr(1)).value_or(0);
        if (n >= 1 && n <= 12) {
            k.key = static_cast<ui::KeyCode>(ui::VK_F1 + n - 1);
            return k;
        }
    }
    if (name.size() == 1) {
        const char c = name[0];
        // Digits use their own character as the key code; a lowercase letter maps to its uppercase
        // code, so "a" presses 'A' while still typing "a".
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
        // Shift keeps the text exactly as written, so "shift+a" types a lowercase "a".
        if ((k.shift & (ui::kCtrlMask | ui::kAltMask)) == 0) k.text = std::string(1, c);
        return k;
    }
    return std::nullopt;
}

// More messages than a line can bring up, answered one after another.
constexpr int kAnswerLimit = 200;

// Drive holds the whole run. The constructor builds the desktop and registers Idle; Run starts the
// program and loops the desktop until the lines are done. Every member is reached only from the
// backend's idle callback or from Run.
class Drive {
public:
    // The store and the single-copy guard both live under `folder`, so each settings folder is its
    // own isolated installation.
    Drive(const std::string& folder, std::istream& in, std::ostream& out, std::ostream& err,
          const MonkeyRun* monkey = nullptr, std::atomic<std::int64_t>* progress = nullptr)
        : in_(in),
          out_(out),
          err_(err),
          store_(services::SettingsStore::at_path(folder + "/" + calc::kSettingsApplication + "/settings.ini",
                                                  calc::settings_groups())),
          copy_("Kestrane", folder) {
        // No sound and no desktop message box: the beeps are printed instead.
        services::set_headless(true);
        // The desktop owns the backend, and headless_ stays valid for as long as desktop_ lives.
        auto backend = std::make_unique<ui::HeadlessBackend>(gfx::Size{1024, 768});
        headless_ = backend.get();
        desktop_ = std::make_unique<ui::Desktop>(std::move(backend));
        signals_ = std::make_unique<ui::EndSignals>(*desktop_);
        // The finder asks for the main form each time, because a restart replaces the form.
        targets_ = std::make_unique<TargetFinder>(*desktop_, [this] { return MainForm(); });
        if (monkey) monkey_ = std::make_unique<Monkey>(*monkey, *desktop_, progress);
        // The clock is held, so time moves only when Idle advances it during a wait.
        headless_->HoldClock(true);
        // The backend calls Idle whenever it has nothing else to do. Idle returns false once the
        // lines are done or one has failed.
        headless_->SetIdleScript([this] { return Idle(); });
        if (monkey && monkey->accessibility) {
            std::string why;
            bridge_ = a11y::AccessibilityBridge::Start(*desktop_, "kestrane-drive", &why);
            if (!bridge_) err_ << "kestrane-drive: no accessibility: " << why << '\n';
        }
        // The monkey meets the dialogs itself.
        if (monkey_) answer_ = false;
    }

    // The signal that ended the run; 0 when none did.
    int Signal() const { return signals_->Caught(); }

    // The idle callback is cleared first, so teardown never runs another line.
    ~Drive() {
        headless_->SetIdleScript({});
        // The window closed by the end of the script is no event of the run.
        if (journal_) journal_->SetSink({});
        // The program goes first, ahead of the target finder and monkey. Those are declared after
        // it and would otherwise be destroyed before it.
        program_.reset();
        bridge_.reset();
    }

    // Runs until the script ends. The program ends when its window closes; the lines go on, and
    // a restart line starts it again.
    int Run() {
        // A refused start returns 0 when another copy was told to show itself, and 1 when the
        // window design failed to load.
        if (!Start()) return status_;
        for (;;) {
            // The desktop's loop returns when the program ends. The lines may still restart it,
            // and the outer loop then runs the new window.
            desktop_->Run();
            // A signal ends the run as it ends the program: nothing more is read or checked.
            if (signals_->Caught() != 0) return status_;
            // While no window is open, Idle is called directly, so lines such as restart, wait or
            // windows still run.
            while (!done_ && !MainForm() && Idle()) {}
            if (done_ || !MainForm()) break;
        }
        // In a monkey run the final settings check runs only when nothing has failed so far.
        if (monkey_ && status_ == 0) {
            // The last close, or the end of the events, is checked as every restart is.
            const ui::Desktop::DispatchScope scope(*desktop_);
            if (const Status checked = CheckSettings(store_); !checked) Report(checked.message(), "");
        }
        return status_;
    }

private:
    // Start also serves as the restart path, so the journal sink is set afresh for each new
    // program.
    bool Start() {
        program_ = std::make_unique<app::Program>(*desktop_, store_, copy_, JournalDecoration(journal_));
        if (!program_->Start()) {
            // The running copy has been told, or the window could not load and has said why;
            // either way this one ends having touched nothing.
            if (!program_->main().DesignError().empty()) status_ = 1;
            done_ = true;
            return false;
        }
        if (!monkey_) {
            // In a script run every journal line is printed. In a traced monkey run each is
            // prefixed "# ", so the trace replays as a script with those lines as comments.
            journal_->SetSink([this](const std::string& line) { out_ << line << '\n'; });
        } else if (monkey_->run().trace) {
            journal_->SetSink([this](const std::string& line) { out_ << "# " << line << '\n'; });
        }
        return true;
    }

    // The loop has nothing to do: answer a message, go on waiting, or run the next line.
    bool Idle() {
        // Reached again after done_ is set, so it keeps returning false.
        if (done_) return false;
        if (wait_until_ > desktop_->Now()) {
            const std::int64_t left = wait_until_ - desktop_->Now();
            const std::int64_t offered = headless_->OfferedWait();
            // The clock advances by the backend's offered wait when that is shorter, and never by
            // less than 1 ms, so timers fire in order. For example, with 500 ms left and 120
            // offered, it steps 120 and then 380; a negative offer steps the whole 500.
            headless_->AdvanceClock(offered >= 0 && offered < left ? std::max<std::int64_t>(offered, 1) : left);
            return true;
        }
        // Pending messages are answered before the next line, one per idle call.
        if (answer_ && AnswerMessage()) {
            // Messages that keep coming with no line between: nothing the script does can end them.
            if (++answers_in_row_ <= kAnswerLimit) return true;
            Report("a hang: " + std::to_string(kAnswerLimit) + " messages answered, one after another", "");
            EndHung(2);
        }
        // Reached when no message was answered, so the run of answers starts again from zero.
        answers_in_row_ = 0;
        std::string text;
        if (monkey_) {
            std::optional<std::string> next;
            // The monkey is told whether the main window is open. A failed status ends the process
            // at once with 3.
            if (const Status going = monkey_->Next(MainForm() != nullptr, next); !going) {
                Report(going.message(), "");
                EndHung(3);
            }
            // No next event means the monkey's events are used up, and the run ends normally.
            if (!next) {
                done_ = true;
                return false;
            }
            text = std::move(*next);
            // Echoing each event under trace makes the output itself a replayable script.
            if (monkey_->run().trace) out_ << text << '\n';
        } else if (!std::getline(in_, text)) {
            // A signal cut the wait for the next line short: the loop takes it and ends.
            if (ui::EndSignals::Pending()) {
                // The stream's fail state is cleared, and true keeps the loop going so Run can see
                // the caught signal and return.
                in_.clear();
                return true;
            }
            done_ = true;
            return false;
        }
        // Blank and comment lines are counted too, so a reported number matches the script's own
        // line.
        ++line_number_;
        // Drops the CR left by CRLF scripts.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // A line runs the program's code outside any message: what it closes is freed after it.
        const ui::Desktop::DispatchScope scope(*desktop_);
        // A failed line ends the script; Report has already set the status to 2.
        if (const Status ran = Line(text); !ran) {
            Report(ran.message(), text);
            done_ = true;
            return false;
        }
        return true;
    }

    // Ends the process at once: the program's loops cannot unwind while what hangs goes on
    // without anyone to answer it.
    [[noreturn]] void EndHung(int status) {
        // _Exit runs no destructors and flushes nothing, so every stream, C stdio included, is
        // flushed by hand first.
        out_.flush();
        err_.flush();
        std::fflush(nullptr);
        std::_Exit(status);
    }

    // Names a failure on the error stream: by its line, or in a monkey run by the seed and the event.
    void Report(const std::string& why, const std::string& line) {
        // Output is flushed before the error, so where both streams reach one terminal the error
        // follows the output it belongs to.
        out_.flush();
        if (monkey_) {
            err_ << "kestrane-drive: monkey seed " << monkey_->run().seed << ", event " << monkey_->events_run()
                 << " of " << monkey_->run().events << ": " << why;
        } else {
            err_ << "kestrane-drive: line " << line_number_ << ": " << why;
        }
        if (!line.empty()) err_ << ": " << line;
        err_ << '\n';
        // Every reported failure, refused values included, leaves the final status at 2.
        status_ = 2;
    }

    // Null when no program exists or its main window is not loaded, which is how every check here
    // tells that the window is closed.
    forms::Form* MainForm() const { return program_ && program_->main().Loaded() ? program_->main().form() : nullptr; }

    // The message dialog on top, answered by its first button (once: handles are never reused).
    bool AnswerMessage() {
        // Only the program's message dialog is answered, and only while it is both visible and the
        // active window.
        forms::Form* dialog = targets_->FormNamed("ForMsgx");
        if (!dialog || !ui::ByHandle(*desktop_).IsVisible(dialog->hwnd()) ||
            desktop_->GetActiveWindow() != dialog->hwnd())
            return false;
        // Each dialog handle is answered once. A dialog still showing after its answer is left
        // alone, and Idle moves on to the next line.
        if (!answered_.insert(dialog->hwnd()).second) return false;
        const auto* text = dialog->FindAs<forms::Label>("lbText");
        out_ << "message " << dialog->Caption() << '|' << OneLine(text ? text->Caption() : std::string()) << '\n';
        // Focusing the first button and then pressing space chooses it the way the keyboard would;
        // the printed line reads "message CAPTION|TEXT".
        if (auto* first = dialog->Find("cmdButton", 0)) first->SetFocus();
        headless_->KeyDown(ui::VK_SPACE);
        headless_->KeyUp(ui::VK_SPACE);
        return true;
    }

    // ---- the lines --------------------------------------------------------------------------

    Status Line(std::string_view text) {
        // Commands that take the whole line are matched on the trimmed text, and the rest on their
        // first word.
        const std::string_view t = Trim(text);
        if (t.empty() || t.front() == '#') return Status::success();
        const std::vector<std::string> w = Words(t);
        const std::string& verb = w.front();
        if (t == "print") {
            if (!MainForm()) return Status::failure("the main window is closed");
            Print();
            return Status::success();
        }
        if (t == "windows") return Windows();
        if (t == "restart") return Restart();
        if (verb == "click" || verb == "rclick" || verb == "dclick") return Click(verb, w);
        if (verb == "move") return Move(w);
        if (verb == "drag") return Drag(w);
        // A command with the wrong number of words matches nothing here and falls through to
        // kestrane-calc's reader, which refuses it there.
        if (verb == "key" && w.size() == 2) return Key(w[1]);
        if (verb == "wheel" && w.size() >= 3) return Wheel(w);
        if (verb == "taskbar" && w.size() == 2) return Taskbar(w[1]);
        if (t == "check") return CheckSettings(store_);
        if (verb == "wait" && w.size() == 2) return Wait(w[1]);
        if (verb == "get" && w.size() == 2) return Get(w[1]);
        if (verb == "answer" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
            answer_ = w[1] == "on";
            return Status::success();
        }
        if (verb == "showmessage") return Show(t.substr(verb.size()));
        if (verb == "shot" && w.size() == 2) return Shot(w[1]);
        if (verb == "choose") {
            // The trimmed rest of the line, which may be empty, goes to
            // services::answer_file_chooser.
            services::answer_file_chooser(std::string(Trim(t.substr(verb.size()))));
            return Status::success();
        }
        // Everything else is read as kestrane-calc reads it.
        std::string why;
        // The untrimmed text is passed on, so both tools read an identical line.
        const std::optional<calc::ScriptLine> l = calc::read_script_line(text, &why);
        if (!l) return Status::failure(why);
        return CalcLine(*l, text);
    }

    // Refused values come back as success after a report. Other failures come back as a failed
    // Status, which ends the script.
    Status CalcLine(const calc::ScriptLine& l, std::string_view text) {
        using Kind = calc::ScriptLine::Kind;
        // A refused value is named, and the script goes on.
        const auto refuse = [&](const std::string& why) {
            Report(why, std::string(text));
            return Status::success();
        };
        // Checked before the window, so a refused value is named even when the window is closed.
        if (l.kind == Kind::Refused) return refuse(l.text);
        if (!MainForm()) return Status::failure("the main window is closed");
        app::ForMain& m = program_->main();
        switch (l.kind) {
            case Kind::Nothing:
            // Refused never reaches here; listing it keeps every kind inside the switch.
            case Kind::Refused: return Status::success();
            case Kind::TaxTable: m.ChooseTaxTable(l.table); return Status::success();
            case Kind::Special: m.SetSpecialText(l.text); return Status::success();
            case Kind::Bonus:
            // These lines change only plan_, which is kept across restarts.
            case Kind::Plan: calc::ApplyPlanLine(l, plan_); return Status::success();
            case Kind::Year: {
                std::string why;
                // The plan is built on the engine's last computed month. With none, the reason is
                // reported and the script goes on.
                const auto lines = calc::YearLines(m.engine().last_input(), plan_, &why);
                if (!lines) return refuse(why);
                out_ << *lines;
                return Status::success();
            }
            case Kind::Compute:
                m.Compute();
                // When the compute closes the main window, reading ends with status unchanged and
                // no fields are printed.
                if (!MainForm()) {
                    done_ = true;
                    return Status::success();
                }
                Print();
                return Status::success();
            case Kind::Leave:
                // Leaving is the Tab key.
                if (Status focused = FocusField(l.field); !focused) return focused;
                headless_->KeyPress(ui::VK_TAB);
                return Status::success();
            case Kind::Type:
                if (Status focused = FocusField(l.field); !focused) return focused;
                for (const int key : l.keys) {
                    // The kBackspace code becomes the Backspace key; any other code is typed as
                    // the UTF-8 text of that code point.
                    if (key == calc::kBackspace) {
                        headless_->KeyPress(ui::VK_BACK);
                    } else {
                        headless_->Type(gfx::encode_utf8(static_cast<char32_t>(key)));
                    }
                }
                return Status::success();
            // Writes the view's text directly, with no key events and no leave handling.
            case Kind::SetField: m.view().set_text(l.field, l.text); return Status::success();
            case Kind::SetFlag:
                // WarnSet and WarnOld are model flags. Any other name is looked up as a checkbox
                // on the main form, and a name that finds none changes nothing.
                if (l.text == "WarnSet") {
                    m.engine().model().WarnSet = l.on;
                } else if (l.text == "WarnOld") {
                    m.engine().model().WarnOld = l.on;
                } else if (auto* box = m.form()->FindAs<fields::XpCheckbox>(l.text)) {
                    box->SetValue(l.on ? 1 : 0);
                }
                return Status::success();
        }
        return Status::success();
    }

    // Prints every field of calc::all_fields as NAME=text, closed by "end". The same block follows
    // each compute.
    void Print() {
        for (const ControlId field : calc::all_fields())
            out_ << calc::control_name(field) << '=' << program_->main().view().text(field) << '\n';
        out_ << "end\n";
    }

    // The field takes the focus as a click gives it, the caret after its text.
    Status FocusField(ControlId field) {
        // The field must exist, be shown on screen and accept input. Otherwise the line fails and
        // the script ends.
        forms::Control* c = program_->main().ControlFor(field);
        if (!c || !ui::ByHandle(*desktop_).IsShownOnScreen(c->hwnd()) ||
            !ui::ByHandle(*desktop_).IsEnabledForInput(c->hwnd()))
            return Status::failure("the field cannot take the focus");
        // A field that already holds the focus, or one of whose parts holds it, is not focused
        // again.
        if (!c->ContainsFocus()) c->SetFocus();
        // End puts the caret after the text, so Type appends to what is already there.
        headless_->KeyPress(ui::VK_END);
        return Status::success();
    }

    Status Click(const std::string& verb, const std::vector<std::string>& w) {
        gfx::Point p;
        if (Status aimed = targets_->Target(w, 0, p); !aimed) return aimed;
        // rclick uses the right button; click and dclick use the left, and a double click is two
        // clicks at one point.
        const ui::MouseButtons button = verb == "rclick" ? ui::kRightButton : ui::kLeftButton;
        headless_->MouseMoveTo(p);
        headless_->Click(p, button);
        if (verb == "dclick") headless_->Click(p, button);
        return Status::success();
    }

    Status Move(const std::vector<std::string>& w) {
        gfx::Point p;
        if (Status aimed = targets_->Target(w, 0, p); !aimed) return aimed;
        headless_->MouseMoveTo(p);
        return Status::success();
    }

    // Press at one screen point, move half way and on to the other, release there.
    Status Drag(const std::vector<std::string>& w) {
        // All four numbers are read only when the line has exactly five words; any other count
        // leaves them empty and fails.
        std::optional<int> n[4];
        for (std::size_t i = 0; i < 4; ++i)
            if (w.size() == 5) n[i] = Whole(w[i + 1]);
        if (!n[0] || !n[1] || !n[2] || !n[3]) return Status::failure("expected drag X1 Y1 X2 Y2");
        const gfx::Point from{*n[0], *n[1]}, to{*n[2], *n[3]};
        headless_->MouseMoveTo(from);
        headless_->MouseDown(ui::kLeftButton);
        // Moves to the midpoint with integer halves, so from 10,20 to 31,60 it passes through
        // 20,40.
        headless_->MouseMoveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
        headless_->MouseMoveTo(to);
        headless_->MouseUp(ui::kLeftButton);
        return Status::success();
    }

    Status Key(const std::string& name) {
        const auto k = ParseKey(name);
        if (!k) return Status::failure("no key named " + name);
        // Down, then the typed text if any, then up, with the same modifiers on both edges.
        headless_->KeyDown(k->key, k->shift);
        if (!k->text.empty()) headless_->Type(k->text);
        headless_->KeyUp(k->key, k->shift);
        return Status::success();
    }

    Status Wheel(const std::vector<std::string>& w) {
        const std::string& way = w.back();
        if (way != "up" && way != "down") return Status::failure("expected up or down");
        gfx::Point p;
        // The words from index 1 name the target, and the last word is the direction.
        if (Status aimed = targets_->Target(w, 1, p); !aimed) return aimed;
        headless_->MouseMoveTo(p);
        // One notch is 120 units, positive for up.
        headless_->Wheel(way == "up" ? 120 : -120);
        return Status::success();
    }

    // The window's button on the desktop's taskbar: the desktop restores the window and gives it its focus.
    Status Taskbar(const std::string& name) {
        // The name is looked up among all windows, not only the main one.
        forms::Form* f = targets_->FormNamed(name);
        if (!f) return Status::failure("no window named " + name);
        const ui::NativeId id = desktop_->GetNativeId(f->hwnd());
        headless_->RestoreByDesktop(id);
        headless_->FocusByDesktop(id);
        return Status::success();
    }

    Status Wait(const std::string& ms) {
        const std::optional<double> v = calc::read_strict(ms);
        // Accepts only non-negative whole numbers, so "1.5" and "-1" are refused.
        if (!v || *v < 0 || *v != static_cast<double>(static_cast<std::int64_t>(*v)))
            return Status::failure("expected a whole number of milliseconds");
        // The deadline is absolute on the desktop clock, and Idle works its way toward it.
        wait_until_ = desktop_->Now() + static_cast<std::int64_t>(*v);
        return Status::success();
    }

    Status Get(const std::string& path) {
        if (path == "focus") {
            out_ << "focus=" << FocusName() << '\n';
            return Status::success();
        }
        // Splits at the last dot, so "ForMain.txtA.Text" gives the owner "ForMain.txtA" and the
        // property "Text".
        const std::size_t dot = path.rfind('.');
        if (dot == std::string::npos) return Status::failure("expected [Form.]Control.Property");
        const std::string owner = path.substr(0, dot), property = path.substr(dot + 1);
        // A window's own properties: "ForMain.Caption".
        if (owner.find('.') == std::string::npos) {
            // A bare name is read as a window only when it is not also a control of the main
            // window; such a control takes precedence.
            if (forms::Form* f = targets_->FormNamed(owner); f && !(MainForm() && MainForm()->Find(owner))) {
                if (property == "Caption") return Print(path, f->Caption());
                if (property == "Visible")
                    return Print(path, ui::ByHandle(*desktop_).IsVisible(f->hwnd()) ? "True" : "False");
                const gfx::Rect r = ui::ByHandle(*desktop_).GetWindowRect(f->hwnd());
                // Pixel geometry is multiplied by 15, so a window at x 100 prints Left=1500.
                if (property == "Left") return Print(path, Number(r.x * 15.0));
                if (property == "Top") return Print(path, Number(r.y * 15.0));
                if (property == "Width") return Print(path, Number(r.width * 15.0));
                if (property == "Height") return Print(path, Number(r.height * 15.0));
                return Status::failure("no property " + property);
            }
        }
        forms::Control* c = nullptr;
        if (Status found = targets_->FindControl(owner, c); !found) return found;
        if (property == "Enabled") return Print(path, c->Enabled() ? "True" : "False");
        if (property == "Visible") return Print(path, c->Visible() ? "True" : "False");
        if (property == "Left") return Print(path, Number(c->Left()));
        if (property == "Top") return Print(path, Number(c->Top()));
        if (property == "Width") return Print(path, Number(c->Width()));
        if (property == "Height") return Print(path, Number(c->Height()));
        // Text is known only for XpText and TextBox. Other kinds fall through to the closing
        // failure.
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
        return Status::failure(std::string(c->Kind()) + " has no property " + property);
    }

    // Writes PATH=value on a single line.
    Status Print(const std::string& path, const std::string& value) {
        out_ << path << '=' << OneLine(value) << '\n';
        return Status::success();
    }

    // The control holding the focus, with its window's name unless it is the main window.
    std::string FocusName() const {
        // An empty name means nothing holds the focus.
        const ui::Hwnd focus = desktop_->GetFocus();
        if (!focus) return "";
        // Walks up from the focused handle to the first control its own form finds by name and
        // index. Controls of the main window are bare; others are named "Form.Control".
        for (ui::Hwnd h = focus; h; h = desktop_->GetParent(h)) {
            auto* c = dynamic_cast<forms::Control*>(desktop_->WindowObject(h));
            // The parts of a widget (a field's edit box) have no form of their own to name.
            if (!c || !c->GetForm() || c->GetForm()->Find(c->Name(), c->Index()) != c) continue;
            const std::string name = c->DisplayName();
            return c->GetForm() == MainForm() ? name : c->GetForm()->Name() + "." + name;
        }
        // When no named control is found, the focused top-level form's name is used instead, or
        // empty when that is not a form.
        auto* f = dynamic_cast<forms::Form*>(desktop_->WindowObject(ui::ByHandle(*desktop_).GetTopLevel(focus)));
        return f ? f->Name() : "";
    }

    Status Windows() {
        std::vector<ui::Hwnd> tops = desktop_->GetTopLevelWindows();
        // The active window is listed first, then the rest in reverse of GetTopLevelWindows'
        // order. Hidden and non-form windows are skipped, and the rectangle is printed in pixels.
        const ui::Hwnd active = desktop_->GetActiveWindow();
        std::vector<ui::Hwnd> order;
        if (active) order.push_back(active);
        for (auto it = tops.rbegin(); it != tops.rend(); ++it)
            if (*it != active) order.push_back(*it);
        for (ui::Hwnd h : order) {
            auto* f = dynamic_cast<forms::Form*>(desktop_->WindowObject(h));
            if (!f || !ui::ByHandle(*desktop_).IsVisible(h)) continue;
            const gfx::Rect r = ui::ByHandle(*desktop_).GetWindowRect(h);
            out_ << "window " << f->Name() << " \"" << f->Caption() << "\" " << r.x << ' ' << r.y << ' ' << r.width
                 << ' ' << r.height << '\n';
        }
        return Status::success();
    }

    Status Show(std::string_view rest) {
        rest = Trim(rest);
        const std::size_t blank = rest.find(' ');
        const std::size_t bar = rest.find('|');
        // A blank must come before the first bar. For example, "4 Title|some text" gives flags 4,
        // title "Title", and message "some text", taken untrimmed after the bar.
        if (blank == std::string_view::npos || bar == std::string_view::npos || bar < blank)
            return Status::failure("expected showmessage FLAGS TITLE|TEXT");
        const std::optional<double> flags = calc::read_strict(rest.substr(0, blank));
        if (!flags) return Status::failure("the flags are not a number");
        const std::string title{Trim(rest.substr(blank + 1, bar - blank - 1))};
        const std::string message{rest.substr(bar + 1)};
        forms::Form* main = MainForm();
        // The dialog is owned by the main window when it is open and by no window otherwise; its
        // result is printed as "result N".
        const std::int32_t r =
            dialog::ShowMessage(message, static_cast<std::int32_t>(*flags), title, main ? main->hwnd() : 0);
        out_ << "result " << r << '\n';
        return Status::success();
    }

    Status Shot(const std::string& file) {
        // Pictures the active window, or the main window when none is active.
        ui::Hwnd top = desktop_->GetActiveWindow();
        if (!top) top = MainForm() ? MainForm()->hwnd() : 0;
        if (!top) return Status::failure("no window is shown");
        std::string error;
        if (!gfx::write_png(desktop_->ComposedPicture(top), file, &error)) return Status::failure(error);
        return Status::success();
    }

    Status Restart() {
        // Restart needs a program; a closed window with a program still held can restart.
        if (!program_) return Status::failure("the program is not running");
        // The program's code is still under way beneath a modal window: it cannot go yet.
        for (const ui::Hwnd h : desktop_->GetTopLevelWindows())
            if (ui::ByHandle(*desktop_).IsVisible(h) && desktop_->IsModal(h))
                return Status::failure("a window is open over the main window");
        program_->main().Exit();
        program_.reset();
        // What was queued for a window that has gone is not for the new one.
        for (ui::BackendEvent stale; headless_->PollEvent(stale);) {}
        if (!Start()) return Status::failure("the program did not start again");
        return Status::success();
    }

    // Stream references, so the caller's streams must outlive the Drive.
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    // Messages answered with no line run between them; past kAnswerLimit the run ends as hung.
    int answers_in_row_ = 0;
    services::SettingsStore store_;
    services::SingleCopy copy_;
    // Not owned: the backend is owned by desktop_.
    ui::HeadlessBackend* headless_ = nullptr;
    std::unique_ptr<ui::Desktop> desktop_;
    std::unique_ptr<ui::EndSignals> signals_;
    std::unique_ptr<app::Program> program_;
    JournalView* journal_ = nullptr;  // owned by the main window, which it wraps
    std::unique_ptr<a11y::AccessibilityBridge> bridge_;
    std::unique_ptr<TargetFinder> targets_;
    std::unique_ptr<Monkey> monkey_;  // none when a script is read
    // Handles already answered. Since handles are never reused, the set is never cleared, not even
    // on restart.
    std::set<ui::Hwnd> answered_;
    // An absolute time on the desktop clock in milliseconds; the run is waiting while it lies
    // ahead of Now.
    std::int64_t wait_until_ = 0;
    calc::PlanChoices plan_;  // the year lines' plan
    int line_number_ = 0;
    // 0 while nothing has gone wrong, 1 after a design error at start, 2 after any reported
    // failure.
    int status_ = 0;
    // On by default for scripts and off for the monkey; the "answer on" and "answer off" lines
    // switch it.
    bool answer_ = true;
    bool done_ = false;
};

}  // namespace

int RunDrive(const std::string& settings_folder, std::istream& in, std::ostream& out, std::ostream& err) {
    std::error_code made;
    // An existing folder is no error; only a failure to create it ends the run with 1.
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
        // The caught signal is handed to EndSignals::EndBy only after everything is flushed.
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
    // The LastWords and the Watchdog live for the whole run. The watchdog shares the progress
    // counter that the Monkey is given.
    const LastWords last_words(run.seed);
    std::atomic<std::int64_t> progress{0};
    const Watchdog watchdog(run.hang_seconds, progress);
    // The trace header starts with "answer off", so replaying the trace as a script leaves dialogs
    // to the events just as the monkey did.
    if (run.trace) out << "# kestrane-drive --monkey " << run.events << " --seed " << run.seed << "\nanswer off\n";
    // Empty, because the monkey supplies every line and the stream is never read.
    std::istringstream no_script;
    int status = 0;
    {
        Drive drive(settings_folder, no_script, out, err, &run, &progress);
        status = drive.Run();
    }
    return status;
}

}  // namespace kes::drive
