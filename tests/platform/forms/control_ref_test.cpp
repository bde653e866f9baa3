/*
 * Runs ParseControlRef over a table of texts. A bare name gives index -1. A name followed by a
 * parenthesised non-negative number gives that number. Every other shape yields no reference.
 */
#include "platform/forms/control_ref.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace kes::forms {
namespace {

TEST(ControlRefTest, ReadsANameWithAnOptionalIndex) {
    struct Case {
        const char* text;
        // Empty when parsing must fail; otherwise the expected name and index.
        std::optional<std::pair<std::string, int>> ref;
    };
    // The refusals cover a missing name, unclosed or empty parentheses, a negative or non-digit
    // index, text after the closing parenthesis, and an index too large for an int.
    const Case cases[] = {
        {"TextPerMes", std::pair<std::string, int>{"TextPerMes", -1}},
        {"TextPerMes(0)", std::pair<std::string, int>{"TextPerMes", 0}},
        {"TextPerMes(12)", std::pair<std::string, int>{"TextPerMes", 12}},
        {"", std::nullopt},
        {"(0)", std::nullopt},
        {"TextPerMes(", std::nullopt},
        {"TextPerMes()", std::nullopt},
        {"TextPerMes(-1)", std::nullopt},
        {"TextPerMes(1)x", std::nullopt},
        {"TextPerMes(x)", std::nullopt},
        {"TextPerMes)", std::nullopt},
        {"TextPerMes(99999999999)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ControlRef> ref = ParseControlRef(c.text);
        // Presence is asserted first, so a mismatch ends this case before the fields of an empty
        // optional are read.
        ASSERT_EQ(ref.has_value(), c.ref.has_value());
        if (!ref) continue;
        EXPECT_EQ(ref->name, c.ref->first);
        EXPECT_EQ(ref->index, c.ref->second);
    }
}

}  // namespace
}  // namespace kes::forms
