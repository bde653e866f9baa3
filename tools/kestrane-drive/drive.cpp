#include "tools/kestrane-drive/drive.h"

#include <cctype>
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
#include "calc/fields.h"
#include "calc/number_text.h"
#include "dialog/show_message.h"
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
        const int n = std::stoi(std::string(name.substr(1)));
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

class Drive {
public:
    Drive(const std::string& folder, std::istream& in, std::ostream& out, std::ostream& err)
        : in_(in),
          out_(out),
          err_(err),
          store_(services::SettingsStore::at_path(folder + "/" + app::kSettingsApplication + "/settings.ini")),
          copy_("Kestrane", folder) {
        // No sound and no desktop message box: the beeps are printed instead.
        services::set_headless(true);
        auto backend = std::make_unique<ui::HeadlessBackend>(gfx::Size{1024, 768});
        headless_ = backend.get();
        desktop_ = std::make_unique<ui::Desktop>(std::move(backend));
        headless_->HoldClock(true);
        headless_->SetIdleScript([this] { return Idle(); });
    }

    ~Drive() {
        headless_->SetIdleScript({});
        // The window closed by the end of the script is no event of the run.
        if (program_) program_->main().SetJournal({});
        program_.reset();
    }

    // Runs until the script ends or the program does (a restart happens inside a line).
    int Run() {
        if (Start()) desktop_->Run();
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
        program_->main().SetJournal([this](const std::string& line) { out_ << line << '\n'; });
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
        if (answer_ && AnswerMessage()) return true;
        std::string text;
        if (!std::getline(in_, text)) {
            done_ = true;
            return false;
        }
        ++line_number_;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // A line runs the program's code outside any message: what it closes is freed after it.
        const ui::Desktop::DispatchScope scope(*desktop_);
        if (!Line(text)) {
            out_.flush();
            err_ << "kestrane-drive: line " << line_number_ << ": " << why_ << ": " << text << '\n';
            status_ = 2;
            done_ = true;
            return false;
        }
        return true;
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
        const auto ref = forms::ParseControlRef(control);
        forms::Control* c = form && ref ? form->Find(ref->name, ref->index) : nullptr;
        if (!c) why_ = "no control named " + std::string(path);
        return c;
    }

    gfx::Rect ScreenRect(ui::Hwnd h) const {
        const gfx::Point origin = desktop_->ClientToScreen(h, {0, 0});
        const gfx::Rect client = desktop_->GetClientRect(h);
        return {origin.x, origin.y, client.width, client.height};
    }

    // The control's centre (or a point inside it) on the screen, if it can be reached there.
    std::optional<gfx::Point> PointIn(forms::Control& c, const std::vector<std::string>& words, std::size_t first) {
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
        if (words.size() == first + 2) {
            p = {r.x + std::stoi(words[first]), r.y + std::stoi(words[first + 1])};
        } else if (words.size() != first) {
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
        if (verb == "key" && w.size() == 2) return Key(w[1]);
        if (verb == "wheel" && w.size() == 3) return Wheel(w[1], w[2]);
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
        return CalcLine(*l);
    }

    bool CalcLine(const calc::ScriptLine& l) {
        using Kind = calc::ScriptLine::Kind;
        if (!MainForm()) return Fail("the main window is closed");
        app::ForMain& m = program_->main();
        switch (l.kind) {
            case Kind::Nothing: return true;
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
        if (w.size() < 2) return Fail("expected " + verb + " NAME [X Y]");
        forms::Control* c = FindControl(w[1]);
        if (!c) return false;
        const auto p = PointIn(*c, w, 2);
        if (!p) return false;
        const ui::MouseButtons button = verb == "rclick" ? ui::kRightButton : ui::kLeftButton;
        headless_->MouseMoveTo(*p);
        headless_->Click(*p, button);
        if (verb == "dclick") headless_->Click(*p, button);
        return true;
    }

    bool Move(const std::vector<std::string>& w) {
        if (w.size() == 3 && !w[1].empty() && std::isdigit(static_cast<unsigned char>(w[1][0]))) {
            headless_->MouseMoveTo({std::stoi(w[1]), std::stoi(w[2])});
            return true;
        }
        if (w.size() < 2) return Fail("expected move NAME [X Y] or move X Y");
        forms::Control* c = FindControl(w[1]);
        if (!c) return false;
        const auto p = PointIn(*c, w, 2);
        if (!p) return false;
        headless_->MouseMoveTo(*p);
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

    bool Wheel(const std::string& name, const std::string& way) {
        if (way != "up" && way != "down") return Fail("expected up or down");
        forms::Control* c = FindControl(name);
        if (!c) return false;
        const auto p = PointIn(*c, {}, 0);
        if (!p) return false;
        headless_->MouseMoveTo(*p);
        headless_->Wheel(way == "up" ? 120 : -120);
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
        if (!Start()) return Fail("the program did not start again");
        return true;
    }

    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    services::SettingsStore store_;
    services::SingleCopy copy_;
    ui::HeadlessBackend* headless_ = nullptr;
    std::unique_ptr<ui::Desktop> desktop_;
    std::unique_ptr<app::Program> program_;
    std::set<ui::Hwnd> answered_;
    std::int64_t wait_until_ = 0;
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
    Drive drive(settings_folder, in, out, err);
    return drive.Run();
}

}  // namespace kes::drive
