// A tooltip: a small top-level window with a tip text, shown once the pointer has rested on its
// owner window for the desktop's usual delay, hidden when the pointer leaves, on a press or after
// a few seconds. One is shown at a time, and it never takes the focus.
#pragma once

#include <string>

#include "platform/accessibility/accessible.h"
#include "platform/gfx/font.h"
#include "platform/ui/desktop.h"
#include "platform/ui/window.h"

namespace kes::forms {

inline constexpr int kTipShowDelayMs = 500;
inline constexpr int kTipShowTimeMs = 5000;

class ToolTip : public ui::Window, public a11y::Accessible {
public:
    explicit ToolTip(ui::Window& owner);
    ~ToolTip() override;

    // The tip for where the pointer is now; empty hides it. A new text starts the delay again.
    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }
    void Hide();
    bool Shown() const { return IsVisible(); }

    a11y::Role AccessibleRole() const override { return a11y::Role::ToolTip; }
    std::string AccessibleName() const override { return text_; }

    // The tip's picture and size for a text.
    static gfx::Size SizeFor(const std::string& text);
    static void PaintTip(gfx::Canvas& canvas, const std::string& text, gfx::Size size);

protected:
    void OnPaint(gfx::Canvas& canvas, gfx::Rect dirty) override;
    void OnTimer(std::uintptr_t id) override;

private:
    ui::Hwnd owner_;
    std::string text_;
};

}  // namespace kes::forms
