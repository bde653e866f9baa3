// The names assistive technology reads for the fields of a window: each field is named by the
// caption on its left and described by the unit on its right, as a sighted user reads the row.
#pragma once

namespace kes::forms {
class Form;
}

namespace kes::app {

// Names every numeric field of `form` that has a caption beside it. Two fields sharing one
// caption with a "/" in it ("社保基数上/下限") take one half each ("社保基数上限", "社保基数下限").
void NameFieldsByCaptions(forms::Form& form);

// What the main window's design leaves unsaid for a listener: the notes' names, the old-wage
// field's unit, and that the tax table is one of three.
void DescribeMainWindow(forms::Form& form);

}  // namespace kes::app
