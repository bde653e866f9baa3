// The main window on the headless backend: its first frame, a keystroke into the set wage and
// the compute command through its button, each from the input to the composed picture. The
// same drawing code as on a desktop, without the desktop's own time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "app/for_main.h"
#include "calc/fields.h"
#include "platform/forms/form.h"
#include "platform/services/settings_store.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless_backend.h"

namespace {

using namespace kes;

// The window's settings writes go nowhere: the figures are the window's, not the disk's.
class NoWrites final : public app::MainViewDecorator {
public:
    using MainViewDecorator::MainViewDecorator;
    void write_setting(std::string_view, std::string_view, std::string_view) override {}
};

struct Shown {
    Shown()
        : backend(new ui::HeadlessBackend()),
          desktop(std::unique_ptr<ui::Backend>(backend)),
          store(services::SettingsStore::at_path("")) {
        window = std::make_unique<app::ForMain>(desktop, store,
                                                [](app::MainView& view) { return std::make_unique<NoWrites>(view); });
        window->Load(nullptr);
        window->Show();
        desktop.DoEvents();
    }
    ~Shown() {
        window->Unload();
        desktop.DoEvents();
    }
    gfx::Point Centre(const char* control) const {
        const forms::Control* c = window->form()->Find(control);
        const gfx::Size size = c->ClientSize();
        return c->ClientToScreen({size.width / 2, size.height / 2});
    }
    ui::HeadlessBackend* backend;
    ui::Desktop desktop;
    // No file: the fields show the built-in defaults.
    services::SettingsStore store;
    std::unique_ptr<app::ForMain> window;
};

void BM_FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Shown shown;
        benchmark::DoNotOptimize(shown.desktop.ComposedPicture(shown.window->form()->hwnd()));
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

void BM_Keystroke(benchmark::State& state) {
    Shown shown;
    bool typed = false;
    for (auto _ : state) {
        // A digit, then its removal: the field keeps its length over the run.
        if (typed)
            shown.backend->KeyPress(ui::VK_BACK);
        else
            shown.backend->Type("1");
        typed = !typed;
        shown.desktop.DoEvents();
    }
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

void BM_ComputeThroughTheWindow(benchmark::State& state) {
    Shown shown;
    const gfx::Point button = shown.Centre("ComComputer");
    shown.backend->MouseMoveTo(button);
    for (auto _ : state) {
        shown.backend->Click(button);
        shown.desktop.DoEvents();
    }
}
BENCHMARK(BM_ComputeThroughTheWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
