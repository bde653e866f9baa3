// ForPlan: the year planned month by month. Twelve rows of the user's own figures (wage,
// special and other deductions, labour income, a new employer), each computed by the pay tab's
// month computation, the bonus in one month taxed the chosen way, and the year-end settlement.
// The plan is kept in its own settings group, written only once the user has changed it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "calc/year_plan.h"

#include "platform/forms/control_factory.h"
#include "platform/forms/design.h"
#include "platform/forms/form.h"
#include "platform/services/status.h"

namespace kes::ui {
class Desktop;
}
namespace kes::services {
class SettingsStore;
}

namespace kes::app {

class ForMain;

forms::FormDesign ForPlanDesign();

class ForPlan {
public:
    ForPlan(ui::Desktop& desktop, ForMain& main, services::SettingsStore& store);
    ~ForPlan();
    ForPlan(const ForPlan&) = delete;
    ForPlan& operator=(const ForPlan&) = delete;

    // Loads the window, fills it with the kept plan, shows it modal over `owner` and returns
    // once it is closed; the plan, when changed, is written to the store then.
    services::Status ShowModal(ui::Hwnd owner);
    void Unload();
    forms::Form* form() const { return form_.get(); }

    // Every row from the pay tab's last computed month: its wage and special deductions, no
    // labour income, one employer, and its 年度奖金 as the bonus, paid in December.
    void FillFromThisMonth();
    // The figures of the plan as the fields now read.
    void Refresh();
    // The plan as CSV, for a spreadsheet, where the desktop's chooser says.
    void Export();
    // The pay tab's month as CSV, its pay slip as kestrane-calc --statement-csv writes it.
    void ExportSlip();
    // The deduction helper for `month` (1 to 12) and the months after it that take the same
    // deductions; what it picks goes into their 专项附加扣除.
    void PickSpecial(int month);

private:
    services::Status Load(ui::Hwnd owner);
    // The kept plan, read once; keys that do not read are left out and named in `damaged_`.
    void ReadStore();
    // Writes the plan when it differs from what the store holds; false (said in the note) when
    // the write failed.
    bool Save();
    void ShowChoices();
    // Writes `csv` where the user says in the save chooser titled `title`; what fails is told.
    void SaveThroughChooser(const char* title, const char* suggested_name, const std::string& csv);
    // The year as the fields plan it; nullopt with `why` said when it cannot be worked out.
    std::optional<calc::YearPlan> ReadPlan(std::string& why);
    // The plan as the fields read; nullopt with `why` naming the field that does not read.
    std::optional<calc::PlanChoices> ReadFields(std::string& why) const;

    ui::Desktop& desktop_;
    ForMain& main_;
    services::SettingsStore& store_;
    forms::ControlFactory factory_;
    std::unique_ptr<forms::Form> form_;
    std::optional<calc::PlanChoices> kept_;  // as the store holds it
    calc::PlanChoices choices_;              // as the window last read it
    std::string damaged_;
    bool filling_ = false;  // fields set from code do not each recompute the year
    int row_month_ = 1;     // the month of the row the focus was last in, for the helper's button
};

}  // namespace kes::app
