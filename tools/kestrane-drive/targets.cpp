/*
 * Turns the names in a script line into controls and points on the screen. FindControl splits an
 * optional form name at the first dot, looks that form up among the visible top-level windows (or
 * asks the main-window callback when no form is named) and parses the rest as a control reference.
 * Target decides whether words[1] is a pair of screen coordinates or a control path. For a
 * control, PointIn checks that it is shown and enabled and that the point lies inside every
 * parent's client area. Each failure comes back as a Status message.
 */
#include "tools/kestrane-drive/targets.h"

#include <cctype>
#include <optional>
#include <utility>

#include "platform/forms/event_table.h"
#include "platform/forms/form.h"
#include "platform/ui/by_handle.h"
#include "platform/ui/desktop.h"
#include "tools/kestrane-drive/drive.h"

namespace kes::drive {

using services::Status;

gfx::Rect ScreenRect(ui::Desktop& desktop, ui::Hwnd h) {
    // The client origin is mapped to the screen and paired with the client size. For example, a
    // 100x20 client whose (0,0) maps to (300,200) gives {300,200,100,20}.
    const gfx::Point origin = ui::ByHandle(desktop).ClientToScreen(h, {0, 0});
    const gfx::Rect client = ui::ByHandle(desktop).GetClientRect(h);
    return {origin.x, origin.y, client.width, client.height};
}

TargetFinder::TargetFinder(ui::Desktop& desktop, std::function<forms::Form*()> main)
    : desktop_(desktop), main_(std::move(main)) {}

forms::Form* TargetFinder::FormNamed(std::string_view name) const {
    for (ui::Hwnd h : desktop_.GetTopLevelWindows()) {
        auto* f = dynamic_cast<forms::Form*>(desktop_.WindowObject(h));
        // A form without a window handle is passed over even when its name matches.
        if (f && f->hwnd() && f->Name() == name && ui::ByHandle(desktop_).IsVisible(h)) return f;
    }
    return nullptr;
}

Status TargetFinder::FindControl(std::string_view path, forms::Control*& found) const {
    found = nullptr;
    forms::Form* form = main_();
    std::string_view control = path;
    // Only the first dot splits the path, so "Dlg.Text1" means form Dlg and control Text1. A path
    // with no dot looks in the main window.
    if (const std::size_t dot = path.find('.'); dot != std::string_view::npos) {
        form = FormNamed(path.substr(0, dot));
        control = path.substr(dot + 1);
        if (!form) return Status::failure("no window named " + std::string(path.substr(0, dot)));
    }
    // This is reached only when no form was named and the main-window callback returned nullptr.
    if (!form) return Status::failure("the main window is closed");
    const auto ref = forms::ParseControlRef(control);
    found = ref ? form->Find(ref->name, ref->index) : nullptr;
    if (!found) return Status::failure("no control named " + std::string(path));
    return Status::success();
}

// The control's centre (or the point X Y inside it, words[first] and words[first + 1], when the
// words end at `end`) on the screen, if it can be reached there.
Status TargetFinder::PointIn(forms::Control& c, const std::vector<std::string>& words, std::size_t first,
                             std::size_t end, gfx::Point& point) const {
    if (!c.hwnd() || !ui::ByHandle(desktop_).IsShownOnScreen(c.hwnd())) return Status::failure("the control is hidden");
    if (!ui::ByHandle(desktop_).IsEnabledForInput(c.hwnd())) return Status::failure("the control is disabled");
    const gfx::Rect r = ScreenRect(desktop_, c.hwnd());
    // The default point is the centre of the client area: {300,200,100,20} gives (350,210).
    gfx::Point p{r.x + r.width / 2, r.y + r.height / 2};
    // X and Y count from the control's top-left corner, not from its centre: "Text1 5 4" on the
    // control above aims at (305,204).
    if (end == first + 2) {
        const auto x = Whole(words[first]), y = Whole(words[first + 1]);
        if (!x || !y) return Status::failure("expected NAME or NAME X Y");
        p = {r.x + *x, r.y + *y};
    } else if (end != first) {
        return Status::failure("expected NAME or NAME X Y");
    }
    // A control on a page not shown lies outside its containers.
    for (ui::Hwnd h = desktop_.GetParent(c.hwnd()); h; h = desktop_.GetParent(h))
        if (!ScreenRect(desktop_, h).contains(p)) return Status::failure("the control is not in view");
    point = p;
    return Status::success();
}

Status TargetFinder::Target(const std::vector<std::string>& w, std::size_t tail, gfx::Point& point) const {
    // w[0] is the line's own word, so at least one target word must come before the `tail`
    // trailing words.
    if (w.size() < 2 + tail) return Status::failure("expected NAME [X Y] or X Y");
    const std::size_t end = w.size() - tail;
    // A leading minus or digit makes the target a screen point, so a control path cannot begin
    // with either.
    if (w[1].front() == '-' || std::isdigit(static_cast<unsigned char>(w[1].front()))) {
        // Screen coordinates must be exactly two words, ending at index 3. Any other count leaves
        // y empty and the line fails.
        const auto x = Whole(w[1]), y = end == 3 ? Whole(w[2]) : std::nullopt;
        if (!x || !y) return Status::failure("expected X Y on the screen");
        point = {*x, *y};
        return Status::success();
    }
    forms::Control* c = nullptr;
    if (Status found = FindControl(w[1], c); !found) return found;
    return PointIn(*c, w, 2, end, point);
}

}  // namespace kes::drive
