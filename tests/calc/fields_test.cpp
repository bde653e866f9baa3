#include "calc/fields.h"

#include <gtest/gtest.h>

#include <string>

namespace kes::calc {
namespace {

TEST(ControlNames, FindTheFieldsTheyName) {
    for (const ControlId field : all_fields()) {
        EXPECT_EQ(control_named(group_name(field.group), is_array(field.group) ? field.index : -1), field)
            << control_name(field);
    }
    EXPECT_EQ(all_fields().size(), 65u);
    EXPECT_EQ(control_named("CheckOld", -1), CheckOld);
}

// The window finds each control of the table by its design name and index once it loads: they
// must name the control that control_name names, the single controls with no index.
TEST(ControlNames, DesignNamesNameEveryControlOfTheTable) {
    for (const ControlId id : all_controls()) {
        const std::string design = std::string(group_name(id.group)) +
                                   (is_array(id.group) ? "(" + std::to_string(id.index) + ")" : std::string());
        EXPECT_EQ(design, control_name(id));
    }
    EXPECT_EQ(all_controls().size(), all_fields().size() + 4);
    EXPECT_FALSE(is_array(Group::Old));
    EXPECT_FALSE(is_array(Group::ComSave));
}

TEST(ControlNames, RefuseIndexesTheArrayLacks) {
    struct Case {
        const char* name;
        int index;
    };
    const Case cases[] = {{"TextPerJia", 7}, {"TextPerMes", 12}, {"TextPerMes", -1}, {"TextOld", 0},
                          {"textperMes", 1}, {"TextFinall", 10}, {"TextPerMesX", 1}, {"", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(control_named(c.name, c.index), std::nullopt) << c.name << " " << c.index;
    }
    EXPECT_EQ(control_name(TextPerJia(7)), "?");
    EXPECT_FALSE(is_field(TextComJia(7)));
    EXPECT_FALSE(is_field(CheckJi));
}

}  // namespace
}  // namespace kes::calc
