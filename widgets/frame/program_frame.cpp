/*
 * Gives the program's default frame settings to every kzForms control in a form design, and reads
 * the program's design text with those defaults applied.
 */
#include "widgets/frame/program_frame.h"

#include <cstdint>

#include "platform/forms/property_bag.h"

namespace kes::frame {

void GiveProgramFrame(forms::FormDesign& design) {
    const forms::PropertyBag::Entry kFrame[] = {
        {"ThemeColor", std::int64_t{5}},
        {"Style", std::int64_t{5}},
        {"BorderStyle", std::int64_t{0}},
        {"MaxButton", false},
        {"ColorFrom", forms::OleColor{0x00404040}},
        {"ColorTo", forms::OleColor{0x00FFFFFF}},
        {"CustomBackColor", forms::OleColor{0x00E0E0E0}},
    };
    for (forms::ControlDesign& c : design.controls) {
        // Controls of other kinds are left alone, and a setting the design already has is kept, so
        // a window's own design overrides the shared frame.
        if (!forms::equal_names(c.kind, "kzForms")) continue;
        for (const forms::PropertyBag::Entry& e : kFrame)
            if (!c.settings.contains(e.key)) c.settings.set(e.key, e.value);
    }
}

forms::FormDesign ReadProgramDesign(std::string_view text) {
    // Text that fails to parse becomes an empty design with no controls, so GiveProgramFrame then
    // changes nothing.
    forms::FormDesign design = forms::parse_design(text).value_or(forms::FormDesign{});
    GiveProgramFrame(design);
    return design;
}

}  // namespace kes::frame
