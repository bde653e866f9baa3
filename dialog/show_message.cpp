#include "dialog/show_message.h"

#include "dialog/for_msgx.h"
#include "platform/ui/desktop.h"

namespace kes::dialog {

std::int32_t ShowMessage(std::string_view text, std::int32_t flags, std::string_view title, ui::Hwnd owner) {
    ui::Desktop* desktop = ui::Desktop::Current();
    if (!desktop) return kResultNone;
    // A dialog lives for one message: a message shown from inside another's gets its own.
    ForMsgx dialog(*desktop);
    return dialog.dwMessageBox(text, flags, title, owner);
}

}  // namespace kes::dialog
