/*
 * Shows a tip text in its own hidden, topmost window after a delay, and hides it again later.
 * SetText stores the text, hides any tip already up and starts the show timer. When that fires,
 * OnTimer checks that the pointer is still over the owner or one of its children, hides any other
 * visible ToolTip, sizes and places the window below the pointer, shows it and starts the hide
 * timer. Each timer fires only once, because OnTimer kills it before acting. OnPaint draws the
 * text through PaintTip at the window's client size.
 */
#include "platform/forms/tooltip.h"

#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"

namespace kes::forms {
namespace {

// Timer ids, told apart in OnTimer: the first shows the tip and the second hides it.
constexpr std::uintptr_t kShowTimer = 1;
constexpr std::uintptr_t kHideTimer = 2;
// The tip sits this far below the pointer, so it never lies under it.
constexpr int kBelowPointer = 20;

const gfx::Font& TipFont() {
    static const gfx::Font font("Tahoma", 8.25, 400, 0);
    return font;
}

ui::WindowDesc TipWindow(ui::Hwnd owner) {
    ui::WindowDesc d;
    d.owner = owner;
    d.visible = false;
    d.topmost = true;
    d.show_in_taskbar = false;
    d.tooltip = true;
    d.rect = {0, 0, 1, 1};
    d.background = gfx::system_color_value(gfx::SystemColor::InfoBackground);
    return d;
}

}  // namespace

ToolTip::ToolTip(ui::Window& owner)
    : ui::Window(owner.desktop(), TipWindow(owner.GetTopLevel())), owner_(owner.hwnd()) {}

ToolTip::~ToolTip() = default;

gfx::Size ToolTip::SizeFor(const std::string& text) {
    const gfx::Size s = TipFont().text_extent(text);
    // Adds 4 pixels each side and 2 above and below, which matches the text origin {4, 2} in
    // PaintTip; a 60x13 text gives a 68x17 tip.
    return {s.width + 8, s.height + 4};
}

void ToolTip::PaintTip(gfx::Canvas& c, const std::string& text, gfx::Size size) {
    c.fill_rect({0, 0, size.width, size.height}, gfx::system_color(gfx::SystemColor::InfoBackground));
    c.frame_rect({0, 0, size.width, size.height}, gfx::system_color(gfx::SystemColor::InfoText));
    c.save();
    c.set_font(TipFont());
    c.set_text_color(gfx::system_color(gfx::SystemColor::InfoText));
    c.draw_text(text, {4, 2});
    c.restore();
}

void ToolTip::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    Hide();
    if (!text_.empty()) SetTimer(kShowTimer, kTipShowDelayMs);
}

void ToolTip::Hide() {
    // The tip's window goes with its owner's form; a late hide finds nothing to hide.
    if (!hwnd()) return;
    KillTimer(kShowTimer);
    KillTimer(kHideTimer);
    if (IsVisible()) Show(false);
}

void ToolTip::OnTimer(std::uintptr_t id) {
    // Killing the timer first makes every timer a one-shot, whichever branch runs next.
    KillTimer(id);
    if (id == kHideTimer) {
        Hide();
        return;
    }
    ui::Desktop& d = desktop();
    const gfx::Point pointer = d.GetCursorPos();
    const ui::Hwnd under = d.WindowFromPoint(pointer);
    // No tip shows if the text was cleared, the owner window is gone, or the pointer has left the
    // owner and its descendants.
    if (text_.empty() || !d.IsWindow(owner_) || !under || !d.IsSelfOrAncestor(owner_, under)) return;
    // One tip shows at a time: whichever else is up goes.
    for (const ui::Hwnd other : d.GetTopLevelWindows())
        if (auto* tip = dynamic_cast<ToolTip*>(d.WindowObject(other)); tip && tip != this && tip->IsVisible())
            tip->Hide();
    const gfx::Size size = SizeFor(text_);
    const gfx::Rect work = d.GetWorkAreaAt(pointer);
    int x = pointer.x, y = pointer.y + kBelowPointer;
    // Shifts left to stay in the work area: with the right edge at 1000, width 68 and the pointer
    // at x 980, x becomes 932.
    if (x + size.width > work.right()) x = work.right() - size.width;
    // If the tip would run off the bottom, it flips to sit above the pointer with a 4-pixel gap.
    if (y + size.height > work.bottom()) y = pointer.y - size.height - 4;
    SetBounds({x, y, size.width, size.height});
    Show(true);
    Invalidate();
    SetTimer(kHideTimer, kTipShowTimeMs);
}

void ToolTip::OnPaint(gfx::Canvas& canvas, gfx::Rect) { PaintTip(canvas, text_, ClientSize()); }

}  // namespace kes::forms
