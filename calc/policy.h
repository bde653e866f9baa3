// Policy arithmetic: the social-insurance base, the housing-fund base and the
// monthly income tax on wages and salaries.
#pragma once

#include <span>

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

// The nine brackets, lowest first. The tax notes of the policy tab are written from them.
std::span<const TaxBracket> TaxTable();

// Tax on x, the taxable wage above the threshold, by the nine-bracket table
// with quick deductions; 0 for x <= 0. Not yet rounded to decimals.
float IncomeTax(float x);

}  // namespace kes::calc
