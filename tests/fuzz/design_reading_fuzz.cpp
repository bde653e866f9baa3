// The design reader on any input: no crash, no sanitizer report, a refusal that names a line of
// the text, and a design it accepts written out by format_design and read back as the same design.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/forms/design.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kes::forms::DesignParseError error;
    const auto design = kes::forms::parse_design(text, &error);
    if (!design) {
        const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        if (error.message.empty() || error.line < 1 || error.line > lines) std::abort();
        return 0;
    }
    const std::string written = kes::forms::format_design(*design);
    const auto again = kes::forms::parse_design(written, &error);
    if (!again || !(*again == *design)) std::abort();
    return 0;
}
