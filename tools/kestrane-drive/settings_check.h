// The check a drive runs on the settings file the program leaves behind: that it parses, and that
// every value in it is one its field could hold.
#pragma once

#include "platform/services/status.h"

namespace kes::services {
class SettingsStore;
}

namespace kes::drive {

// The file parses, and each value it holds is one its field could hold: every character one the
// key filter lets through or one a result text carries (copy and paste bring those into an input
// field), and the text left as it is by the field's change rule. Missing keys are fine.
services::Status CheckSettings(const services::SettingsStore& store);

}  // namespace kes::drive
