// ShowMessage: the one call through which the program shows a notice or a warning.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ui/message.h"

namespace kes::dialog {

// Flags: a buttons code (0 "OK", 1 "OK" "Cancel", 2 "OK" "Ignore", 3 "Yes" "No", 4 "Yes" "No"
// "Cancel") plus a style value (0, 16, 32, 48 or 64) that changes nothing in the look.
// Shows the program's message dialog modally over `owner` on the current desktop and returns
// what ForMsgx::dwMessageBox returns; 0 when no desktop exists.
std::int32_t ShowMessage(std::string_view text, std::int32_t flags, std::string_view title, ui::Hwnd owner = 0);

// Whether the dialog's faces, as installed here, draw every character of `text` (else some
// would show as boxes).
bool MessageReadable(std::string_view text);

}  // namespace kes::dialog
