// The help window's picture while it is being drawn: there is none yet, and drawing it opens no
// help window.
#include "app/for_help.h"

namespace kes::app {

std::span<const std::uint8_t> HelpPicturePng() { return {}; }

}  // namespace kes::app
