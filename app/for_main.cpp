#include "app/for_main.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "app/field_names.h"
#include "app/for_help.h"
#include "app/for_plan.h"
#include "app/for_year.h"
#include "calc/entry_rules.h"
#include "calc/fields.h"
#include "calc/number_text.h"
#include "calc/rounding.h"
#include "dialog/show_message.h"
#include "platform/forms/events.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"
#include "platform/gfx/font.h"
#include "platform/services/application.h"
#include "platform/services/single_copy.h"
#include "platform/ui/desktop.h"
#include "platform/ui/end_signals.h"
#include "widgets/button/kzbutton.h"
#include "widgets/fields/field_kinds.h"
#include "widgets/fields/xp_checkbox.h"
#include "widgets/fields/xp_text.h"
#include "widgets/frame/error_log.h"
#include "widgets/frame/kzforms.h"
#include "widgets/tabstrip/uc_xtab.h"

namespace kes::app {

namespace {

using calc::ControlId;
using calc::Group;

constexpr forms::OleColor kButtonFace = 0x00404040;
constexpr forms::OleColor kChosenFace = 0x008C4600;

// The runtime's text-to-integer conversion: blanks around allowed, halves to even, 32 bits.
std::optional<std::int32_t> ToInteger(std::string_view text) {
    const std::optional<double> v = calc::read_strict(text);
    if (!v) return std::nullopt;
    const double r = calc::round_half_even(*v, 0);
    if (!std::isfinite(r) || r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

}  // namespace

forms::ControlFactory ProgramFactory() {
    forms::ControlFactory factory = forms::ControlFactory::WithBuiltins();
    button::RegisterKzButton(factory);
    frame::RegisterKzForms(factory);
    fields::RegisterFieldKinds(factory);
    tabstrip::RegisterUcXTab(factory);
    return factory;
}

ForMain::ForMain(ui::Desktop& desktop, services::SettingsStore& store, const ViewDecoration& decorate)
    : desktop_(desktop),
      store_(store),
      factory_(ProgramFactory()),
      table_(store, [this] { Unload(); }),
      decorated_(decorate ? decorate(table_) : nullptr),
      view_(decorated_ ? decorated_.get() : &table_),
      engine_(*view_) {}

ForMain::~ForMain() { Unload(); }

bool ForMain::Loaded() const { return form_ && form_->hwnd(); }

void ForMain::Unload() {
    if (help_) help_->Unload();
    if (year_) year_->Unload();
    // The window may go from inside one of its own buttons' events (the exit button).
    forms::ReleaseWindow(desktop_, form_);
    table_.Detach();
}

bool ForMain::Build() {
    if (form_) return true;
    // A design that failed once has said so; it fails the same way again.
    if (!design_error_.empty()) return false;
    form_ = std::make_unique<forms::Form>(desktop_, ForMainDesign());
    Bind();
    if (const services::Status loaded = forms::LoadWindow(*form_, factory_, "kestrane: the main window's design");
        !loaded) {
        design_error_ = loaded.message();
        desktop_.DeleteLater(std::move(form_));
        return false;
    }
    // With no font at all the window would show no text: say so and open none.
    for (const gfx::MissingFont& m : gfx::missing_fonts()) {
        if (!m.used.empty()) continue;
        design_error_ =
            "no font is installed, so the window would show no text (install fonts-arphic-uming and "
            "fonts-dejavu-core)";
        std::fprintf(stderr, "kestrane: %s\n", design_error_.c_str());
        desktop_.DeleteLater(std::move(form_));
        return false;
    }
    if (const services::Status found = FindParts(); !found) {
        design_error_ = found.message();
        desktop_.DeleteLater(std::move(form_));
        return false;
    }
    table_.Attach(*form_);
    NameFieldsByCaptions(*form_);
    DescribeMainWindow(*form_);
    return true;
}

bool ForMain::Load(services::SingleCopy* copy) {
    if (!Build()) return false;
    if (copy && copy->another_copy_running()) {
        // The launcher's token stands for the start itself: the running copy gets it before the
        // notice, whose dismissal would be a newer act of the user than the one it stands for.
        if (const std::string token = desktop_.TakeLaunchToken(); !token.empty())
            copy->activate_running_copy(1000, token);
        dialog::ShowMessage("软件已在运行...", 16, "提示", 0);
        // Nothing may find this copy while the running one is looked for.
        services::set_app_title("");
        form_->SetCaption("");
        // A copy ended by a signal while its notice was open leaves the running one where it is.
        if (ui::EndSignals::Received() == 0) copy->activate_running_copy(1000, desktop_.ActivationToken());
        Unload();
        return false;
    }
    // The settings are read only now: a copy that goes no further leaves them untouched.
    LoadSteps();
    return true;
}

services::Status ForMain::FindParts() {
    forms::PartFinder find(*form_);
    find(parts_.pages, "ucXTab1");
    find(parts_.policy_pages, "ucXTab2");
    find(parts_.check_ji, "CheckJi");
    find(parts_.tax_tables, "ComShuiBiao");
    find(parts_.tax_notes, "Text1");
    find(parts_.tax_caption, "Label12");
    find(parts_.today_note, "Label105");
    find(parts_.special, "TextZhuanXiang");
    find(parts_.special_items, "ComZhuanXiang");
    services::Status found = find.Done("kestrane: the main window's design");
    if (!found) parts_ = {};
    return found;
}

void ForMain::Bind() {
    forms::Form& f = *form_;
    // Every field's events go to the pay engine: an array's with the index, TextOld's alone.
    for (const Group g : calc::field_groups()) {
        const std::string_view name = calc::group_name(g);
        if (calc::is_array(g)) {
            f.On(name, forms::kChange, [this, g](int i) { engine_.change({g, i}); });
            f.On(name, forms::kKeyPress, [this, g](int i, forms::KeyPressArgs& k) {
                engine_.key_press({g, i}, k.key_ascii);
            });
            f.On(name, forms::kLostFocus, [this, g](int i) { engine_.lost_focus({g, i}); });
        } else {
            f.On(name, forms::kChange, [this, g] { engine_.change({g, 0}); });
            f.On(name, forms::kKeyPress, [this, g](forms::KeyPressArgs& k) { engine_.key_press({g, 0}, k.key_ascii); });
            f.On(name, forms::kLostFocus, [this, g] { engine_.lost_focus({g, 0}); });
        }
    }
    f.On("CheckOld", forms::kClick, [this] { engine_.check_old_click(); });

    // While the pointer is over reset or exit (or the old-wage option), leaving a wage field
    // warns of nothing, so those buttons are never held up by the warning.
    calc::PayModel& m = engine_.model();
    for (const char* b : {"ComReset", "ComExit"}) {
        f.On(b, button::kMouseLeave, [&m] { m.WarnOld = m.WarnSet = true; });
        f.On(b, forms::kMouseMove, [&m](forms::MouseArgs&) { m.WarnOld = m.WarnSet = false; });
    }
    f.On("CheckOld", fields::kMouseOut, [&m] { m.WarnOld = true; });
    f.On("CheckOld", forms::kMouseMove, [&m](forms::MouseArgs&) { m.WarnOld = false; });
    f.On("ucXTab1", tabstrip::kTabSwitch, [this](tabstrip::TabSwitchArgs&) { TabSwitched(); });

    f.On("ComComputer", forms::kClick, [this] { Compute(); });
    f.On("ComSave", forms::kClick, [this] { Save(); });
    f.On("ComDefult", forms::kClick, [this] { RestoreDefaults(); });
    f.On("ComReset", forms::kClick, [this] { Reset(); });
    f.On("ComCancel", forms::kClick, [this] { Cancel(); });
    f.On("ComExit", forms::kClick, [this] { Exit(); });
    f.On("ComHelp", forms::kClick, [this] { Help(); });
    f.On("ComAbout", forms::kClick, [this] { About(); });
    // The parts go with their controls, however the window is closed (its frame, Alt+F4, Unload).
    f.On("ForMain", forms::kUnload, [this] {
        view().Closing();
        parts_ = {};
    });

    f.On("ComShuiBiao", forms::kClick, [this](int k) {
        if (k >= 0 && k < kTaxTableChoices) ChooseTaxTable(TaxTableChoices()[k].table);
    });
    f.On("TextZhuanXiang", forms::kChange, [this] { SpecialChanged(); });
    f.On("TextZhuanXiang", forms::kKeyPress, [this](forms::KeyPressArgs& a) {
        a.key_ascii = calc::KeyFilter(view(), a.key_ascii, calc::kNumericKeys, true);
    });
    f.On("ComZhuanXiang", forms::kClick, [this](int k) { AddSpecialItem(k); });
    f.On("ComNianDu", forms::kClick, [this] { YearView(); });
}

void ForMain::LoadSteps() {
    forms::Form& f = *form_;
    f.SetCaption(kMainCaption);
    if (auto* kz = frame::GiveProgramIcon(f)) {
        kz->SetBorderStyle(0);
        kz->SetMaxButton(false);
        kz->SetStyle(5);
    }
    if (auto* t = parts_.pages) {
        t->SetActiveTab(0);
        t->SetTabCaption(0, " 工资计算 ");
        t->SetTabCaption(1, " 国家政策 ");
    }
    if (auto* t = parts_.policy_pages) {
        t->SetActiveTab(0);
        t->SetTabCaption(0, " 个人所得税说明 ");
        t->SetTabCaption(1, " 社会保险缴费比例 ");
        t->SetTabCaption(2, " 今日个税 ");
    }
    // The clearing pass; the indexes an array lacks are left out.
    for (int i = 0; i <= 9; ++i) {
        view().set_text(calc::TextPerMes(i), "0");
        for (const Group g : {Group::JiaBan, Group::PerJia, Group::ComJia, Group::Finall})
            if (i < calc::field_count(g)) view().set_text({g, i}, "");
    }
    for (const int i : {0, 4, 8}) view().set_text(calc::TextJiaBan(i), "0");
    // One read of the whole store, which sets a damaged file aside first so the user can be told
    // where it went; every start-up read below is answered from it.
    start_values_ = store_.read_all();
    store_trouble_ = start_values_->trouble;
    for (const calc::SettingKey& k : calc::start_up_keys())
        view().set_text(k.field, ReadSetting(k.section, k.key, k.default_text));
    // A stored text that is no number leaves the box as designed (ticked).
    if (const auto v = ToInteger(ReadSetting(calc::kPayRecordGroup, calc::kCheckJiKey, "1")))
        if (auto* c = parts_.check_ji) c->SetValue(*v);
    view().set_text(calc::TextOld, "0");
    // A store that never heard of today's tables is the 2008 table with no special deductions.
    engine_.model().tax_table = calc::parse_tax_table(ReadSetting(calc::kPolicyGroup, kTaxTableKey, "2008"))
                                    .value_or(calc::TaxTableYear::y2008);
    ShowTaxTable();
    SetSpecialText(ReadSetting(calc::kPolicyGroup, kSpecialKey, "0"));
    // Writing the policy fields above enabled it; nothing is unsaved yet.
    view().set_enabled(calc::ComSave, false);
    view().set_visible(calc::TextOld, false);
    view().set_visible(calc::Label37, false);
    start_values_.reset();
}

void ForMain::Show() {
    if (!Loaded()) return;
    form_->Show();
    if (auto* c = ControlFor(calc::TextPerMes(0))) c->SetFocus();
}

std::string ForMain::ReadSetting(std::string_view section, std::string_view key, std::string_view default_text) const {
    if (start_values_) return start_values_->read(section, key, default_text);
    return store_.read(section, key, default_text);
}

// ---- commands -----------------------------------------------------------------------------

void ForMain::Compute() {
    table_.BeginWrites();
    // The field just left has its LostFocus and Change waiting; they run before a field is read.
    desktop_.DoEvents();
    engine_.compute();
    table_.CommitWrites();
    ReportFailedWrites();
}

void ForMain::Save() {
    table_.BeginWrites();
    // The policy and rate keys, in the order the window loads them.
    for (const calc::SettingKey& k : calc::start_up_keys())
        if (k.field.group == Group::ZhenCe || k.field.group == Group::XiShus)
            view().write_setting(k.section, k.key, view().text(k.field));
    SaveTodaysTax();
    table_.CommitWrites();
    // A save that did not reach the store stays on offer.
    if (!table_.WriteFailed()) view().set_enabled(calc::ComSave, false);
    ReportFailedWrites();
}

void ForMain::RestoreDefaults() {
    // The built-in texts are the store's defaults, written in the order the window loads them.
    for (const calc::SettingKey& k : calc::start_up_keys())
        if (k.field.group == Group::ZhenCe || k.field.group == Group::XiShus) view().set_text(k.field, k.default_text);
    // The threshold went back to 2000 with the policy fields above.
    engine_.model().tax_table = calc::TaxTableYear::y2008;
    ShowTaxTable();
    SetSpecialText("0");
    view().set_enabled(calc::ComSave, true);
}

void ForMain::Reset() {
    for (int i = 0; i <= 11; ++i) {
        view().set_text(calc::TextPerMes(i), "0");
        for (const Group g : {Group::JiaBan, Group::PerJia, Group::ComJia, Group::Finall})
            if (i < calc::field_count(g)) view().set_text({g, i}, "");
    }
    view().set_text(calc::TextPerMes(10), "");
    view().set_text(calc::TextPerMes(11), "");
    for (const int i : {0, 4, 8}) view().set_text(calc::TextJiaBan(i), "0");
    for (const calc::SettingKey& k : calc::pay_record_keys())
        view().set_text(k.field, ReadSetting(k.section, k.key, k.default_text));
    view().set_text(calc::TextOld, "0");
    FocusPayStart();
}

void ForMain::Cancel() {
    if (auto* t = parts_.pages) t->SetActiveTab(0);
}

void ForMain::Exit() { Unload(); }

void ForMain::Help() {
    if (!help_) help_ = std::make_unique<ForHelp>(desktop_);
    help_->ShowModal(form_->hwnd());
}

void ForMain::ChooseTaxTable(calc::TaxTableYear table) {
    engine_.choose_tax_table(table);
    ShowTaxTable();
}

void ForMain::ShowTaxTable() {
    if (!form_) return;
    const calc::TaxTableYear table = engine_.model().tax_table;
    // The chosen table's face is blue: pressed alone it looks like the button under the pointer.
    for (int k = 0; k < kTaxTableChoices; ++k)
        if (auto* b = parts_.tax_tables[static_cast<std::size_t>(k)]) {
            const bool chosen = TaxTableChoices()[k].table == table;
            b->SetValue(chosen);
            const forms::OleColor face = chosen ? kChosenFace : kButtonFace;
            if (b->BackColor() != face) b->SetBackColor(face);
        }
    // Left alone when it already says so: the 2008 notes stay as the window was designed.
    if (auto* notes = parts_.tax_notes) {
        const std::string text = TaxNotes(table);
        if (notes->Text() != text) notes->SetText(text);
    }
    // Under today's law no month withholds the monthly table's tax of one month alone: the
    // pay tab says which figure it shows, and the policy tab why.
    const bool today = table == calc::TaxTableYear::y2019;
    if (auto* l = parts_.tax_caption) {
        const char* caption = today ? "月表个税" : "个人缴税";
        if (l->Caption() != caption) l->SetCaption(caption);
    }
    if (auto* l = parts_.today_note)
        if (l->Visible() != today) l->SetVisible(today);
}

void ForMain::SetSpecialText(std::string_view text) {
    if (auto* t = parts_.special) {
        t->SetText(text);
        // The same text raises no change; the engine still takes it.
        SpecialChanged();
    }
}

void ForMain::SpecialChanged() {
    auto* t = parts_.special;
    if (!t) return;
    // A text that does not read as an amount takes nothing off.
    const std::optional<double> v = calc::read_strict(t->Text());
    const std::optional<float> amount = v && *v >= 0 ? calc::narrow(*v) : std::nullopt;
    engine_.set_special_deductions(amount.value_or(0));
    view().set_enabled(calc::ComSave, true);
    if (t->Text() != special_written_) {
        special_written_.clear();
        if (special_added_ != calc::SpecialParts{}) {
            special_added_ = {};
            ShowSpecialLimits();
        }
    }
}

bool SpecialItemAllowed(int item, const calc::SpecialParts& added) {
    if (item < 0 || item >= kSpecialItems) return false;
    const SpecialItem& it = SpecialItems()[item];
    calc::SpecialParts month = added;
    calc::part_of(month, it.kind) += it.yuan;
    return calc::special_month_refusal(month).empty();
}

void ForMain::AddSpecialItem(int item) {
    if (item < 0 || item >= kSpecialItems) return;
    auto* t = parts_.special;
    if (!t) return;
    const SpecialItem& it = SpecialItems()[item];
    if (it.yuan == 0) {
        special_added_ = {};
    } else {
        if (t->Text() != special_written_) special_added_ = {};
        if (!SpecialItemAllowed(item, special_added_)) return;
        calc::part_of(special_added_, it.kind) += it.yuan;
    }
    const double now = calc::read_strict(t->Text()).value_or(0);
    special_written_ = it.yuan == 0 ? std::string("0") : calc::value_text(now + it.yuan);
    t->SetText(special_written_);
    ShowSpecialLimits();
}

void ForMain::ShowSpecialLimits() {
    for (int k = 0; k < kSpecialItems; ++k)
        if (auto* b = parts_.special_items[static_cast<std::size_t>(k)]) {
            const bool allowed = SpecialItems()[k].yuan == 0 || SpecialItemAllowed(k, special_added_);
            if (b->Enabled() != allowed) b->SetEnabled(allowed);
        }
}

void ForMain::SaveTodaysTax() {
    // Only a store that has them, or a choice away from 2008 and 0, gets the keys: a user who
    // never chose keeps the settings file as it was.
    const auto keep = [&](const char* key, const std::string& value, const char* default_text) {
        if (value != default_text || store_.contains(calc::kPolicyGroup, key))
            view().write_setting(calc::kPolicyGroup, key, value);
    };
    keep(kTaxTableKey, calc::tax_table_name(engine_.model().tax_table), "2008");
    auto* t = parts_.special;
    keep(kSpecialKey, t ? t->Text() : std::string("0"), "0");
}

void ForMain::YearView() {
    if (!year_) year_ = std::make_unique<ForYear>(desktop_, *this);
    year_->ShowModal(form_->hwnd());
}

void ForMain::PlanView(ui::Hwnd owner) {
    if (!plan_) plan_ = std::make_unique<ForPlan>(desktop_, *this, store_);
    plan_->ShowModal(owner);
}

void ForMain::About() {
    const std::string text = "软件: " + form_->Caption() + "\r\n用途: 2010年工资个税计算\r\n说明: 结果仅供参考";
    dialog::ShowMessage(text, 0, "关于软件", form_->hwnd());
}

void ForMain::TabSwitched() {
    auto* t = parts_.pages;
    if (!t) return;
    calc::PayModel& m = engine_.model();
    if (t->ActiveTab() == 0) {
        m.WarnOld = m.WarnSet = true;
        FocusPayStart();
    } else if (t->ActiveTab() == 1) {
        m.WarnOld = m.WarnSet = false;
    }
}

void ForMain::FocusPayStart() {
    view().focus(view().check_value(calc::CheckOld) == 1 ? calc::TextOld : calc::TextPerMes(0));
}

void ForMain::TellStoreTrouble() {
    using Kind = services::StoreTrouble::Kind;
    const services::StoreTrouble trouble = std::exchange(store_trouble_, {});
    if (trouble.kind == Kind::None || !Loaded()) return;
    // A menu launch throws stderr away: the dialog is the only place the user sees this.
    std::fprintf(stderr, "kestrane: settings: %s\n", trouble.reason.c_str());
    std::string text;
    // Only what was read is said to be kept.
    const char* kept = trouble.kept_values ? "能读出的设置已保留。" : "其中没有能读出的设置,本次使用默认设置。";
    switch (trouble.kind) {
        case Kind::SetAside: text = "设置文件已损坏,原文件已移至:\r\n" + trouble.path + "\r\n" + kept; break;
        case Kind::Damaged:
            text = "设置文件已损坏,暂时无法移开:\r\n" + trouble.path + "\r\n" +
                   (trouble.kept_values ? "本次使用其中能读出的设置。" : "本次使用默认设置。");
            break;
        case Kind::NotASettingsFile:
            text = "设置文件链接到的不是设置文件,未作改动:\r\n" + trouble.path + "\r\n本次使用默认设置,不会保存。";
            break;
        case Kind::Unreadable: text = "设置文件无法读取,本次使用默认设置:\r\n" + trouble.path; break;
        case Kind::NoStore: text = "没有可存放设置的私人文件夹,本次使用默认设置,不会保存。"; break;
        case Kind::None: return;
    }
    dialog::ShowMessage(text, 0, "错误提示", form_->hwnd());
}

void ForMain::TellMissingFonts() {
    const std::vector<gfx::MissingFont> missing = gfx::missing_fonts();
    if (missing.empty() || !Loaded()) return;
    std::string list;
    std::string families;
    for (const gfx::MissingFont& m : missing) {
        const std::string used = m.used.empty() ? "no font at all" : m.used + " is used instead";
        // The same log the frame keeps its failures in; 53 is the runtime's "file not found".
        frame::LogError(false, "53", "font " + m.family + " (for " + m.face + ") is not installed; " + used, "ForMain",
                        "Load");
        list += "\r\n" + m.family + " (" + m.face + ")";
        families += "\r\n" + m.family;
    }
    std::string text = "找不到界面所用的字体:" + list + "\r\n已改用本机其他字体,显示效果可能不同。";
    std::string title = "提示";
    // No face here has the Chinese: the notice says it in letters every face has, not in boxes.
    if (!dialog::MessageReadable(text + title)) {
        text = "Fonts not installed:" + families + "\r\nNo font here shows Chinese: install fonts-arphic-uming.";
        title = "Kestrane";
    }
    dialog::ShowMessage(text, 0, title, form_->hwnd());
}

void ForMain::ReportFailedWrites() {
    if (!table_.TakeWriteFailure()) return;
    std::string folder = store_.path();
    if (const auto slash = folder.rfind('/'); slash != std::string::npos) folder.resize(slash);
    dialog::ShowMessage("设置无法保存,请检查配置文件夹:\r\n" + folder, 0, "错误提示", form_ ? form_->hwnd() : 0);
}

}  // namespace kes::app
