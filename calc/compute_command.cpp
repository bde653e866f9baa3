#include "calc/compute_command.h"

#include <string>

namespace kes::calc {

namespace {

// One write to the window on its own: a window that fails it loses only that write.
template <class Body>
void attempt(ComputeReport& report, Body&& body) {
    try {
        body();
    } catch (...) {
        ++report.skipped;
    }
}

}  // namespace

MonthInput ReadMonthInput(const WindowView& window, const PayModel& model) {
    MonthInput in;
    for (const ControlId field : fields_read()) in.texts.set(field, window.text(field));
    in.check_old = window.check_value(CheckOld);
    in.check_ji = window.check_value(CheckJi);
    in.tax_table = model.tax_table;
    in.special_deductions = model.special_deductions;
    return in;
}

void ApplyMonth(WindowView& window, const Month& month, ComputeReport& report) {
    for (const SettingWrite& s : month.settings)
        attempt(report, [&] { window.write_setting(s.section, s.key, s.text); });
    const Refusal& r = month.refusal;
    if (r.clears_results)
        for (const ControlId field : result_fields()) attempt(report, [&] { window.set_text(field, ""); });
    for (const FieldWrite& w : month.results) attempt(report, [&] { window.set_text(w.field, w.text); });
    if (!r.message.empty()) window.show_message(r.message, r.title);
    if (r.focus) window.focus(*r.focus);
    if (r.closes_window) window.close();
}

ComputeReport ComputeCommand(WindowView& window, PayModel& model, std::optional<MonthInput>* computed) {
    try {
        MonthInput input = ReadMonthInput(window, model);
        const Month month = ComputeMonth(input, model);
        if (computed && month.outcome() == ComputeOutcome::Completed) *computed = std::move(input);
        // The model first: the window's events during the writes see the month's figures.
        model = month.model;
        ComputeReport report = month.report;
        ApplyMonth(window, month, report);
        return report;
    } catch (...) {
        // Only a failure of the window itself gets here; the command simply ends.
        ComputeReport report;
        report.skipped = 1;
        return report;
    }
}

}  // namespace kes::calc
