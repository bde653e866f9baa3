// kestrane: the salary calculator's window.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "app/for_main.h"
#include "app/program.h"
#include "calc/fields.h"
#include "platform/accessibility/atk_bridge.h"
#include "platform/forms/design.h"
#include "platform/gfx/font.h"
#include "platform/services/application.h"
#include "platform/services/settings_store.h"
#include "platform/services/single_copy.h"
#include "platform/ui/desktop.h"
#include "platform/ui/end_signals.h"
#include "platform/ui/sdl_backend.h"

namespace {

bool HasDesktop() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    kes::services::drop_relative_runtime_folder();
    if (argc > 1) {
        const std::string_view arg = argv[1];
        if (argc == 2 && (arg == "--help" || arg == "-h")) {
            std::printf("usage: kestrane\nOpens the 2010 salary and income-tax calculator's window.\n");
            return 0;
        }
        std::fprintf(stderr, "kestrane: takes no arguments: %s\n", argv[1]);
        return 2;
    }
    if (!HasDesktop()) {
        std::fprintf(stderr,
                     "kestrane: no desktop to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    kes::ui::SdlBackend::SetApplicationId(KESTRANE_APP_ID);
    kes::ui::SdlBackend::HoldOffSessionBus(true);
    // Whether assistive technology listens is asked beside the rest, so asking costs no time.
    std::unique_ptr<kes::a11y::AccessibilitySwitch> accessibility;
    std::thread ask([&accessibility] { accessibility = kes::a11y::AccessibilitySwitch::Ask(); });
    // SDL opens the display on a thread of its own while this one loads the fonts and builds
    // the window, which needs no display until it is shown.
    auto backend = std::make_unique<kes::ui::SdlBackend>(kes::ui::VideoDrivers::RealDisplay, kes::ui::Opening::Beside);
    kes::ui::SdlBackend& display = *backend;
    kes::gfx::preload_fonts(kes::forms::design_fonts(kes::app::ForMainDesign()));
    int status = 0;
    int ended_by = 0;
    {
        kes::ui::Desktop desktop(std::move(backend));
        kes::services::SingleCopy copy(kes::services::app_title());
        kes::services::SettingsStore store(kes::calc::kSettingsApplication, kes::calc::settings_groups());
        auto program = std::make_unique<kes::app::Program>(desktop, store, copy);
        program->Build();
        ask.join();
        // Before the single-copy lock is taken: a copy without a window must not hold it.
        if (!display.Ok()) {
            std::fprintf(stderr, "kestrane: cannot open the window: %s\n", display.Error().c_str());
            kes::services::end_process(1);
        }
        // The opener and the question are joined: this is the only thread.
        kes::ui::SdlBackend::HoldOffSessionBus(false);
        kes::ui::EndSignals signals(desktop);
        std::unique_ptr<kes::a11y::AccessibilityBridge> bridge;
        const auto start_bridge = [&desktop, &bridge] {
            std::string error;
            bridge = kes::a11y::AccessibilityBridge::Start(desktop, "kestrane", &error);
            if (!bridge) std::fprintf(stderr, "kestrane: no accessibility: %s\n", error.c_str());
        };
        if (accessibility->On())
            start_bridge();
        else
            accessibility->WatchForOn(desktop, start_bridge);
        // A second copy ends quietly; a window that could not load has said why, and fails.
        if (!program->Start()) {
            // A second copy ended by a signal while its notice was open ends by that signal too.
            if (const int signal = kes::ui::EndSignals::Received(); signal != 0) kes::ui::EndSignals::EndBy(signal);
            kes::services::end_process(program->main().DesignError().empty() ? 0 : 1);
        }
        status = desktop.Run() < 0 ? 1 : 0;
        ended_by = signals.Caught();
        // It watches the desktop's loop, which ends with this scope.
        accessibility.reset();
    }
    // Everything is closed; the parent learns that a signal ended us.
    if (ended_by != 0) kes::ui::EndSignals::EndBy(ended_by);
    return status;
}
