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

std::optional<TaxTableYear> parse_tax_table(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    for (const TaxTableYear t : {TaxTableYear::y2008, TaxTableYear::y2011, TaxTableYear::y2019})
        if (text == tax_table_name(t)) return t;
    return std::nullopt;
}

const char* tax_table_name(TaxTableYear table) {
    switch (table) {
        case TaxTableYear::y2011: return "2011";
        case TaxTableYear::y2019: return "2019";
        default: return "2008";
    }
}

const char* tax_threshold_text(TaxTableYear table) {
    switch (table) {
        case TaxTableYear::y2011: return "3500";
        case TaxTableYear::y2019: return "5000";
        default: return "2000";
    }
}

std::span<const TaxBracket> TaxTable(TaxTableYear year) {
    // The 40000 bound alone is strict; the tax is continuous there all the same.
    static constexpr TaxBracket k2008[] = {
        {500, true, 5, 0},       {2000, true, 10, 25},      {5000, true, 15, 125},
        {20000, true, 20, 375},  {40000, false, 25, 1375},  {60000, true, 30, 3375},
        {80000, true, 35, 6375}, {100000, true, 40, 10375}, {0, true, 45, 15375},
    };
    static constexpr TaxBracket k2011[] = {
        {1500, true, 3, 0},      {4500, true, 10, 105},   {9000, true, 20, 555}, {35000, true, 25, 1005},
        {55000, true, 30, 2755}, {80000, true, 35, 5505}, {0, true, 45, 13505},
    };
    static constexpr TaxBracket k2019[] = {
        {3000, true, 3, 0},      {12000, true, 10, 210},  {25000, true, 20, 1410}, {35000, true, 25, 2660},
        {55000, true, 30, 4410}, {80000, true, 35, 7160}, {0, true, 45, 15160},
    };
    switch (year) {
        case TaxTableYear::y2011: return k2011;
        case TaxTableYear::y2019: return k2019;
        default: return k2008;
    }
}

std::span<const TaxBracket> AnnualTaxTable() {
    static constexpr TaxBracket kAnnual[] = {
        {36000, true, 3, 0},       {144000, true, 10, 2520},  {300000, true, 20, 16920}, {420000, true, 25, 31920},
        {660000, true, 30, 52920}, {960000, true, 35, 85920}, {0, true, 45, 181920},
    };
    return kAnnual;
}

float IncomeTax(float x, TaxTableYear year) {
    if (x <= 0) return 0;
    const double amount = x;
    const std::span<const TaxBracket> table = TaxTable(year);
    for (const TaxBracket& b : table.first(table.size() - 1)) {
        if (b.inclusive ? amount <= b.upper : amount < b.upper) {
            return static_cast<float>(amount * (b.rate_percent / 100.0) - b.deduction);
        }
    }
    const TaxBracket& top = table.back();
    return static_cast<float>(amount * (top.rate_percent / 100.0) - top.deduction);
}

}  // namespace kes::calc
