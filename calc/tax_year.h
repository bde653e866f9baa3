// The 2019 tax year worked out from one month: cumulative withholding over twelve equal months
// and the annual one-off bonus taxed alone or merged into the year. All in whole fen, since a
// year's amounts pass the range where a 32-bit float holds a fen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/pay_model.h"

namespace kes::calc {

using Fen = std::int64_t;

// The nearest fen to an amount in yuan, halves away from zero; nullopt for an amount that is
// not finite or beyond 10^11 yuan (the year's arithmetic stays far inside 64 bits).
std::optional<Fen> to_fen(double yuan);

// Yuan with exactly two decimals: "1080.00", "-0.50".
std::string fen_text(Fen amount);

// The amount rounded to whole fen, halves up, of `amount` × `percent` / 100 (amount >= 0).
Fen percent_of(Fen amount, int percent);

// Tax on a year's cumulative taxable income by the annual table; 0 for amounts <= 0.
Fen AnnualTax(Fen taxable);

struct BonusTax {
    Fen separate = 0;  // taxed alone, its bracket found from a twelfth of it
    Fen merged = 0;    // the year's tax with the bonus added, less the year's tax without it
    // Taxing it alone is chosen when it costs no more.
    bool separate_better() const { return separate <= merged; }
};

// `year_net`: the year's taxable income before the bonus, below 0 when the deductions exceed
// the wage (the bonus then fills that gap before it is taxed merged).
BonusTax TaxBonus(Fen year_net, Fen bonus);

struct YearMonth {
    Fen cumulative_taxable = 0;
    Fen cumulative_tax = 0;
    Fen withheld = 0;   // this month: the cumulative tax less what the earlier months withheld
    Fen take_home = 0;  // the month's take-home with this withholding in place of the month's tax
};

struct TaxYear {
    std::array<YearMonth, 12> months;
    Fen month_net = 0;  // taxable wage less threshold and special deductions, maybe below 0
    Fen total_withheld = 0;
    Fen total_take_home = 0;
    Fen year_net() const { return month_net * 12; }
};

enum class YearRefusal { None, NoMonth, NotTable2019, TooLarge };

// The year of twelve months like `month`; nullopt with `why` set when there is no month, it
// was not computed by the 2019 table, or its figures are too large.
std::optional<TaxYear> WorkOutYear(const std::optional<ComputedMonth>& month, YearRefusal* why = nullptr);

}  // namespace kes::calc
