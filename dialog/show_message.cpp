#include "dialog/show_message.h"

#include <cstdint>

#include "dialog/for_msgx.h"
#include "platform/forms/design.h"
#include "platform/gfx/font.h"
#include "platform/ui/desktop.h"

namespace kes::dialog {

std::int32_t ShowMessage(std::string_view text, std::int32_t flags, std::string_view title, ui::Hwnd owner) {
    ui::Desktop* desktop = ui::Desktop::Current();
    if (!desktop) return kResultNone;
    // What the last press answered outlives its dialog (a call closed through the frame returns
    // it), on the desktop where it was answered.
    static std::uint64_t kept_on = 0;
    static std::int32_t kept = kResultNone;
    if (kept_on != desktop->Serial()) {
        kept_on = desktop->Serial();
        kept = kResultNone;
    }
    // A dialog lives for one message: one shown from inside another's gets its own.
    ForMsgx dialog(*desktop, kept);
    kept = dialog.dwMessageBox(text, flags, title, owner);
    return kept;
}

bool MessageReadable(std::string_view text) {
    for (const gfx::FontSpec& face : forms::design_fonts(ForMsgxDesign()))
        if (!gfx::Font(face).can_draw(text)) return false;
    return true;
}

}  // namespace kes::dialog
