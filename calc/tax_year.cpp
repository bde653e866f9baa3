#include "calc/tax_year.h"

#include <cmath>
#include <span>

#include "calc/policy.h"

namespace kes::calc {

namespace {

constexpr double kLargestYuan = 1e11;

}  // namespace

std::optional<Fen> to_fen(double yuan) {
    if (!std::isfinite(yuan) || std::fabs(yuan) > kLargestYuan) return std::nullopt;
    // A float's value times 100 is exact in double, so this rounds the value itself.
    return static_cast<Fen>(std::llround(yuan * 100));
}

std::string fen_text(Fen amount) {
    const bool negative = amount < 0;
    const Fen magnitude = negative ? -amount : amount;
    std::string cents = std::to_string(magnitude % 100);
    if (cents.size() < 2) cents.insert(cents.begin(), '0');
    // Appended piece by piece: GCC 12 warns of overlapping copies for a literal put in front.
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += '.';
    return text + cents;
}

Fen percent_of(Fen amount, int percent) { return (amount * percent + 50) / 100; }

namespace {

// Tax by one table on an amount in fen, its bracket found against the bounds times `scale`.
Fen TaxBy(std::span<const TaxBracket> table, Fen amount, Fen scale) {
    if (amount <= 0) return 0;
    for (const TaxBracket& b : table.first(table.size() - 1)) {
        const Fen bound = static_cast<Fen>(b.upper) * 100 * scale;
        if (b.inclusive ? amount <= bound : amount < bound)
            return percent_of(amount, b.rate_percent) - Fen{b.deduction} * 100;
    }
    return percent_of(amount, table.back().rate_percent) - Fen{table.back().deduction} * 100;
}

}  // namespace

Fen AnnualTax(Fen taxable) { return TaxBy(AnnualTaxTable(), taxable, 1); }

BonusTax TaxBonus(Fen year_net, Fen bonus) {
    BonusTax t;
    // A twelfth of the bonus against the monthly bounds is the bonus against twelve times them.
    t.separate = TaxBy(TaxTable(TaxTableYear::y2019), bonus, 12);
    const Fen without = year_net > 0 ? year_net : 0;
    const Fen with = year_net + bonus > 0 ? year_net + bonus : 0;
    t.merged = AnnualTax(with) - AnnualTax(without);
    return t;
}

}  // namespace kes::calc
