// SDL's key codes, modifier and button states and stock pointers, said in the program's own
// terms for the SDL backend. Not for use outside platform/ui.
#pragma once

#include <SDL2/SDL.h>

#include "platform/ui/cursor.h"
#include "platform/ui/keys.h"

namespace kes::ui {

// 0 for a key the program has no code for.
KeyCode KeyFromSdl(SDL_Keycode k);
ShiftState ShiftFromSdl(Uint16 mod);
// 0 for a button the program does not use.
MouseButtons ButtonFromSdl(Uint8 b);
MouseButtons ButtonsFromSdlState(Uint32 state);
SDL_SystemCursor SdlCursor(CursorKind k);

}  // namespace kes::ui
