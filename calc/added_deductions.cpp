/*
 * Checks a month's special additional deductions, kind by kind, against fixed amounts and tiers,
 * and then checks a span of months against the rest of the year. Each check returns the first
 * broken limit as the user's message, or an empty string when all limits hold. The same kind names
 * serve both the writer and the reader of the stored text, so a list written by special_parts_text
 * reads back into the same parts. Zero parts are left out of that text.
 */
#include "calc/added_deductions.h"

#include <algorithm>
#include <numeric>

namespace kes::calc {

namespace {

// Indexed by SpecialKind's value, so the writer and the reader of the stored text agree on each
// position; a name is matched exactly, case included.
constexpr std::array<std::string_view, kSpecialKindCount> kKindNames = {
    "Child", "Infant", "Education", "Loan", "Rent", "Elderly", "Certificate", "ElderlyShare"};

bool OneOf(int amount, std::initializer_list<int> allowed) {
    return std::find(allowed.begin(), allowed.end(), amount) != allowed.end();
}

}  // namespace

int special_total(const SpecialParts& parts) { return std::accumulate(parts.begin(), parts.end(), 0); }

std::string special_month_refusal(const SpecialParts& month) {
    using K = SpecialKind;
    // A non-negative multiple of the per-child amount: 4000 passes as two children, 3000 fails,
    // and 0 means none.
    const auto per_child = [](int yuan) { return yuan >= 0 && yuan % kChildYuan == 0; };
    if (!per_child(part_of(month, K::child))) return "子女教育按每个子女每月2000元扣除。";
    if (!per_child(part_of(month, K::infant))) return "婴幼儿照护按每个子女每月2000元扣除。";
    // The checks run in this order and the first that fails gives the message; a kind with one
    // fixed amount accepts only 0 or that amount.
    if (!OneOf(part_of(month, K::education), {0, kEducationYuan})) return "学历(学位)继续教育每月扣除400元,不能多扣。";
    if (!OneOf(part_of(month, K::certificate), {0, kCertificateYuan}))
        return "职业资格继续教育在取得证书的当年扣除3600元,不能多扣。";
    if (!OneOf(part_of(month, K::loan), {0, kLoanYuan})) return "住房贷款利息每月扣除1000元,不能多扣。";
    if (!OneOf(part_of(month, K::rent), {0, kRentYuan[0], kRentYuan[1], kRentYuan[2]}))
        return "住房租金按城市每月1500、1100或800元,只能选一档。";
    if (part_of(month, K::loan) > 0 && part_of(month, K::rent) > 0) return "住房贷款利息和住房租金只能扣除其一。";
    if (!OneOf(part_of(month, K::elderly), {0, kElderlyYuan})) return "独生子女赡养老人每月扣除3000元,不能多扣。";
    const int share = part_of(month, K::elderly_share);
    // Unlike the other kinds, any amount from 0 up to the cap passes here, for example 750.
    if (share < 0 || share > kElderlyShareYuan) return "非独生子女分摊的赡养老人扣除每月不超过1500元。";
    if (part_of(month, K::elderly) > 0 && share > 0) return "赡养老人按独生子女扣除或与兄弟姐妹分摊,只能选其一。";
    return {};
}

std::string special_year_refusal(const SpecialParts& parts, int from, int to, const SpecialYear& year) {
    using K = SpecialKind;
    // year.size() is 12, so a span must lie within 1 to 12, and it may be a single month.
    if (from < 1 || to > static_cast<int>(year.size()) || from > to) return "月份应为1至12,且起始月不晚于结束月。";
    if (std::string why = special_month_refusal(parts); !why.empty()) return why;
    // A certificate set over several months would count its amount more than once within the span
    // itself.
    if (part_of(parts, K::certificate) > 0 && from != to)
        return "职业资格继续教育3600元一年只扣除一次,请只选取得证书的那个月。";
    for (int m = 1; m <= static_cast<int>(year.size()); ++m) {
        const std::optional<SpecialParts>& other = year[static_cast<std::size_t>(m - 1)];
        // With from 3 and to 5, only months 1, 2 and 6 to 12 are compared; months typed as one
        // amount have no kinds to clash with and are skipped too.
        if ((m >= from && m <= to) || !other) continue;
        const std::string month = std::to_string(m) + "月";
        if (part_of(parts, K::loan) > 0 && part_of(*other, K::rent) > 0)
            return "同一年内住房贷款利息和住房租金只能扣除其一: " + month + "已扣除住房租金。";
        if (part_of(parts, K::rent) > 0 && part_of(*other, K::loan) > 0)
            return "同一年内住房贷款利息和住房租金只能扣除其一: " + month + "已扣除住房贷款利息。";
        if (part_of(parts, K::certificate) > 0 && part_of(*other, K::certificate) > 0)
            return "职业资格继续教育3600元一年只扣除一次: " + month + "已扣除。";
    }
    return {};
}

std::string special_parts_text(const SpecialParts& parts) {
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (parts[k] == 0) continue;
        if (!text.empty()) text += ',';
        text += kKindNames[k];
        text += ':';
        text += std::to_string(parts[k]);
    }
    return text;
}

std::optional<SpecialParts> read_special_parts(std::string_view text) {
    SpecialParts parts{};
    std::array<bool, kSpecialKindCount> seen{};
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // A trailing comma, as in "Child:2000,", is refused rather than read as an empty last
        // item.
        if (comma != std::string_view::npos && text.empty()) return std::nullopt;
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const auto kind = std::find(kKindNames.begin(), kKindNames.end(), item.substr(0, colon));
        const std::string_view digits = item.substr(colon + 1);
        if (kind == kKindNames.end() || digits.empty() || digits.size() > 5) return std::nullopt;
        const auto k = static_cast<std::size_t>(kind - kKindNames.begin());
        if (seen[k]) return std::nullopt;
        seen[k] = true;
        int yuan = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            yuan = yuan * 10 + (c - '0');
        }
        parts[k] = yuan;
    }
    if (!special_month_refusal(parts).empty()) return std::nullopt;
    return parts;
}

}  // namespace kes::calc
