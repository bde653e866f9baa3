/*
 * The year view: the pay tab's last computed month carried through twelve months of cumulative
 * withholding and a year row, with the bonus compared taxed alone and merged. ShowModal loads the
 * window when needed, puts the last month's bonus into the bonus field, then runs Refresh. Refresh
 * builds the plan, works it out, and works it out again merged when merging is cheaper, then fills
 * the note, the cells and, through ShowBonus and BonusComparison, the three bonus lines. `parts_`
 * is cleared when the window unloads, so Refresh does nothing until the controls are found again.
 */
#include "app/for_year.h"

#include <string>
#include <string_view>

#include "app/field_names.h"
#include "app/for_main.h"
#include "calc/entry_rules.h"
#include "calc/number_text.h"
#include "calc/plan_months.h"
#include "calc/policy.h"
#include "calc/year_plan.h"
#include "platform/forms/events.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/ui/desktop.h"
#include "widgets/fields/xp_text.h"
#include "widgets/frame/kzforms.h"
#include "widgets/frame/program_frame.h"

namespace kes::app {

namespace {

// Fen shown as yuan text through calc::fen_text.
std::string Yuan(calc::Fen amount) { return calc::fen_text(amount); }

}  // namespace

void SetCaption(forms::Label& label, const std::string& caption, forms::OleColor color,
                const std::string& accessible_name) {
    // Caption, colour and accessible name are set together, so a reused label keeps nothing from
    // its last state.
    label.SetCaption(caption);
    label.SetForeColor(color);
    label.SetAccessibleName(accessible_name);
}

// Built from for_year.design.
std::string_view ForYearDesignText();

forms::FormDesign ForYearDesign() { return frame::ReadProgramDesign(ForYearDesignText()); }

ForYear::ForYear(ui::Desktop& desktop, ForMain& main) : desktop_(desktop), main_(main), factory_(ProgramFactory()) {}

ForYear::~ForYear() { Unload(); }

services::Status ForYear::Load(ui::Hwnd owner) {
    form_ = std::make_unique<forms::Form>(desktop_, ForYearDesign(), owner);
    form_->On("TextJiangJin", forms::kKeyPress, [this](forms::KeyPressArgs& a) {
        a.key_ascii = calc::KeyFilter(main_.view(), a.key_ascii, calc::kNumericKeys, true);
    });
    form_->On("TextJiangJin", forms::kChange, [this] { Refresh(); });
    // The plan window opens modal over the year window, not over the main window.
    form_->On("ComPlan", forms::kClick, [this] { main_.PlanView(form_->hwnd()); });
    // What the window was given goes with its controls, however it is closed.
    form_->On("ForYear", forms::kUnload, [this] { parts_ = {}; });
    if (services::Status loaded = forms::LoadWindow(*form_, factory_, "kestrane: the year view's design"); !loaded)
        return loaded;
    forms::PictureBox* table = nullptr;
    forms::PartFinder find(*form_);
    find(table, "PicTable");
    find(parts_.bonus, "TextJiangJin");
    find(parts_.note, "LabelMonth");
    find(parts_.cells, "LabelCell");
    find(parts_.bonus_lines, "LabelBonus");
    // A control that is not found ends Load with Done's status, so the window is not shown.
    if (services::Status found = find.Done("kestrane: the year view's design"); !found) return found;
    NameFieldsByCaptions(*form_);
    // The table is described to listeners with the five columns.
    table->SetAccessibleTable(kColumns);
    frame::GiveProgramIcon(*form_);
    form_->SetEscapeCloses(true);
    return services::Status::success();
}

services::Status ForYear::ShowModal(ui::Hwnd owner) {
    if (!form_ || !form_->hwnd())
        if (services::Status loaded = Load(owner); !loaded) return loaded;
    // The pay tab's 年度奖金 is the year's bonus, paid once.
    if (const std::optional<calc::MonthInput>& last = main_.engine().last_input())
        if (const calc::Fen bonus = calc::PlanBonus(*last, {}); bonus > 0)
            parts_.bonus->SetText(calc::value_text(static_cast<double>(bonus) / 100));
    Refresh();
    form_->ShowModal(0);
    // The window is unloaded after every showing; the next ShowModal loads it again.
    Unload();
    return services::Status::success();
}

void ForYear::Unload() { forms::ReleaseWindow(desktop_, form_); }

namespace {

// The bonus typed in the window; nullopt when it does not read as an amount.
std::optional<calc::Fen> TypedBonus(const fields::XpText& field) {
    const std::optional<double> typed = calc::read_strict(field.Text());
    // Negative or unreadable text gives nullopt, so ShowBonus asks for an amount.
    return typed && *typed >= 0 ? calc::to_fen(*typed) : std::nullopt;
}

}  // namespace

void ForYear::Refresh() {
    // Not before the window's controls are found.
    if (!form_ || !parts_.bonus) return;
    const std::optional<calc::MonthInput>& last = main_.engine().last_input();
    const std::optional<calc::Fen> bonus = TypedBonus(*parts_.bonus);
    std::optional<calc::YearPlan> plan;
    std::string note;
    if (!last) {
        note = "工资计算页还没有计算过。请选择2019税表,再在工资计算页按\"计  算\"。";
    } else if (last->tax_table != calc::TaxTableYear::y2019) {
        note = std::string("最近一次计算用的是") + calc::tax_table_name(last->tax_table) +
               "税表。累计预扣只按2019税表: 请选择2019税表后重新计算。";
    } else {
        calc::PlanChoices choices;
        // An unreadable bonus plans as zero.
        choices.bonus = bonus.value_or(0);
        plan = calc::BuildYearPlan(*last, choices);
        if (!plan) note = "最近一次计算的月份无法推算全年。";
    }
    std::optional<calc::PlanResult> result;
    if (plan) {
        // Worked out first with the plan's starting way, then again merged only when merged is
        // strictly lower: separate 3480 against merged 2900 reruns merged, and equal taxes keep
        // the first result.
        result = calc::WorkOutPlan(*plan);
        // The year's totals take the bonus in, taxed the cheaper way.
        if (result->bonus.merged < result->bonus.separate) {
            plan->bonus_way = calc::BonusWay::merged;
            result = calc::WorkOutPlan(*plan);
        }
        // The plan is built from one month, so the first month's figures stand for all twelve.
        const calc::PlanMonth& month = plan->months.front();
        note = "按工资计算页最近一次计算的月份,全年12个月相同: 应税工资 " + Yuan(month.taxable) +
               " 元, 减除费用 5000.00 元, 专项附加扣除 " + Yuan(month.special) + " 元/月";
        if (plan->bonus > 0) note += "; 年终奖12月发放,全年合计按较低方式计税";
    }
    SetCaption(*parts_.note, note, plan ? kBlack : kRed);
    for (int r = 0; r < kRows; ++r) {
        // Without a result the cells stay empty, which clears figures from an earlier refresh.
        std::string cells[kColumns];
        if (result) {
            if (r < 12) {
                const calc::PlanMonthResult& m = result->months[static_cast<std::size_t>(r)];
                cells[0] = std::to_string(r + 1) + "月";
                cells[1] = Yuan(m.cumulative_taxable);
                cells[2] = Yuan(m.cumulative_tax);
                // The month's withholding includes the bonus withheld in it.
                cells[3] = Yuan(m.withheld + m.bonus_withheld);
                cells[4] = Yuan(m.take_home);
            } else {
                cells[0] = "全年";
                cells[1] = Yuan(result->months.back().cumulative_taxable);
                cells[2] = Yuan(result->settlement.tax);
                cells[3] = Yuan(result->settlement.withheld);
                cells[4] = Yuan(result->total_take_home);
            }
        }
        for (int c = 0; c < kColumns; ++c)
            SetCaption(*parts_.cells[static_cast<std::size_t>(r * kColumns + c)], cells[c],
                       r == kRows - 1 ? kRed : kBlack);
    }
    ShowBonus(result, bonus);
}

BonusLines BonusComparison(const calc::BonusTax& t, calc::Fen bonus) {
    BonusLines lines;
    // Equal taxes mark neither way as the lower one.
    const bool alone = t.separate < t.merged, merged = t.merged < t.separate;
    lines.text[0] = "单独计税:       " + Yuan(t.separate) + " 元" + (alone ? "   <- 较低" : "");
    lines.name[0] = "单独计税: " + Yuan(t.separate) + " 元" + (alone ? ", 较低" : "");
    lines.red[0] = alone;
    lines.text[1] = "并入综合所得:   " + Yuan(t.merged) + " 元" + (merged ? "   <- 较低" : "");
    lines.name[1] = "并入综合所得: " + Yuan(t.merged) + " 元" + (merged ? ", 较低" : "");
    lines.red[1] = merged;
    std::string advice;
    if (alone || merged)
        advice = std::string("选择") + (alone ? "单独计税" : "并入综合所得") + ",少缴 " +
                 Yuan(alone ? t.merged - t.separate : t.separate - t.merged) + " 元。";
    else
        advice = "两种方式税额相同。";
    // The warning is given only when BonusDeadZone returns a range for this bonus.
    if (const std::optional<calc::DeadZone> zone = calc::BonusDeadZone(bonus)) {
        lines.text[2] = advice + "注意: 单独计税时奖金在 " + Yuan(zone->from) + " 至 " + Yuan(zone->to) +
                        " 元之间,税后不多于 " + Yuan(zone->bound) + " 元的奖金。";
        lines.red[2] = true;
    } else {
        lines.text[2] = advice + "单独计税按奖金除以12找税率,一次计算;并入时与全年工资合并按年度税表计算。";
    }
    return lines;
}

void ForYear::ShowBonus(const std::optional<calc::PlanResult>& year, std::optional<calc::Fen> bonus) {
    // Without a year all three lines are cleared; with a year but no readable bonus, the third
    // line asks for one in red.
    if (!year || !bonus) {
        SetCaption(*parts_.bonus_lines[0], "");
        SetCaption(*parts_.bonus_lines[1], "");
        SetCaption(*parts_.bonus_lines[2], year ? "请输入奖金金额。" : "", kRed);
        return;
    }
    const BonusLines lines = BonusComparison(year->bonus, *bonus);
    for (std::size_t i = 0; i < parts_.bonus_lines.size(); ++i)
        SetCaption(*parts_.bonus_lines[i], lines.text[i], lines.red[i] ? kRed : kBlack, lines.name[i]);
}

}  // namespace kes::app
