// The numeric state behind the fields: eight arrays of 32-bit floats, the
// zero-wage counter and the two warning flags. The main window owns one for
// its whole life; nothing clears it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kes::calc {

// Twelve 32-bit entries, all 0 at first. An index outside 0 to 11 is refused
// (get gives nullopt, set returns false) rather than touching memory.
class ValueArray {
public:
    static constexpr int kSize = 12;

    // Inline: a compute reads and writes a few hundred entries.
    std::optional<float> get(int index) const {
        if (index < 0 || index >= kSize) return std::nullopt;
        return entries_[static_cast<std::size_t>(index)];
    }
    bool set(int index, float value) {
        if (index < 0 || index >= kSize) return false;
        entries_[static_cast<std::size_t>(index)] = value;
        return true;
    }

private:
    std::array<float, kSize> entries_{};
};

// The monthly wage tables by the year they took effect. 2008 is the calculator's own and the
// default; the others are today's.
enum class TaxTableYear { y2008 = 2008, y2011 = 2011, y2019 = 2019 };

// The figures of the last month computed, as the year view starts from them.
struct ComputedMonth {
    TaxTableYear table = TaxTableYear::y2008;
    float taxable = 0;    // ValFinall(3)
    float threshold = 0;  // ValZhenCe(3)
    float special = 0;    // the special additional deductions taken off (0 outside 2019)
    float after_tax = 0;  // ValFinall(5)
    float other = 0;      // ValPerJia(4)
};

struct PayModel {
    ValueArray ValPerMes;
    ValueArray ValJiaBan;
    ValueArray ValPerJia;
    ValueArray ValComJia;
    ValueArray ValFinall;
    ValueArray ValZhenCe;         // entry 6: working hours per month
    ValueArray ValXiShus;         // rates as fractions
    ValueArray ValJiBen;          // the basic run on the set wage alone
    std::int16_t ZeroClicks = 0;  // compute commands refused for a zero wage
    bool WarnSet = false;         // the set-wage warning is armed
    bool WarnOld = false;         // the old-wage warning is armed
    TaxTableYear tax_table = TaxTableYear::y2008;
    float special_deductions = 0;  // a month's, taken off by the 2019 table only
    std::optional<ComputedMonth> last_month;
};

}  // namespace kes::calc
