#include "dialog/show_message.h"

#include <memory>

#include "dialog/for_msgx.h"
#include "platform/ui/desktop.h"

namespace kes::dialog {

std::int32_t ShowMessage(std::string_view text, std::int32_t flags, std::string_view title, ui::Hwnd owner) {
    // One dialog object for the program, made at the first message; a new desktop (a test's)
    // gets a dialog of its own.
    static std::unique_ptr<ForMsgx> dialog;
    static std::uint64_t dialog_desktop = 0;
    ui::Desktop* desktop = ui::Desktop::Current();
    if (!desktop) return kResultNone;
    // Between messages the dialog holds no window, so one made for a desktop now gone can go.
    if (!dialog || dialog_desktop != desktop->Serial()) {
        dialog.reset();
        dialog = std::make_unique<ForMsgx>(*desktop);
        dialog_desktop = desktop->Serial();
    }
    return dialog->dwMessageBox(text, flags, title, owner);
}

}  // namespace kes::dialog
