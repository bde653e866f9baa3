#include "calc/plan_settings.h"

#include <array>

#include "calc/added_deductions.h"
#include "calc/number_text.h"

namespace kes::calc {

namespace {

constexpr std::array<std::string_view, 6> kMonthKeys = {"Wage",   "Special",     "Other",
                                                        "Labour", "NewEmployer", "SpecialParts"};

std::string MonthKey(int month, std::string_view part) {
    return "Month(" + std::to_string(month) + ")." + std::string(part);
}

std::string AmountText(const std::optional<Fen>& amount) { return amount ? fen_text(*amount) : std::string(); }

std::optional<Fen> ReadAmount(std::string_view text) {
    const std::optional<double> v = read_strict(text);
    return v && *v >= 0 ? to_fen(*v) : std::nullopt;
}

std::optional<int> ReadMonth(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int m = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        m = m * 10 + (c - '0');
    }
    return m >= 1 && m <= kPlanMonths ? std::optional<int>(m) : std::nullopt;
}

std::optional<bool> ReadSwitch(std::string_view text) {
    if (text == "0" || text == "1") return text == "1";
    return std::nullopt;
}

}  // namespace

std::vector<PlanSettingText> PlanSettingTexts(const PlanChoices& plan) {
    std::vector<PlanSettingText> texts;
    for (int m = 1; m <= kPlanMonths; ++m) {
        const PlanEntry& e = plan.months[static_cast<std::size_t>(m - 1)];
        texts.push_back({MonthKey(m, "Wage"), AmountText(e.wage), ""});
        texts.push_back({MonthKey(m, "Special"), AmountText(e.special), ""});
        texts.push_back({MonthKey(m, "Other"), AmountText(e.other), ""});
        texts.push_back({MonthKey(m, "Labour"), fen_text(e.labour), "0.00"});
        texts.push_back({MonthKey(m, "NewEmployer"), e.new_employer ? "1" : "0", "0"});
        texts.push_back({MonthKey(m, "SpecialParts"), e.special_parts ? special_parts_text(*e.special_parts) : "", ""});
    }
    texts.push_back({"Bonus", AmountText(plan.bonus), ""});
    texts.push_back({"BonusMonth", std::to_string(plan.bonus_month), std::to_string(kDefaultBonusMonth)});
    texts.push_back({"BonusTaxed", plan.bonus_way == BonusWay::merged ? "merged" : "separate", "separate"});
    texts.push_back({"FirstIncomeThisYear", plan.first_income ? "1" : "0", "0"});
    texts.push_back({"LastYearSmall", plan.last_year_small ? "1" : "0", "0"});
    texts.push_back({"Illness", fen_text(plan.illness), "0.00"});
    return texts;
}

bool ReadPlanSetting(PlanChoices& plan, std::string_view key, std::string_view text) {
    // A month's figure stored empty follows the pay tab.
    const auto optional_amount = [&](std::optional<Fen>& to) {
        if (text.empty()) {
            to.reset();
            return true;
        }
        const std::optional<Fen> a = ReadAmount(text);
        if (a) to = a;
        return a.has_value();
    };
    const auto amount = [&](Fen& to) {
        const std::optional<Fen> a = ReadAmount(text);
        if (a) to = *a;
        return a.has_value();
    };
    const auto on_off = [&](bool& to) {
        const std::optional<bool> b = ReadSwitch(text);
        if (b) to = *b;
        return b.has_value();
    };
    if (key.starts_with("Month(")) {
        const std::size_t close = key.find(").");
        if (close == std::string_view::npos) return false;
        const std::optional<int> m = ReadMonth(key.substr(6, close - 6));
        const std::string_view part = key.substr(close + 2);
        if (!m) return false;
        PlanEntry& e = plan.months[static_cast<std::size_t>(*m - 1)];
        if (part == kMonthKeys[0]) return optional_amount(e.wage);
        if (part == kMonthKeys[1]) return optional_amount(e.special);
        if (part == kMonthKeys[2]) return optional_amount(e.other);
        if (part == kMonthKeys[3]) return amount(e.labour);
        if (part == kMonthKeys[4]) return on_off(e.new_employer);
        if (part == kMonthKeys[5]) {
            const std::optional<SpecialParts> parts = read_special_parts(text);
            if (parts) e.special_parts = special_total(*parts) > 0 ? parts : std::nullopt;
            return parts.has_value();
        }
        return false;
    }
    if (key == "Bonus") return optional_amount(plan.bonus);
    if (key == "BonusMonth") {
        const std::optional<int> m = ReadMonth(text);
        if (m) plan.bonus_month = *m;
        return m.has_value();
    }
    if (key == "BonusTaxed") {
        if (text != "separate" && text != "merged") return false;
        plan.bonus_way = text == "merged" ? BonusWay::merged : BonusWay::separate;
        return true;
    }
    if (key == "FirstIncomeThisYear") return on_off(plan.first_income);
    if (key == "LastYearSmall") return on_off(plan.last_year_small);
    if (key == "Illness") return amount(plan.illness);
    return false;
}

}  // namespace kes::calc
