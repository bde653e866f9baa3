// The dialog's window as its design keeps it (for_msgx.design, built into the program).
#include <string_view>

#include "dialog/for_msgx.h"
#include "widgets/frame/program_frame.h"

namespace kes::dialog {

// Built from for_msgx.design.
std::string_view ForMsgxDesignText();

forms::FormDesign ForMsgxDesign() { return frame::ReadProgramDesign(ForMsgxDesignText()); }

}  // namespace kes::dialog
