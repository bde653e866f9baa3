/*
 * Turns an error number and a routine name into the TabError the strip hands back.
 */
#include "widgets/tabstrip/tab_result.h"

namespace kes::tabstrip {

// Numbers 5, 9 and 380 get their own text and any other number the generic one. MakeTabError(9,
// "TabCaption") gives source "ucXTab.TabCaption".
TabError MakeTabError(std::int32_t number, std::string_view routine) {
    TabError e;
    e.number = number;
    switch (number) {
        case kErrInvalidCall: e.description = "Invalid procedure call or argument"; break;
        case kErrSubscript: e.description = "Subscript out of range"; break;
        case kErrInvalidValue: e.description = "Invalid property value"; break;
        default: e.description = "Application-defined or object-defined error"; break;
    }
    e.source = "ucXTab." + std::string(routine);
    return e;
}

}  // namespace kes::tabstrip
