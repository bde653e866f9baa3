/*
 * Splits a control reference into its name and optional array index; the returned name is a view
 * into the caller's text, which must outlive it.
 */
#include "platform/forms/control_ref.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace kes::forms {

std::optional<ControlRef> ParseControlRef(std::string_view text) {
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos) {
        if (text.empty() || text.find(')') != std::string_view::npos) return std::nullopt;
        return ControlRef{text, -1};
    }
    if (open == 0 || text.back() != ')') return std::nullopt;
    // For "A(12)", open is 1 and the slice starts at 2 and runs 5 - 1 - 2 = 2 characters, giving
    // "12".
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    if (digits.empty()) return std::nullopt;
    // from_chars takes a leading '-'; an index never has one.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int index = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), index).ec != std::errc())
        return std::nullopt;  // too large for an index
    return ControlRef{text.substr(0, open), index};
}

}  // namespace kes::forms
