// The 2019 tax year's arithmetic in whole fen (a year's amounts pass the range where a 32-bit
// float holds a fen): the annual table, and the annual one-off bonus taxed alone or merged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

}  // namespace kes::calc
