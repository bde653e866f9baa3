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
    Text,   // its text, its name, its value, its caret or selection
    State,  // checked, selected, read-only, a part's state
};

// A key as the user pressed or released it, before any window handles it.
struct KeyNotice {
    bool press = true;
    std::uint32_t key = 0;    // the window system's key code (ui::VK_...)
    std::uint32_t shift = 0;  // ui::ShiftState
};

class ChangeListener {
public:
    virtual ~ChangeListener() = default;
    virtual void WindowChanged(std::uint32_t hwnd, Change what) = 0;
    // True when the listener (a screen reader's command) consumed the key: no window sees it.
    virtual bool KeySeen(const KeyNotice& key) = 0;
};

// The one listener (the bridge); nullptr when none runs.
extern ChangeListener* g_change_listener;

inline void WindowChanged(std::uint32_t hwnd, Change what) {
    if (g_change_listener) g_change_listener->WindowChanged(hwnd, what);
}

inline bool KeySeen(const KeyNotice& key) { return g_change_listener && g_change_listener->KeySeen(key); }

}  // namespace kes::a11y
