// The frame every window of the program wears, kept once: the dark skin without a maximize
// button. Each window's design names only where its own frame differs.
#pragma once

#include <string_view>

#include "platform/forms/design.h"

namespace kes::frame {

// Gives every kzForms control of `design` the program's frame settings it does not set itself.
void GiveProgramFrame(forms::FormDesign& design);

// Reads one of the program's own designs and gives it the program's frame. A fault in the text
// is a fault of the program: it reads as an empty design, which the window's tests catch.
forms::FormDesign ReadProgramDesign(std::string_view text);

}  // namespace kes::frame
