#include "app/program.h"

#include "platform/forms/timer_control.h"
#include "platform/services/settings_store.h"
#include "platform/services/single_copy.h"
#include "platform/ui/desktop.h"

namespace kes::app {

namespace {
// How often the running copy looks for a second start's request.
constexpr int kRaisePollMs = 200;
}  // namespace

Program::Program(ui::Desktop& desktop, services::SettingsStore& store, services::SingleCopy& copy)
    : desktop_(desktop), copy_(copy), main_(std::make_unique<ForMain>(desktop, &store)) {}

Program::~Program() = default;

bool Program::Start() {
    if (!main_->Load(&copy_)) return false;
    forms::Form& form = *main_->form();
    forms::ControlDesign d;
    d.kind = "Timer";
    d.name = "TimerCopy";
    d.tab_stop = false;
    d.settings.set("Interval", std::int64_t{kRaisePollMs});
    form.Create<forms::TimerControl>(d);
    form.On("TimerCopy", "Timer", [this] {
        if (copy_.poll_raise_request()) Raise();
    });
    main_->Show();
    return true;
}

void Program::Raise() {
    forms::Form* form = main_->form();
    if (!form || !form->hwnd()) return;
    const ui::Hwnd top = form->hwnd();
    if (desktop_.IsMinimized(top)) desktop_.RestoreWindow(top);
    // A dialog open over the window keeps the input: the last one opened comes forward.
    ui::Hwnd front = top;
    for (const ui::Hwnd h : desktop_.GetTopLevelWindows())
        if (h != top && desktop_.IsVisible(h) && desktop_.IsModal(h)) front = h;
    desktop_.SetActiveWindow(front);
}

}  // namespace kes::app
