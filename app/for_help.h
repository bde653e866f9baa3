// ForHelp: the help window, a framed picture that explains the pay tab. It has no code of its
// own beyond its frame: it is shown modally over the main window and unloaded when closed.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/forms/control_factory.h"
#include "platform/forms/design.h"
#include "platform/forms/form.h"
#include "platform/gfx/surface.h"
#include "platform/services/status.h"

namespace kes::ui {
class Desktop;
}

namespace kes::app {

forms::FormDesign ForHelpDesign();

// The help picture as a PNG, drawn by the build from the main window's pay tab with the set
// wage 3000 (tools/kestrane-help-picture).
std::span<const std::uint8_t> HelpPicturePng();

class ForHelp {
public:
    explicit ForHelp(ui::Desktop& desktop);
    ~ForHelp();
    ForHelp(const ForHelp&) = delete;
    ForHelp& operator=(const ForHelp&) = delete;

    // Loads the window if it is not loaded, shows it centred on the screen, modal over `owner`,
    // and returns when it has been closed. A window whose design does not load is not shown:
    // the failure goes to the error output and comes back.
    services::Status ShowModal(ui::Hwnd owner);
    void Unload();
    // The window while it is loaded; nullptr otherwise.
    forms::Form* form() const { return form_.get(); }

private:
    services::Status Load(ui::Hwnd owner);

    ui::Desktop& desktop_;
    forms::ControlFactory factory_;
    std::unique_ptr<forms::Form> form_;
    std::shared_ptr<const gfx::Surface> picture_;
};

}  // namespace kes::app
