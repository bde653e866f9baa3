// Policy arithmetic: the social-insurance base, the housing-fund base and the
// monthly income tax on wages and salaries, by the table of 2008, 2011 or 2019.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "calc/pay_model.h"

namespace kes::calc {

// The amount clamped to the limits ValZhenCe(2) (lower, tested first) and
// ValZhenCe(1) (upper).
float InsuranceBase(const ValueArray& ValZhenCe, float amount);

// The amount capped at ValZhenCe(0); there is no lower limit.
float FundBase(const ValueArray& ValZhenCe, float amount);

// One bracket of the monthly income-tax table: the part of the taxable wage up to `upper`
// yuan (the last bracket has no upper bound) is taxed at `rate_percent`, less the quick
// deduction.
struct TaxBracket {
    double upper;    // 0 for the last bracket
    bool inclusive;  // whether `upper` itself still falls in this bracket
    int rate_percent;
    int deduction;
};

// "2008", "2011" or "2019" (blanks around allowed); nullopt for anything else.
std::optional<TaxTableYear> parse_tax_table(std::string_view text);
// The year as text: "2008", "2011", "2019".
const char* tax_table_name(TaxTableYear table);

// The monthly threshold of a table, as the text the policy field takes: "2000", "3500", "5000".
const char* tax_threshold_text(TaxTableYear table);

// Only the 2019 table takes the special additional deductions off.
inline bool takes_special_deductions(TaxTableYear table) { return table == TaxTableYear::y2019; }

// The brackets of a monthly table, lowest first. The tax notes of the policy tab are written
// from them.
std::span<const TaxBracket> TaxTable(TaxTableYear table = TaxTableYear::y2008);

// The annual table of 2019 that cumulative withholding and the bonus merged into the year use.
std::span<const TaxBracket> AnnualTaxTable();

// Tax on x, the taxable wage above the threshold, by the table's brackets with quick
// deductions; 0 for x <= 0. Not yet rounded to decimals.
float IncomeTax(float x, TaxTableYear table = TaxTableYear::y2008);

}  // namespace kes::calc
