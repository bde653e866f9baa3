#include "app/for_help.h"

#include <string_view>

#include "app/for_main.h"
#include "app/help_picture.h"
#include "calc/fields.h"
#include "platform/forms/picture_box.h"
#include "platform/services/settings_store.h"
#include "platform/ui/desktop.h"
#include "widgets/frame/kzforms.h"
#include "widgets/frame/program_frame.h"

namespace kes::app {

// Built from for_help.design.
std::string_view ForHelpDesignText();

namespace {

// A control's place in its window's picture.
gfx::Rect PlaceIn(ui::Desktop& desktop, const forms::Form& form, const forms::Control* c) {
    if (!c || !c->hwnd()) return {};
    const gfx::Point top = desktop.ClientToScreen(form.hwnd(), {0, 0});
    const gfx::Point at = desktop.ClientToScreen(c->hwnd(), {0, 0});
    const gfx::Rect r = desktop.GetClientRect(c->hwnd());
    return {at.x - top.x, at.y - top.y, r.width, r.height};
}

}  // namespace

forms::FormDesign ForHelpDesign() { return frame::ReadProgramDesign(ForHelpDesignText()); }

std::shared_ptr<const gfx::Surface> ProgramHelpPicture(ui::Desktop& desktop) {
    // A copy that touches no setting, never shown: its store has no file.
    services::SettingsStore no_file = services::SettingsStore::at_path("");
    ForMain sample(desktop, no_file);
    if (!sample.Load(nullptr)) return nullptr;
    sample.view().set_text(calc::TextPerMes(0), "3000");
    forms::Form& form = *sample.form();
    const gfx::Surface window = desktop.RenderPicture(form.hwnd());
    HelpAnchors a;
    a.check_ji = PlaceIn(desktop, form, form.Find("CheckJi"));
    a.wage_field = PlaceIn(desktop, form, form.Find("TextPerMes", 0));
    a.check_old = PlaceIn(desktop, form, form.Find("CheckOld"));
    a.compute = PlaceIn(desktop, form, form.Find("ComComputer"));
    const gfx::Rect exit = PlaceIn(desktop, form, form.Find("ComExit"));
    const gfx::Rect strip = PlaceIn(desktop, form, form.Find("ucXTab1"));
    // From the tab headers down to the exit button, across the whole window.
    a.crop = {0, strip.y, window.width(), exit.y + exit.height + 6 - strip.y};
    auto picture = std::make_shared<gfx::Surface>(HelpPicture(window, a));
    sample.Unload();
    return picture;
}

ForHelp::ForHelp(ui::Desktop& desktop) : desktop_(desktop), factory_(ProgramFactory()) {}

ForHelp::~ForHelp() { Unload(); }

void ForHelp::Load(ui::Hwnd owner) {
    form_ = std::make_unique<forms::Form>(desktop_, ForHelpDesign(), owner);
    form_->Load(factory_);
    frame::GiveProgramIcon(*form_);
    if (!picture_) picture_ = ProgramHelpPicture(desktop_);
    if (auto* box = form_->FindAs<forms::PictureBox>("Picture1"); box && picture_) box->SetPicture(picture_);
}

void ForHelp::ShowModal(ui::Hwnd owner) {
    if (!form_ || !form_->hwnd()) Load(owner);
    // Owned by the main window, centred on the screen.
    form_->ShowModal(0);
    Unload();
}

void ForHelp::Unload() {
    if (!form_) return;
    form_->Unload();
    desktop_.DeleteLater(std::move(form_));
}

}  // namespace kes::app
