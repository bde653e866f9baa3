/*
 * Registers the numeric text box and the check box with the control factory under their kind
 * names.
 */
#include "widgets/fields/field_kinds.h"

#include "widgets/fields/xp_checkbox.h"
#include "widgets/fields/xp_text.h"

namespace kes::fields {

void RegisterFieldKinds(forms::ControlFactory& factory) {
    factory.Register<XpText>("xpText");
    factory.Register<XpCheckbox>("xpCheckbox");
}

}  // namespace kes::fields
