// How a control is named in handlers, scripts and tools: a design name with an optional index.
// The one reader of that form; it knows no control, so the tools that name fields by it need
// nothing else of the forms.
#pragma once

#include <optional>
#include <string_view>

namespace kes::forms {

// A control as a handler names it: "TextPerMes(0)" is member 0 of the TextPerMes array,
// "TextPerMes" the whole array (index -1), or a control that is in no array.
struct ControlRef {
    std::string_view name;
    int index = -1;
};
// nullopt for any other text: an empty name, "A(", "A()", "A(-1)", "A(1)x".
std::optional<ControlRef> ParseControlRef(std::string_view text);

}  // namespace kes::forms
