// The year plan as the settings store keeps it: one key per figure of the plan, named as the
// script lines name it ("Month(3).Wage", "BonusMonth"), in a group of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/year_plan.h"

namespace kes::calc {

inline constexpr const char* kPlanGroup = "JiHua";

struct PlanSettingText {
    std::string key;
    std::string text;          // "" for a month's figure left to follow the pay tab
    std::string default_text;  // the text of a plan nobody has touched
};

// Every key of the plan, months first, with its text.
std::vector<PlanSettingText> PlanSettingTexts(const PlanChoices& plan);

// Sets the figure `key` names from its stored text. False, leaving the plan as it was, when the
// key is none of the plan's or the text does not fit it (an amount below 0, a month out of 1..12).
bool ReadPlanSetting(PlanChoices& plan, std::string_view key, std::string_view text);

}  // namespace kes::calc
