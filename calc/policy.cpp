#include "calc/policy.h"

namespace kes::calc {

float InsuranceBase(const ValueArray& ValZhenCe, float amount) {
    const float lower = ValZhenCe.get(2).value_or(0);
    const float upper = ValZhenCe.get(1).value_or(0);
    if (amount <= lower) return lower;
    if (amount > upper) return upper;
    return amount;
}

float FundBase(const ValueArray& ValZhenCe, float amount) {
    const float cap = ValZhenCe.get(0).value_or(0);
    return amount < cap ? amount : cap;
}

std::span<const TaxBracket> TaxTable() {
    // The 40000 bound alone is strict; the tax is continuous there all the same.
    static constexpr TaxBracket kBrackets[] = {
        {500, true, 5, 0},       {2000, true, 10, 25},      {5000, true, 15, 125},
        {20000, true, 20, 375},  {40000, false, 25, 1375},  {60000, true, 30, 3375},
        {80000, true, 35, 6375}, {100000, true, 40, 10375}, {0, true, 45, 15375},
    };
    return kBrackets;
}

float IncomeTax(float x) {
    if (x <= 0) return 0;
    const double amount = x;
    const std::span<const TaxBracket> table = TaxTable();
    for (const TaxBracket& b : table.first(table.size() - 1)) {
        if (b.inclusive ? amount <= b.upper : amount < b.upper) {
            return static_cast<float>(amount * (b.rate_percent / 100.0) - b.deduction);
        }
    }
    const TaxBracket& top = table.back();
    return static_cast<float>(amount * (top.rate_percent / 100.0) - top.deduction);
}

}  // namespace kes::calc
