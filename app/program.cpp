#include "app/program.h"

#include "platform/services/settings_store.h"
#include "platform/services/single_copy.h"
#include "platform/ui/desktop.h"

namespace kes::app {

Program::Program(ui::Desktop& desktop, services::SettingsStore& store, services::SingleCopy& copy,
                 const ViewDecoration& decorate)
    : desktop_(desktop), copy_(copy), main_(std::make_unique<ForMain>(desktop, store, decorate)) {}

Program::~Program() { WatchCopy(false); }

void Program::Build() { main_->Build(); }

bool Program::Start() {
    if (!main_->Load(&copy_)) return false;
    WatchCopy(true);
    main_->Show();
    main_->TellStoreTrouble();
    main_->TellMissingFonts();
    return true;
}

void Program::WatchCopy(bool on) {
    for (const int fd : watched_) desktop_.UnwatchReadable(fd);
    watched_.clear();
    if (!on || copy_.listen_fd() < 0) return;
    // The listening socket for a second start's connection, and the connections still being read.
    watched_ = copy_.pending_fds();
    watched_.push_back(copy_.listen_fd());
    for (const int fd : watched_)
        desktop_.WatchReadable(fd, [this] {
            const bool raise = copy_.poll_raise_request();
            // What is being read changes with each arrival: accepted, answered, cut off.
            WatchCopy(true);
            if (raise) Raise();
        });
}

void Program::Raise() {
    forms::Form* form = main_->form();
    if (!form || !form->hwnd()) return;
    const ui::Hwnd top = form->hwnd();
    if (form->IsMinimized()) form->RestoreWindow();
    // A dialog open over the window keeps the input: the last one opened comes forward.
    ui::Hwnd front = top;
    for (const ui::Hwnd h : desktop_.GetTopLevelWindows())
        if (const ui::Window* w = desktop_.WindowObject(h); w && h != top && w->IsVisible() && desktop_.IsModal(h))
            front = h;
    // The second copy's token is its user's act, which the desktop lets bring a window forward.
    desktop_.ActivateForOtherProcess(front, copy_.raise_token());
}

}  // namespace kes::app
