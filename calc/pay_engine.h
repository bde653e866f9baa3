// The pay engine as the main window sees it: the pay model it owns and the
// handlers of the window's commands and field events.
#pragma once

#include <optional>

#include "calc/compute_command.h"
#include "calc/entry_rules.h"
#include "calc/fields.h"
#include "calc/pay_model.h"
#include "calc/policy.h"
#include "calc/window_view.h"

namespace kes::calc {

class PayEngine {
public:
    explicit PayEngine(WindowView& window) : window_(window), rules_(window, model_) {}
    PayEngine(const PayEngine&) = delete;
    PayEngine& operator=(const PayEngine&) = delete;

    // Click of ComComputer.
    ComputeReport compute() { return ComputeCommand(window_, model_, &last_input_); }
    // The inputs of the last month computed to the end: the year plan starts from them.
    const std::optional<MonthInput>& last_input() const { return last_input_; }

    // KeyPress of a field: key_ascii becomes 0 when the key is swallowed.
    void key_press(ControlId field, int& key_ascii) { rules_.key_press(field, key_ascii); }

    // Change of a field (raised for every text written, typed or assigned).
    void change(ControlId field) { rules_.change(field); }

    // LostFocus of a field.
    void lost_focus(ControlId field) { rules_.lost_focus(field); }

    // Click of CheckOld.
    void check_old_click() { rules_.check_old_click(); }

    // The tax table chosen: its threshold goes into TextZhenCe(3) and the choice is offered for
    // saving, like any policy change.
    void choose_tax_table(TaxTableYear table) {
        model_.tax_table = table;
        window_.set_text(TextZhenCe(3), tax_threshold_text(table));
        window_.set_enabled(ComSave, true);
    }

    // The month's special additional deductions (taken off by the 2019 table only).
    void set_special_deductions(float amount) { model_.special_deductions = amount; }

    PayModel& model() { return model_; }
    const PayModel& model() const { return model_; }

private:
    WindowView& window_;
    PayModel model_;
    std::optional<MonthInput> last_input_;
    EntryRules rules_;
};

}  // namespace kes::calc
