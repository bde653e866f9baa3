/*
 * Shows the help window. Load builds the design, finds Picture1 and gives it the help picture with
 * an accessible name and description. ShowModal loads the window on demand, shows it modally and
 * unloads it once it closes. The decoded picture is kept in picture_ across loads, so each showing
 * builds new controls but the PNG is decoded only once it succeeds.
 */
#include "app/for_help.h"

#include <optional>
#include <string_view>
#include <utility>

#include "app/for_main.h"
#include "app/help_text.h"
#include "platform/forms/picture_box.h"
#include "platform/gfx/png.h"
#include "platform/ui/desktop.h"
#include "widgets/frame/kzforms.h"
#include "widgets/frame/program_frame.h"

namespace kes::app {

// Built from for_help.design.
std::string_view ForHelpDesignText();

namespace {

// Returns nullptr when the PNG does not decode; the window is then shown without a picture.
std::shared_ptr<const gfx::Surface> BuiltInPicture() {
    std::optional<gfx::Surface> read = gfx::decode_png(HelpPicturePng());
    if (!read) return nullptr;
    return std::make_shared<const gfx::Surface>(std::move(*read));
}

}  // namespace

forms::FormDesign ForHelpDesign() { return frame::ReadProgramDesign(ForHelpDesignText()); }

ForHelp::ForHelp(ui::Desktop& desktop) : desktop_(desktop), factory_(ProgramFactory()) {}

ForHelp::~ForHelp() { Unload(); }

services::Status ForHelp::Load(ui::Hwnd owner) {
    form_ = std::make_unique<forms::Form>(desktop_, ForHelpDesign(), owner);
    if (services::Status loaded = forms::LoadWindow(*form_, factory_, "kestrane: the help window's design"); !loaded)
        return loaded;
    forms::PictureBox* box = nullptr;
    forms::PartFinder find(*form_);
    find(box, "Picture1");
    if (services::Status found = find.Done("kestrane: the help window's design"); !found) return found;
    frame::GiveProgramIcon(*form_);
    form_->SetEscapeCloses(true);
    // A failed decode leaves picture_ empty, so the next Load tries again.
    if (!picture_) picture_ = BuiltInPicture();
    if (picture_) {
        box->SetPicture(picture_);
        // A listener hears the picture's callouts.
        box->SetAccessibleName(form_->Caption());
        box->SetAccessibleDescription(HelpPictureText());
    }
    return services::Status::success();
}

services::Status ForHelp::ShowModal(ui::Hwnd owner) {
    if (!form_ || !form_->hwnd())
        if (services::Status loaded = Load(owner); !loaded) return loaded;
    // Owned by the main window, centred on the screen.
    form_->ShowModal(0);
    // Unloading after each showing means the next one rebuilds the window.
    Unload();
    return services::Status::success();
}

void ForHelp::Unload() { forms::ReleaseWindow(desktop_, form_); }

}  // namespace kes::app
