/*
 * Turns SDL input codes into the program's own: keys into VK_ key codes (letters and digits as
 * their uppercase ASCII characters), modifier masks into ShiftState, buttons into MouseButtons,
 * and CursorKind into SDL's stock pointers. Each function is a plain lookup with no state;
 * anything without a counterpart becomes 0, or the arrow pointer.
 */
#include "platform/ui/sdl_translate.h"

namespace kes::ui {

// The ranges are tried before the switch because SDL numbers these keys consecutively: SDLK_c is
// SDLK_a + 2, giving 'C', and SDLK_F3 gives VK_F1 + 2.
KeyCode KeyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(VK_F1 + (k - SDLK_F1));
    // Keypad 0 comes after keypad 9 in SDL's order, so this range starts at 1 and adds 1 back:
    // SDLK_KP_4 gives VK_NUMPAD0 + 1 + 3. Keypad 0 is handled in the switch.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<KeyCode>(VK_NUMPAD0 + 1 + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return VK_RETURN;
        // Left and right modifier keys fold into one code, so which side was pressed is lost.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return VK_MENU;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_KP_0: return VK_NUMPAD0;
        case SDLK_KP_PERIOD: return VK_DECIMAL;
        case SDLK_PERIOD: return VK_OEM_PERIOD;
        case SDLK_MINUS: return VK_OEM_MINUS;
        default: return 0;
    }
}

ShiftState ShiftFromSdl(Uint16 mod) {
    ShiftState s = 0;
    // KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover both sides; other modifiers, such as GUI and
    // the lock keys, are dropped.
    if (mod & KMOD_SHIFT) s |= kShiftMask;
    if (mod & KMOD_CTRL) s |= kCtrlMask;
    if (mod & KMOD_ALT) s |= kAltMask;
    return s;
}

MouseButtons ButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return kLeftButton;
        case SDL_BUTTON_RIGHT: return kRightButton;
        case SDL_BUTTON_MIDDLE: return kMiddleButton;
        default: return 0;
    }
}

MouseButtons ButtonsFromSdlState(Uint32 state) {
    MouseButtons b = 0;
    if (state & SDL_BUTTON_LMASK) b |= kLeftButton;
    if (state & SDL_BUTTON_RMASK) b |= kRightButton;
    if (state & SDL_BUTTON_MMASK) b |= kMiddleButton;
    return b;
}

SDL_SystemCursor SdlCursor(CursorKind k) {
    switch (k) {
        case CursorKind::Hand: return SDL_SYSTEM_CURSOR_HAND;
        case CursorKind::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
        case CursorKind::Wait: return SDL_SYSTEM_CURSOR_WAIT;
        case CursorKind::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case CursorKind::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorKind::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorKind::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case CursorKind::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
        case CursorKind::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
        case CursorKind::No: return SDL_SYSTEM_CURSOR_NO;
        // Arrow, and any kind not listed above.
        default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

}  // namespace kes::ui
