// The compute command on a window: the window's texts read once, the month computed as a value
// (calc/month.h), and its record applied to the window in the order the command has always
// written it. Letting the window's waiting events run first is the window's own business.
#pragma once

#include <optional>

#include "calc/month.h"
#include "calc/pay_model.h"
#include "calc/window_view.h"

namespace kes::calc {

// What the compute command reads from the window (the texts of fields_read) and the engine.
MonthInput ReadMonthInput(const WindowView& window, const PayModel& model);

// Does to the window what the month says: the settings, then the result texts, or for a refusal
// the emptied results, the message, the focus and the closing. A write the window fails is
// skipped and counted in `report`.
void ApplyMonth(WindowView& window, const Month& month, ComputeReport& report);

// Runs the command once: read, ComputeMonth, `model` takes the month's values, apply. A
// statement that faults (a strict reading fails, a division by zero, a result that is not
// finite or does not fit 32 bits) is skipped and the entry or field it would have written keeps
// its previous value; nothing is thrown out of the command.
// `computed`, when given, takes the inputs of a month that was computed to the end.
ComputeReport ComputeCommand(WindowView& window, PayModel& model, std::optional<MonthInput>* computed = nullptr);

}  // namespace kes::calc
