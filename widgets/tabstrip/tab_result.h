// The one way the tab strip hands a failure back: the error's number and description, and the
// source "ucXTab." followed by the routine that failed. Nothing is thrown across the widget.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace kes::tabstrip {

struct TabError {
    std::int32_t number = 0;  // 0: no failure
    std::string description;
    std::string source;  // "ucXTab.TabCaption"

    bool failed() const { return number != 0; }
};

// Error numbers and texts as the form runtime names them.
inline constexpr std::int32_t kErrInvalidCall = 5;
inline constexpr std::int32_t kErrSubscript = 9;
inline constexpr std::int32_t kErrInvalidValue = 380;

TabError MakeTabError(std::int32_t number, std::string_view routine);

struct Empty {};

// A value, or the failure that kept it from being produced (value then holds its default).
template <class T = Empty>
struct TabResult {
    T value{};
    TabError error;

    bool ok() const { return !error.failed(); }
    static TabResult Fail(std::int32_t number, std::string_view routine) {
        TabResult r;
        r.error = MakeTabError(number, routine);
        return r;
    }
};

}  // namespace kes::tabstrip
