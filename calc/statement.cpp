#include "calc/statement.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "calc/number_text.h"
#include "calc/year_plan.h"

namespace kes::calc {
namespace {

bool IsWide(std::uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsCombining(std::uint32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xFE20 && c <= 0xFE2F);
}

bool IsZero(const std::string& text) {
    const std::optional<double> v = read_strict(text);
    return !v || *v == 0;
}

// A field of an overtime kind (weekday, weekend, holiday: four fields each) with no hours typed.
bool OvertimeWithoutHours(ControlId field, const std::function<std::string(ControlId)>& text_of) {
    if (field.group != Group::JiaBan) return false;
    return IsZero(text_of(TextJiaBan(field.index / 4 * 4)));
}

bool AnyOvertime(const std::function<std::string(ControlId)>& text_of) {
    for (int i : {0, 4, 8})
        if (!IsZero(text_of(TextJiaBan(i)))) return true;
    return false;
}

// Whether a pay slip shows the figure: a typed amount only when it is not zero; a result always,
// except the overtime figures of a kind worked for no hours (their rates would only be noise).
bool Shown(ControlId field, const std::function<std::string(ControlId)>& text_of) {
    if (OvertimeWithoutHours(field, text_of)) return false;
    if (field == TextPerMes(10)) return AnyOvertime(text_of);
    if (field_role(field) == Role::Input) return !IsZero(text_of(field));
    return true;
}

std::string Spaces(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

}  // namespace

int display_width(std::string_view utf8) {
    int width = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        width += IsCombining(c) ? 0 : IsWide(c) ? 2 : 1;
        i += static_cast<std::size_t>(length);
    }
    return width;
}

namespace {

// The groups with a figure to show, each with the lines it shows.
std::vector<std::pair<const StatementGroup*, std::vector<const StatementLine*>>> ShownLines(
    const std::vector<StatementGroup>& groups, const std::function<std::string(ControlId)>& text_of) {
    std::vector<std::pair<const StatementGroup*, std::vector<const StatementLine*>>> kept;
    for (const StatementGroup& g : groups) {
        std::vector<const StatementLine*> lines;
        for (const StatementLine& l : g.lines)
            if (Shown(l.field, text_of)) lines.push_back(&l);
        if (!lines.empty()) kept.emplace_back(&g, std::move(lines));
    }
    return kept;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string format_statement(const std::vector<StatementGroup>& groups,
                             const std::function<std::string(ControlId)>& text_of) {
    if (text_of(TextFinall(6)).empty()) return "";
    struct Row {
        const StatementLine* line;
        std::string whole, fraction;  // the figure split at its point, to line the points up
    };
    std::vector<std::pair<const StatementGroup*, std::vector<Row>>> kept;
    int caption_width = 0, whole_width = 0, fraction_width = 0;
    for (const auto& [g, lines] : ShownLines(groups, text_of)) {
        std::vector<Row> rows;
        for (const StatementLine* l : lines) {
            const std::string text = text_of(l->field);
            const std::size_t point = text.find('.');
            Row r{l, text.substr(0, point), point == std::string::npos ? "" : text.substr(point)};
            caption_width = std::max(caption_width, display_width(l->caption));
            whole_width = std::max(whole_width, display_width(r.whole));
            fraction_width = std::max(fraction_width, display_width(r.fraction));
            rows.push_back(std::move(r));
        }
        kept.emplace_back(g, std::move(rows));
    }
    std::string out;
    for (const auto& [group, rows] : kept) {
        if (!out.empty()) out += '\n';
        out += group->caption + '\n';
        for (const Row& r : rows) {
            out += "  " + r.line->caption + Spaces(caption_width - display_width(r.line->caption)) + "  ";
            out += Spaces(whole_width - display_width(r.whole)) + r.whole + r.fraction;
            out += Spaces(fraction_width - display_width(r.fraction)) + ' ' + r.line->unit + '\n';
        }
    }
    return out;
}

std::string format_statement_csv(const std::vector<StatementGroup>& groups,
                                 const std::function<std::string(ControlId)>& text_of) {
    if (text_of(TextFinall(6)).empty()) return "";
    std::string csv(kCsvStart);
    csv += CsvLine({"分组", "项目", "金额", "单位"});
    for (const auto& [g, lines] : ShownLines(groups, text_of))
        for (const StatementLine* l : lines)
            csv += CsvLine({Trimmed(g->caption), Trimmed(l->caption), text_of(l->field), Trimmed(l->unit)});
    return csv;
}

}  // namespace kes::calc
