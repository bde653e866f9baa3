/*
 * Runs the window that plans the tax year month by month, using the main window's last computed
 * month as its base. ShowModal reads the plan choices from the settings store once (ReadStore),
 * loads the window, writes choices_ into the fields (ShowChoices), and then shows the window
 * modally. Each edit re-reads every field through ReadFields and ReadPlan, works the year out, and
 * redraws the grid, the bonus lines and the settlement lines (Refresh). The filling_ flag stops
 * that redraw while the code itself is setting fields. On close, what reads is kept, saved if it
 * changed, and the window is unloaded; CSV exports go through a file chooser.
 */
#include "app/for_plan.h"

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/for_deductions.h"
#include "app/for_main.h"
#include "app/for_year.h"
#include "app/statement_groups.h"
#include "calc/entry_rules.h"
#include "calc/number_text.h"
#include "calc/plan_months.h"
#include "calc/plan_settings.h"
#include "calc/statement.h"
#include "calc/year_plan.h"
#include "dialog/show_message.h"
#include "platform/forms/events.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/services/file_open_dialog.h"
#include "platform/services/settings_store.h"
#include "platform/ui/desktop.h"
#include "widgets/fields/xp_checkbox.h"
#include "widgets/fields/xp_text.h"
#include "widgets/frame/kzforms.h"
#include "widgets/frame/program_frame.h"

namespace kes::app {

namespace {

// Column order is wage, special, other, labour. kAmountNames, ShowChoices and ReadFields all
// follow this order, and kSpecialColumn is the index of TextSpecial within it.
constexpr std::string_view kAmountFields[] = {"TextWage", "TextSpecial", "TextOther", "TextLabour"};
constexpr const char* kAmountNames[] = {"工资", "专项附加扣除", "其他扣除", "劳务报酬"};
constexpr std::size_t kSpecialColumn = 1;

std::string Yuan(calc::Fen amount) { return calc::fen_text(amount); }

// What a field shows for an amount: as typed figures look, "" for one left to the pay tab.
std::string FieldText(const std::optional<calc::Fen>& amount) {
    // The amount is held in fen and shown in yuan, so 123450 fen becomes value_text(1234.5).
    // nullopt becomes an empty field, which means the pay tab decides that month.
    return amount ? calc::value_text(static_cast<double>(*amount) / 100) : std::string();
}

void SetField(fields::XpText& field, const std::string& text) {
    // Writes only a text that differs, so a field that already shows it is left untouched.
    if (field.Text() != text) field.SetText(text);
}

void SetCheck(fields::XpCheckbox& box, bool on) {
    if (box.Value() != (on ? 1 : 0)) box.SetValue(on);
}

// Only a value of exactly 1 counts as ticked.
bool Checked(const fields::XpCheckbox& box) { return box.Value() == 1; }

// The text of a field as an amount of at least 0; an empty text is nullopt in `amount` with true.
bool ReadAmount(const fields::XpText& field, std::optional<calc::Fen>& amount) {
    const std::string text = field.Text();
    // A blank or all-space field succeeds with no amount.
    if (text.find_first_not_of(' ') == std::string::npos) {
        amount.reset();
        return true;
    }
    const std::optional<double> v = calc::read_strict(text);
    // A negative figure fails, and so does a text read_strict rejects, such as "-5" or "12a". So
    // does any value to_fen cannot turn into fen; the return value then reports the failure.
    amount = v && *v >= 0 ? calc::to_fen(*v) : std::nullopt;
    return amount.has_value();
}

}  // namespace

// Built from for_plan.design.
std::string_view ForPlanDesignText();

// Unlike ForMainDesign, this design text is parsed again on every load of the window.
forms::FormDesign ForPlanDesign() { return frame::ReadProgramDesign(ForPlanDesignText()); }

ForPlan::ForPlan(ui::Desktop& desktop, ForMain& main, services::SettingsStore& store)
    : desktop_(desktop), main_(main), store_(store), factory_(ProgramFactory()) {}

ForPlan::~ForPlan() { Unload(); }

// The handlers are registered by control name before LoadWindow makes the controls. The parts are
// then found by name, and a failure at either step returns its status with the window left partly
// made.
services::Status ForPlan::Load(ui::Hwnd owner) {
    form_ = std::make_unique<forms::Form>(desktop_, ForPlanDesign(), owner);
    // Key filtering goes through the main window's view with the same numeric rule the pay tab
    // uses.
    const auto numeric = [this](forms::KeyPressArgs& a) {
        a.key_ascii = calc::KeyFilter(main_.view(), a.key_ascii, calc::kNumericKeys, true);
    };
    const auto changed = [this] {
        if (!filling_) Refresh();
    };
    for (const std::string_view name : kAmountFields) {
        // TextSpecial gets its own key handler below, which applies the numeric filter itself for
        // non-Enter keys.
        if (name != "TextSpecial")
            form_->On(name, forms::kKeyPress, [numeric](int, forms::KeyPressArgs& a) { numeric(a); });
        form_->On(name, forms::kChange, [changed](int) { changed(); });
        // r is the zero-based row, so row_month_ runs from 1 to 12. ComSpecial opens the helper
        // for that month.
        form_->On(name, forms::kGotFocus, [this](int r) { row_month_ = r + 1; });
    }
    // Enter in a month's 专项附加扣除 opens the helper for that month, once the key is done with.
    form_->On("TextSpecial", forms::kKeyPress, [this, numeric](int r, forms::KeyPressArgs& a) {
        if (a.key_ascii != '\r') return numeric(a);
        // Enter is swallowed here. The helper opens from a posted task only if the window still
        // exists by then.
        a.key_ascii = 0;
        desktop_.PostTask([this, r] {
            if (form_ && desktop_.IsWindow(form_->hwnd())) PickSpecial(r + 1);
        });
    });
    form_->On("CheckNew", forms::kGotFocus, [this](int r) { row_month_ = r + 1; });
    // These are single fields with no row index, so they take the handlers that have no int
    // parameter.
    for (const char* name : {"TextBonus", "TextBonusMonth", "TextIllness"}) {
        form_->On(name, forms::kKeyPress, numeric);
        form_->On(name, forms::kChange, changed);
    }
    // A check box raises Click before its value changes: the year is read once the click is done.
    const auto clicked = [this] {
        desktop_.PostTask([this] {
            if (form_ && desktop_.IsWindow(form_->hwnd()) && !filling_) Refresh();
        });
    };
    form_->On("CheckNew", forms::kClick, [clicked](int) { clicked(); });
    for (const char* name : {"CheckMerged", "CheckFirst", "CheckSmall"}) form_->On(name, forms::kClick, clicked);
    form_->On("ComFill", forms::kClick, [this] { FillFromThisMonth(); });
    form_->On("ComExport", forms::kClick, [this] { Export(); });
    form_->On("ComSlip", forms::kClick, [this] { ExportSlip(); });
    form_->On("ComSpecial", forms::kClick, [this] { PickSpecial(row_month_); });
    form_->On("ComClose", forms::kClick, [this] { form_->Hide(); });
    // What the window was given goes with its controls, however it is closed.
    form_->On("ForPlan", forms::kUnload, [this] { parts_ = {}; });
    if (services::Status loaded = forms::LoadWindow(*form_, factory_, "kestrane: the year plan's design"); !loaded)
        return loaded;
    forms::PictureBox* table = nullptr;
    forms::PartFinder find(*form_);
    // The count of names and the size of the amounts array must match, or this does not compile.
    static_assert(std::size(kAmountFields) == std::tuple_size_v<decltype(Parts::amounts)>);
    for (std::size_t c = 0; c < std::size(kAmountFields); ++c) find(parts_.amounts[c], kAmountFields[c]);
    find(parts_.new_employer, "CheckNew");
    find(parts_.bonus, "TextBonus");
    find(parts_.bonus_month, "TextBonusMonth");
    find(parts_.illness, "TextIllness");
    find(parts_.merged, "CheckMerged");
    find(parts_.first_income, "CheckFirst");
    find(parts_.last_year_small, "CheckSmall");
    find(parts_.note, "LabelNote");
    find(parts_.cells, "LabelCell");
    find(parts_.bonus_lines, "LabelBonus");
    find(parts_.settle, "LabelSettle");
    find(table, "PicTable");
    // Done fails, naming the missing control, when any find above did not match.
    if (services::Status found = find.Done("kestrane: the year plan's design"); !found) return found;
    // Each row's fields are read by month and column, as the grid shows them.
    for (std::size_t r = 0; r < calc::kPlanMonths; ++r) {
        // Row r = 2 yields names such as "3月工资".
        const std::string month = std::to_string(r + 1) + "月";
        for (std::size_t c = 0; c < std::size(kAmountFields); ++c)
            parts_.amounts[c][r]->SetAccessibleName(month + kAmountNames[c]);
        parts_.amounts[kSpecialColumn][r]->SetAccessibleDescription("按回车键逐项选择");
        parts_.new_employer[r]->SetAccessibleName(month + "换单位");
    }
    const std::pair<fields::XpText*, const char*> names[] = {
        {parts_.bonus, "全年一次性奖金"}, {parts_.bonus_month, "奖金发放月份"}, {parts_.illness, "大病医疗支出"}};
    for (const auto& [field, text] : names) field->SetAccessibleName(text);
    // The heads, the twelve months and the year: rows of eleven.
    table->SetAccessibleTable(11);
    frame::GiveProgramIcon(*form_);
    form_->SetEscapeCloses(true);
    return services::Status::success();
}

// Only keys present in the store are read; an absent key keeps its default. A stored text that
// does not read also leaves the default and adds its key to damaged_, joined with ", " as in "a,
// b". kept_ and choices_ both take the result, so Save writes nothing until something changes.
void ForPlan::ReadStore() {
    calc::PlanChoices plan;
    std::vector<std::string> bad;
    for (const calc::PlanSettingText& k : calc::PlanSettingTexts(plan)) {
        if (!store_.contains(calc::kPlanGroup, k.key)) continue;
        const std::string text = store_.read(calc::kPlanGroup, k.key, k.default_text);
        if (!calc::ReadPlanSetting(plan, k.key, text)) bad.push_back(k.key);
    }
    damaged_.clear();
    for (const std::string& key : bad) damaged_ += (damaged_.empty() ? "" : ", ") + key;
    kept_ = plan;
    choices_ = plan;
}

bool ForPlan::Save() {
    // Nothing written when the choices equal what was last read or saved.
    if (kept_ && choices_ == *kept_) return true;
    // Only what differs from an untouched plan, or is stored already, is written.
    std::vector<services::SettingEntry> writes;
    for (const calc::PlanSettingText& k : calc::PlanSettingTexts(choices_))
        if (k.text != k.default_text || store_.contains(calc::kPlanGroup, k.key))
            writes.push_back({calc::kPlanGroup, k.key, k.text});
    // All entries go in one write. On failure kept_ stays as it was, so the next Save tries again.
    if (const services::Status written = store_.write(writes); !written) {
        std::fprintf(stderr, "kestrane: the year plan was not saved: %s\n", written.message().c_str());
        return false;
    }
    kept_ = choices_;
    return true;
}

services::Status ForPlan::ShowModal(ui::Hwnd owner) {
    // The store is read only the first time; after that, choices_ carries the plan between
    // showings.
    if (!kept_) ReadStore();
    if (!form_ || !form_->hwnd())
        if (services::Status loaded = Load(owner); !loaded) return loaded;
    ShowChoices();
    Refresh();
    // Blocks until the window is hidden, or until it is closed, which unloads it.
    form_->ShowModal(0);
    // A window closed by its frame or Escape has its fields no more: the plan stays as it last read.
    std::string why;
    if (parts_.note)
        if (std::optional<calc::PlanChoices> read = ReadFields(why)) choices_ = *read;
    // Save runs however the window was closed, with choices_ as last read or picked.
    Save();
    Unload();
    return services::Status::success();
}

void ForPlan::Unload() { forms::ReleaseWindow(desktop_, form_); }

void ForPlan::ShowChoices() {
    // Every SetField and SetCheck below raises Change or Click, and filling_ keeps those from
    // refreshing once per field. Callers refresh once afterwards.
    filling_ = true;
    for (std::size_t r = 0; r < calc::kPlanMonths; ++r) {
        const calc::PlanEntry& e = choices_.months[r];
        const std::optional<calc::Fen> amounts[] = {e.wage, e.special, e.other, e.labour};
        for (std::size_t c = 0; c < std::size(amounts); ++c) SetField(*parts_.amounts[c][r], FieldText(amounts[c]));
        SetCheck(*parts_.new_employer[r], e.new_employer);
    }
    SetField(*parts_.bonus, FieldText(choices_.bonus));
    SetField(*parts_.bonus_month, std::to_string(choices_.bonus_month));
    SetField(*parts_.illness, FieldText(choices_.illness));
    SetCheck(*parts_.merged, choices_.bonus_way == calc::BonusWay::merged);
    SetCheck(*parts_.first_income, choices_.first_income);
    SetCheck(*parts_.last_year_small, choices_.last_year_small);
    filling_ = false;
}

std::optional<calc::PlanChoices> ForPlan::ReadFields(std::string& why) const {
    // Builds a fresh plan rather than editing choices_, so a failure leaves choices_ untouched.
    // The first bad field stops the read, and why names its month and column, as in "3月工资不是金额。".
    calc::PlanChoices plan;
    for (std::size_t r = 0; r < calc::kPlanMonths; ++r) {
        calc::PlanEntry& e = plan.months[r];
        std::optional<calc::Fen> labour;
        std::optional<calc::Fen>* amounts[] = {&e.wage, &e.special, &e.other, &labour};
        for (std::size_t c = 0; c < std::size(kAmountFields); ++c)
            if (!ReadAmount(*parts_.amounts[c][r], *amounts[c])) {
                why = std::to_string(r + 1) + "月" + kAmountNames[c] + "不是金额。";
                return std::nullopt;
            }
        // A blank labour field means 0, while a blank wage, special or other stays empty for the
        // pay tab.
        e.labour = labour.value_or(0);
        e.new_employer = Checked(*parts_.new_employer[r]);
        // The helper's parts stand while the field shows their total; a typed amount is the user's own.
        const std::optional<calc::SpecialParts>& parts = choices_.months[r].special_parts;
        // special_total is in yuan, so parts that total 3500 yuan match only a field reading
        // 350000 fen. Any other amount drops the parts.
        if (parts && e.special == calc::Fen{calc::special_total(*parts)} * 100) e.special_parts = parts;
    }
    if (!ReadAmount(*parts_.bonus, plan.bonus)) {
        why = "全年一次性奖金不是金额。";
        return std::nullopt;
    }
    const std::optional<double> m = calc::read_strict(parts_.bonus_month->Text());
    // Accepts only whole months from 1 to 12; "0", "13" and "3.5" are refused.
    if (!m || *m < 1 || *m > calc::kPlanMonths || *m != static_cast<int>(*m)) {
        why = "奖金发放月份应为1至12。";
        return std::nullopt;
    }
    plan.bonus_month = static_cast<int>(*m);
    std::optional<calc::Fen> illness;
    if (!ReadAmount(*parts_.illness, illness)) {
        why = "大病医疗支出不是金额。";
        return std::nullopt;
    }
    // A blank illness field counts as 0.
    plan.illness = illness.value_or(0);
    plan.bonus_way = Checked(*parts_.merged) ? calc::BonusWay::merged : calc::BonusWay::separate;
    plan.first_income = Checked(*parts_.first_income);
    plan.last_year_small = Checked(*parts_.last_year_small);
    return plan;
}

void ForPlan::FillFromThisMonth() {
    const std::optional<calc::MonthInput>& last = main_.engine().last_input();
    // Without a computed month, or without a window, the plan is left as it is and only redrawn.
    if (!form_ || !last) {
        Refresh();
        return;
    }
    // Starts from a default plan, so the bonus-month, illness and check-box choices reset as well.
    calc::PlanChoices plan;
    // An unreadable wage text gives a wage of 0 for all twelve months.
    const std::optional<double> wage = calc::read_strict(last->texts[calc::TextPerMes(0)]);
    for (calc::PlanEntry& e : plan.months) {
        e.wage = calc::to_fen(wage.value_or(0));
        e.special = calc::to_fen(last->special_deductions);
    }
    plan.bonus = calc::PlanBonus(*last, {});
    choices_ = plan;
    ShowChoices();
    Refresh();
}

void ForPlan::PickSpecial(int month) {
    // Month must be 1–12; a row never focused or a closed window does nothing.
    if (!form_ || month < 1 || month > calc::kPlanMonths) return;
    std::string why;
    // Reads the fields first so typed amounts are not lost; when they don't read, choices_ stays
    // as it was.
    if (std::optional<calc::PlanChoices> read = ReadFields(why)) choices_ = *read;
    calc::SpecialYear year;
    for (std::size_t m = 0; m < year.size(); ++m) year[m] = choices_.months[m].special_parts;
    // The helper starts on the stretch of months that now take what this month takes.
    const auto same = [&](int m) {
        const calc::PlanEntry& a = choices_.months[static_cast<std::size_t>(m - 1)];
        const calc::PlanEntry& b = choices_.months[static_cast<std::size_t>(month - 1)];
        return a.special == b.special && a.special_parts == b.special_parts;
    };
    SpecialPick start{year[static_cast<std::size_t>(month - 1)].value_or(calc::SpecialParts{}), month, month};
    while (start.to < calc::kPlanMonths && same(start.to + 1)) ++start.to;
    ForDeductions helper(desktop_, main_);
    const std::optional<SpecialPick> pick = helper.ShowModal(form_->hwnd(), start, year);
    // The helper ran modally, and the window may have gone meanwhile, so it is checked again
    // before any field is touched.
    if (!pick || !form_ || !desktop_.IsWindow(form_->hwnd())) return;
    const calc::Fen total = calc::Fen{calc::special_total(pick->parts)} * 100;
    filling_ = true;
    for (int m = pick->from; m <= pick->to; ++m) {
        calc::PlanEntry& e = choices_.months[static_cast<std::size_t>(m - 1)];
        e.special = total;
        // Each month in the chosen stretch gets the same total. A total of 0 stores no parts, so
        // that month reads as a plain zero amount.
        e.special_parts = total > 0 ? std::optional(pick->parts) : std::nullopt;
        SetField(*parts_.amounts[kSpecialColumn][static_cast<std::size_t>(m - 1)], FieldText(e.special));
    }
    filling_ = false;
    Refresh();
}

std::optional<calc::YearPlan> ForPlan::ReadPlan(std::string& why) {
    const std::optional<calc::PlanChoices> read = ReadFields(why);
    // A field that does not read keeps its text; the plan stays as it last read.
    if (!read) return std::nullopt;
    choices_ = *read;
    const std::optional<calc::MonthInput>& last = main_.engine().last_input();
    // The plan is built on the pay tab's last computed month; without one, why explains what to
    // do.
    if (!last) {
        why = "工资计算页还没有计算过。请选择2019税表,再在工资计算页按\"计  算\"。";
        return std::nullopt;
    }
    // Only the 2019 table is accepted; other tables are refused with their name in the message.
    if (last->tax_table != calc::TaxTableYear::y2019) {
        why = std::string("最近一次计算用的是") + calc::tax_table_name(last->tax_table) +
              "税表。逐月计划只按2019税表: 请选择2019税表后重新计算。";
        return std::nullopt;
    }
    std::string refusal;
    std::optional<calc::YearPlan> plan = calc::BuildYearPlan(*last, choices_, &refusal);
    // The month computation names the month in its own words; the number is what matters.
    if (!plan) why = "有月份的工资无法计算(低于最低工资或高于100000): " + refusal;
    return plan;
}

void ForPlan::Export() {
    if (!form_) return;
    std::string why;
    const std::optional<calc::YearPlan> plan = ReadPlan(why);
    if (!plan) {
        dialog::ShowMessage("没有可导出的计划: " + why, 0, "导出", form_->hwnd());
        return;
    }
    // The file holds the plan and its worked result, computed afresh here.
    SaveThroughChooser("导出逐月计划", "逐月计划.csv", calc::PlanCsv(*plan, calc::WorkOutPlan(*plan)));
}

void ForPlan::ExportSlip() {
    if (!form_) return;
    // The slip is built from the main window's current field texts, grouped as the main design's
    // statement groups say.
    const std::string csv = calc::format_statement_csv(StatementGroups(ForMainDesign()),
                                                       [this](calc::ControlId f) { return main_.view().text(f); });
    // Without a take-home figure the pay tab has no month to show.
    if (csv.empty()) {
        dialog::ShowMessage("没有可导出的工资单: 工资计算页还没有计算结果,请先按\"计  算\"。", 0, "导出",
                            form_->hwnd());
        return;
    }
    SaveThroughChooser("导出本月工资单", "工资单.csv", csv);
}

void ForPlan::SaveThroughChooser(const char* title, const char* suggested_name, const std::string& csv) {
    const services::ChosenFile chosen =
        services::show_file_save_dialog(title, "", suggested_name, "CSV 文件 (*.csv)|*.csv|所有文件|*.*");
    // shown false means no file chooser could be opened at all. An empty path after a shown
    // chooser is a cancel, and nothing is written.
    if (!chosen.shown) {
        dialog::ShowMessage("无法打开文件选择窗口,未导出。请安装 zenity 或桌面的文件选择门户。", 0, "导出",
                            form_->hwnd());
        return;
    }
    if (chosen.path.empty()) return;
    // Binary mode, so the CSV text is written byte for byte; an existing file is replaced.
    std::ofstream out(chosen.path, std::ios::binary | std::ios::trunc);
    out << csv;
    out.close();
    // Checked after close, so an error raised while flushing is reported as well.
    if (!out) dialog::ShowMessage("无法写入文件:\r\n" + chosen.path, 0, "导出", form_->hwnd());
}

void ForPlan::Refresh() {
    // Not before the window's controls are found.
    if (!form_ || !parts_.note) return;
    std::string why;
    // ReadPlan also stores the fields that read into choices_, so every edit updates the plan to
    // be saved.
    std::optional<calc::YearPlan> plan = ReadPlan(why);
    const std::optional<calc::MonthInput>& last = main_.engine().last_input();
    std::optional<calc::PlanResult> result;
    if (plan) result = calc::WorkOutPlan(*plan);
    std::string note = why;
    if (plan) {
        // last is set whenever plan is, since ReadPlan refuses without a computed month.
        note = "空白的格子按工资计算页最近一次计算的月份: 工资 " + last->texts[calc::TextPerMes(0)] +
               " 元, 专项附加扣除 " + Yuan(calc::to_fen(last->special_deductions).value_or(0)) + " 元/月。";
        if (!damaged_.empty()) note += "设置中无法读出的计划数值已略去: " + damaged_ + "。";
    }
    // The note is red when the plan fails or when stored settings were dropped.
    SetCaption(*parts_.note, note, plan && damaged_.empty() ? kBlack : kRed);
    // Rows 0–11 are the months and row kPlanMonths is the year's total, drawn in red. Cell
    // r*kColumns + c holds column c of row r; when there is no result, every cell is cleared.
    for (int r = 0; r <= calc::kPlanMonths; ++r) {
        std::string cells[kColumns];
        if (result && r < calc::kPlanMonths) {
            const calc::PlanMonth& pm = plan->months[static_cast<std::size_t>(r)];
            const calc::PlanMonthResult& m = result->months[static_cast<std::size_t>(r)];
            cells[0] = Yuan(pm.insurance);
            cells[1] = Yuan(m.cumulative_taxable);
            cells[2] = Yuan(m.cumulative_tax);
            // Withheld tax adds the monthly, bonus and labour withholding for that month.
            cells[3] = Yuan(m.withheld + m.bonus_withheld + m.labour_withheld);
            cells[4] = Yuan(m.take_home);
        } else if (result) {
            calc::Fen insurance = 0;
            for (const calc::PlanMonth& pm : plan->months) insurance += pm.insurance;
            cells[0] = Yuan(insurance);
            cells[1] = Yuan(result->settlement.taxable);
            cells[2] = Yuan(result->settlement.tax);
            cells[3] = Yuan(result->settlement.withheld);
            cells[4] = Yuan(result->total_take_home);
        }
        for (int c = 0; c < kColumns; ++c)
            SetCaption(*parts_.cells[static_cast<std::size_t>(r * kColumns + c)], cells[c],
                       r == calc::kPlanMonths ? kRed : kBlack);
    }
    // With no result, the bonus lines are cleared through an empty BonusLines.
    const BonusLines lines = result ? BonusComparison(result->bonus, plan->bonus) : BonusLines{};
    for (std::size_t i = 0; i < parts_.bonus_lines.size(); ++i)
        SetCaption(*parts_.bonus_lines[i], lines.text[i], lines.red[i] ? kRed : kBlack, lines.name[i]);
    std::string settle[6];
    if (result) {
        const calc::Settlement& s = result->settlement;
        settle[0] = Yuan(s.income);
        settle[1] = Yuan(s.taxable);
        settle[2] = Yuan(s.tax);
        settle[3] = Yuan(s.withheld);
        // due() is in fen: a negative value is a refund, and a positive one is tax still owed.
        settle[4] = Yuan(s.due());
        if (s.due() < 0)
            settle[5] = "可申请退税 " + Yuan(-s.due()) + " 元。";
        else if (s.due() == 0)
            settle[5] = "预扣的税款与全年应纳税额相同,不退不补。";
        else if (s.filing == calc::Filing::required)
            settle[5] = "应补税 " + Yuan(s.due()) + " 元,须办理年度汇算。";
        else if (s.due() <= 40000)
            settle[5] = "应补税 " + Yuan(s.due()) + " 元,不超过400元,无需办理年度汇算。";
        else
            settle[5] = "应补税 " + Yuan(s.due()) + " 元,全年综合所得收入不超过12万元,无需办理年度汇算。";
    }
    // The first four lines are black; the amount due and its message, indexes 4 and 5, are red.
    for (std::size_t i = 0; i < parts_.settle.size(); ++i)
        SetCaption(*parts_.settle[i], settle[i], i >= 4 ? kRed : kBlack);
}

}  // namespace kes::app
