// The door to a window's verbs by handle, for the code that holds only a handle: the message hook
// (its routines take lng_hWnd), the drive, the accessibility bridge and tests. Everything else
// calls a window's verbs on its ui::Window; widgets, forms, dialogs and the program's windows never
// include this header (a test reads their sources for it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/gfx/geometry.h"
#include "platform/gfx/region.h"
#include "platform/gfx/surface.h"
#include "platform/ui/cursor.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message.h"

namespace kes::ui {

// Used on the spot: `ui::ByHandle(desktop).ShowWindow(h, true)`. The verbs are Desktop's, as
// documented there.
class ByHandle {
public:
    explicit ByHandle(Desktop& desktop) : desktop_(desktop) {}

    void DestroyWindow(Hwnd hwnd) const { desktop_.DestroyWindow(hwnd); }
    bool SetParent(Hwnd hwnd, Hwnd new_parent) const { return desktop_.SetParent(hwnd, new_parent); }
    Hwnd GetTopLevel(Hwnd hwnd) const { return desktop_.GetTopLevel(hwnd); }
    Hwnd GetOwner(Hwnd hwnd) const { return desktop_.GetOwner(hwnd); }
    gfx::Rect GetWindowRect(Hwnd hwnd) const { return desktop_.GetWindowRect(hwnd); }
    gfx::Rect GetClientRect(Hwnd hwnd) const { return desktop_.GetClientRect(hwnd); }
    void SetWindowRect(Hwnd hwnd, gfx::Rect rect) const { desktop_.SetWindowRect(hwnd, rect); }
    void ShowWindow(Hwnd hwnd, bool visible) const { desktop_.ShowWindow(hwnd, visible); }
    bool IsVisible(Hwnd hwnd) const { return desktop_.IsVisible(hwnd); }
    bool IsShownOnScreen(Hwnd hwnd) const { return desktop_.IsShownOnScreen(hwnd); }
    void EnableWindow(Hwnd hwnd, bool enabled) const { desktop_.EnableWindow(hwnd, enabled); }
    bool IsEnabled(Hwnd hwnd) const { return desktop_.IsEnabled(hwnd); }
    bool IsEnabledForInput(Hwnd hwnd) const { return desktop_.IsEnabledForInput(hwnd); }
    void SetWindowRgn(Hwnd hwnd, std::optional<gfx::Region> region) const {
        desktop_.SetWindowRgn(hwnd, std::move(region));
    }
    void SetTransparent(Hwnd hwnd, bool transparent) const { desktop_.SetTransparent(hwnd, transparent); }
    void SetBackground(Hwnd hwnd, std::uint32_t color) const { desktop_.SetBackground(hwnd, color); }
    std::uint32_t GetBackground(Hwnd hwnd) const { return desktop_.GetBackground(hwnd); }
    void SetWindowCursor(Hwnd hwnd, const Cursor& cursor) const { desktop_.SetWindowCursor(hwnd, cursor); }
    void SetWindowText(Hwnd hwnd, const std::string& utf8) const { desktop_.SetWindowText(hwnd, utf8); }
    std::string GetWindowText(Hwnd hwnd) const { return desktop_.GetWindowText(hwnd); }
    gfx::Point ScreenToClient(Hwnd hwnd, gfx::Point screen) const { return desktop_.ScreenToClient(hwnd, screen); }
    gfx::Point ClientToScreen(Hwnd hwnd, gfx::Point client) const { return desktop_.ClientToScreen(hwnd, client); }
    Hwnd SetCapture(Hwnd hwnd) const { return desktop_.SetCapture(hwnd); }
    void ReleaseCapture() const { desktop_.ReleaseCapture(); }
    void SetTextInput(Hwnd hwnd, bool on, gfx::Rect caret = {}) const { desktop_.SetTextInput(hwnd, on, caret); }
    bool SetTimer(Hwnd hwnd, std::uintptr_t id, int interval_ms) const {
        return desktop_.SetTimer(hwnd, id, interval_ms);
    }
    bool KillTimer(Hwnd hwnd, std::uintptr_t id) const { return desktop_.KillTimer(hwnd, id); }
    void InvalidateRect(Hwnd hwnd, std::optional<gfx::Rect> rect = std::nullopt) const {
        desktop_.InvalidateRect(hwnd, rect);
    }
    void UpdateWindow(Hwnd hwnd) const { desktop_.UpdateWindow(hwnd); }
    void SetRedraw(Hwnd hwnd, bool redraw) const { desktop_.SetRedraw(hwnd, redraw); }
    void SetWindowIcon(Hwnd top, const gfx::Surface& icon) const { desktop_.SetWindowIcon(top, icon); }
    void CenterWindow(Hwnd top, bool on_screen = false) const { desktop_.CenterWindow(top, on_screen); }
    void MinimizeWindow(Hwnd top) const { desktop_.MinimizeWindow(top); }
    void RestoreWindow(Hwnd top) const { desktop_.RestoreWindow(top); }
    bool IsMinimized(Hwnd top) const { return desktop_.IsMinimized(top); }
    void SetTopmost(Hwnd top, bool topmost) const { desktop_.SetTopmost(top, topmost); }

private:
    Desktop& desktop_;
};

}  // namespace kes::ui
