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

std::optional<TaxYear> WorkOutYear(const std::optional<ComputedMonth>& month, YearRefusal* why) {
    const auto refuse = [&](YearRefusal r) -> std::optional<TaxYear> {
        if (why) *why = r;
        return std::nullopt;
    };
    if (!month) return refuse(YearRefusal::NoMonth);
    if (month->table != TaxTableYear::y2019) return refuse(YearRefusal::NotTable2019);
    const auto taxable = to_fen(month->taxable), threshold = to_fen(month->threshold), special = to_fen(month->special),
               after_tax = to_fen(month->after_tax), other = to_fen(month->other);
    if (!taxable || !threshold || !special || !after_tax || !other) return refuse(YearRefusal::TooLarge);
    if (why) *why = YearRefusal::None;
    TaxYear year;
    year.month_net = *taxable - *threshold - *special;
    Fen withheld_before = 0;
    for (int m = 1; m <= 12; ++m) {
        YearMonth& ym = year.months[static_cast<std::size_t>(m - 1)];
        ym.cumulative_taxable = year.month_net * m > 0 ? year.month_net * m : 0;
        ym.cumulative_tax = AnnualTax(ym.cumulative_taxable);
        ym.withheld = ym.cumulative_tax - withheld_before > 0 ? ym.cumulative_tax - withheld_before : 0;
        ym.take_home = *taxable - ym.withheld - *after_tax - *other;
        withheld_before += ym.withheld;
        year.total_withheld += ym.withheld;
        year.total_take_home += ym.take_home;
    }
    return year;
}

}  // namespace kes::calc
