// Events as controls raise them: a token per event that names it and carries the type of its
// argument record, so a handler that takes the wrong record does not compile; and the argument
// records of the standard events, shared by every control so a holder handles the same event
// the same way whichever control raises it.
#pragma once

#include <cstdint>
#include <string_view>

namespace kes::forms {

namespace detail {
// One address per argument record type: how a token says which record it carries.
template <class A>
inline constexpr char kArgsTag = 0;
}  // namespace detail

// An event as a control lists it, whatever record it carries (names compare without regard to case).
struct EventName {
    std::string_view name;
    const void* args = nullptr;  // detail::kArgsTag of the record type
};

// An event carrying an argument record of type A (void: none). The tokens below are the ones
// controls raise; a table of cases may make one from a name, and the load checks it then.
template <class A = void>
struct Event : EventName {
    using Args = A;
    constexpr explicit Event(std::string_view n) : EventName{n, &detail::kArgsTag<A>} {}
};

// MouseDown, MouseMove, MouseUp: Button and Shift are bit sets (ui::kLeftButton,
// ui::kShiftMask ...); X and Y are in the control's pixels.
struct MouseArgs {
    std::int16_t button = 0;
    std::int16_t shift = 0;
    float x = 0;
    float y = 0;
};

// KeyDown, KeyUp: a key code (ui::VK_...) and the shift state; a handler may change both
// (a key code set to 0 means the control does nothing more with the key).
struct KeyArgs {
    std::int16_t key_code = 0;
    std::int16_t shift = 0;
};

// KeyPress: the character about to be typed, as a Unicode code point (8 is Backspace,
// 13 Enter, 27 Escape). A handler sets 0 to swallow it or another code to replace it.
struct KeyPressArgs {
    std::int32_t key_ascii = 0;
};

// QueryUnload: set cancel to keep the form.
struct QueryUnloadArgs {
    bool cancel = false;
};

// The standard control events.
inline constexpr Event<> kClick{"Click"};
inline constexpr Event<> kDblClick{"DblClick"};
inline constexpr Event<> kChange{"Change"};
inline constexpr Event<KeyArgs> kKeyDown{"KeyDown"};
inline constexpr Event<KeyArgs> kKeyUp{"KeyUp"};
inline constexpr Event<KeyPressArgs> kKeyPress{"KeyPress"};
inline constexpr Event<MouseArgs> kMouseDown{"MouseDown"};
inline constexpr Event<MouseArgs> kMouseMove{"MouseMove"};
inline constexpr Event<MouseArgs> kMouseUp{"MouseUp"};
inline constexpr Event<> kGotFocus{"GotFocus"};
inline constexpr Event<> kLostFocus{"LostFocus"};
inline constexpr Event<> kTimer{"Timer"};

// The form's own events, raised under the form's name (KeyDown, KeyUp and KeyPress too, with
// key preview on).
inline constexpr Event<> kLoad{"Load"};
inline constexpr Event<> kActivate{"Activate"};
inline constexpr Event<> kDeactivate{"Deactivate"};
inline constexpr Event<QueryUnloadArgs> kQueryUnload{"QueryUnload"};
inline constexpr Event<> kUnload{"Unload"};

}  // namespace kes::forms
