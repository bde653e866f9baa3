// kestrane-help-picture: draws the help window's picture from the program's own main window, so
// it always shows the layout the program has: the pay tab on the headless backend with the set
// wage 3000, in grey, with its callouts. The build runs it and builds the PNG into the program.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "app/for_main.h"
#include "calc/fields.h"
#include "platform/forms/form.h"
#include "platform/gfx/png.h"
#include "platform/services/headless.h"
#include "platform/services/settings_store.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless_backend.h"
#include "tools/kestrane-help-picture/help_picture.h"

namespace {

using namespace kes;

// A control's place in its window's picture.
gfx::Rect PlaceIn(const forms::Form& form, const forms::Control* c) {
    if (!c || !c->hwnd()) return {};
    const gfx::Point top = form.ClientToScreen({0, 0});
    const gfx::Point at = c->ClientToScreen({0, 0});
    const gfx::Size size = c->ClientSize();
    return {at.x - top.x, at.y - top.y, size.width, size.height};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        const bool help = argc == 2 && std::string(argv[1]) == "--help";
        std::fputs(
            "usage: kestrane-help-picture FILE\n"
            "Writes the help window's picture, drawn from the main window's pay tab, to FILE as a PNG.\n",
            help ? stdout : stderr);
        return help ? 0 : 2;
    }
    services::set_headless(true);
    auto backend = std::make_unique<ui::HeadlessBackend>();
    ui::HeadlessBackend& headless = *backend;
    ui::Desktop desktop(std::move(backend));
    // A store with no file: the fields show the built-in defaults and nothing is written.
    services::SettingsStore store = services::SettingsStore::at_path("");
    app::ForMain main(desktop, store);
    if (!main.Load(nullptr) || !main.DesignError().empty()) {
        std::fprintf(stderr, "kestrane-help-picture: the main window did not load: %s\n", main.DesignError().c_str());
        return 1;
    }
    main.view().set_text(calc::TextPerMes(0), "3000");
    forms::Form& form = *main.form();
    // Shown as a window only, not as the form shows itself, so no field takes the focus and none
    // shows a caret; then the desktop's focus goes to another program, and the frame takes the
    // look of a window in the background.
    static_cast<ui::Window&>(form).Show(true);
    headless.FocusByDesktop(desktop.GetNativeId(form.hwnd()));
    headless.FocusByDesktop(0);
    desktop.DoEvents();
    const gfx::Surface window = form.Picture();
    app::HelpAnchors a;
    a.check_ji = PlaceIn(form, main.ControlFor(calc::CheckJi));
    a.wage_field = PlaceIn(form, main.ControlFor(calc::TextPerMes(0)));
    a.check_old = PlaceIn(form, main.ControlFor(calc::CheckOld));
    a.compute = PlaceIn(form, form.Find("ComComputer"));
    const gfx::Rect exit = PlaceIn(form, form.Find("ComExit"));
    const gfx::Rect strip = PlaceIn(form, form.Find("ucXTab1"));
    // From the tab headers down to the exit button, across the whole window.
    a.crop = {0, strip.y, window.width(), exit.y + exit.height + 6 - strip.y};
    std::string error;
    const bool written = gfx::write_png(app::HelpPicture(window, a), argv[1], &error);
    main.Unload();
    if (!written) {
        std::fprintf(stderr, "kestrane-help-picture: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
