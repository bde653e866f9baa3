// What changed about a window, told to the accessibility bridge when one runs. The window
// system and the widgets call WindowChanged; without a bridge the call is one test of a pointer,
// so a desktop without assistive technology pays nothing for it.
#pragma once

#include <cstdint>

namespace kes::a11y {

enum class Change {
    Created,
    Destroyed,  // told before the window's object is gone: the bridge must not look at it
    Shown,
    Hidden,
    Enabled,
    Moved,
    Focused,
    Activated,
    Text,   // its text, its name or its value
    State,  // checked, selected, read-only, a part's state
};

class ChangeListener {
public:
    virtual ~ChangeListener() = default;
    virtual void WindowChanged(std::uint32_t hwnd, Change what) = 0;
};

// The one listener (the bridge); nullptr when none runs.
extern ChangeListener* g_change_listener;

inline void WindowChanged(std::uint32_t hwnd, Change what) {
    if (g_change_listener) g_change_listener->WindowChanged(hwnd, what);
}

}  // namespace kes::a11y
