// The special additional deductions of a month kind by kind, and the limits the law puts on
// them, for every helper that adds them up: the pay tab's buttons and the year plan's months.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kes::calc {

enum class SpecialKind { child, infant, education, loan, rent, elderly, certificate, elderly_share };
inline constexpr int kSpecialKindCount = 8;
// Yuan a month of each kind, in SpecialKind's order.
using SpecialParts = std::array<int, kSpecialKindCount>;

inline int& part_of(SpecialParts& parts, SpecialKind kind) { return parts[static_cast<std::size_t>(kind)]; }
inline int part_of(const SpecialParts& parts, SpecialKind kind) { return parts[static_cast<std::size_t>(kind)]; }

// The monthly amounts the law fixes, in yuan.
inline constexpr int kChildYuan = 2000;                             // children's education, and infant care, per child
inline constexpr int kEducationYuan = 400;                          // continuing education for a degree
inline constexpr int kCertificateYuan = 3600;                       // a professional certificate, once, in its year
inline constexpr int kLoanYuan = 1000;                              // housing loan interest
inline constexpr std::array<int, 3> kRentYuan = {1500, 1100, 800};  // rent, by the city's size
inline constexpr int kElderlyYuan = 3000;                           // elderly support, an only child
inline constexpr int kElderlyShareYuan = 1500;                      // elderly support shared with siblings, at most

int special_total(const SpecialParts& parts);

// Empty when a month's parts keep to the limits; else, for the user, the limit they pass.
std::string special_month_refusal(const SpecialParts& month);

// The year's months as far as their parts are known (nullopt: typed as one amount).
using SpecialYear = std::array<std::optional<SpecialParts>, 12>;

// Empty when `parts` may be taken in months `from` to `to` (1 to 12) of `year`, whose other
// months keep what they have; else why not, naming the month in the way: a month's limits,
// housing loan interest and rent in one year, the certificate more than once.
std::string special_year_refusal(const SpecialParts& parts, int from, int to, const SpecialYear& year);

// The parts as the settings store keeps them, kind and amount ("Child:4000,Loan:1000"), and
// back; nullopt for a text that is not such a list or passes a month's limits.
std::string special_parts_text(const SpecialParts& parts);
std::optional<SpecialParts> read_special_parts(std::string_view text);

}  // namespace kes::calc
