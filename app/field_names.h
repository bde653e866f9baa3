// The names assistive technology reads for the fields of a window: each field is named by the
// caption on its left and described by the unit on its right, as a sighted user reads the row.
#pragma once

namespace kes::forms {
class Form;
}

namespace kes::app {

// Names every numeric field of `form` that has a caption beside it.
void NameFieldsByCaptions(forms::Form& form);

}  // namespace kes::app
