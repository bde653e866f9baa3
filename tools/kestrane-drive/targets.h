// Finding what a script line names: a shown window by its form's name, a control by
// "[Form.]Control[(i)]", and the point on the screen a pointer line aims at.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/services/status.h"
#include "platform/ui/message.h"

namespace kes::forms {
class Control;
class Form;
}  // namespace kes::forms

namespace kes::ui {
class Desktop;
}

namespace kes::drive {

// The client area of `h` on the screen.
gfx::Rect ScreenRect(ui::Desktop& desktop, ui::Hwnd h);

class TargetFinder {
public:
    // `main` gives the program's main window, or nullptr while it is closed.
    TargetFinder(ui::Desktop& desktop, std::function<forms::Form*()> main);

    // A loaded, shown form of the program by name.
    forms::Form* FormNamed(std::string_view name) const;

    // "[Form.]Control[(i)]", a control of the main window unless a form is named.
    services::Status FindControl(std::string_view path, forms::Control*& found) const;

    // What a pointer line aims at, from words[1] up to the last `tail` words: "NAME [X Y]", a
    // control (X Y inside it), or "X Y", a point on the screen whatever is there.
    services::Status Target(const std::vector<std::string>& words, std::size_t tail, gfx::Point& point) const;

private:
    services::Status PointIn(forms::Control& c, const std::vector<std::string>& words, std::size_t first,
                             std::size_t end, gfx::Point& point) const;

    ui::Desktop& desktop_;
    std::function<forms::Form*()> main_;
};

}  // namespace kes::drive
