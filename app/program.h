// The program's start and run, shared by kestrane and kestrane-drive: the single-copy check,
// the main window loaded and shown, and a running copy's answer to a second start.
#pragma once

#include <memory>
#include <vector>

#include "app/for_main.h"

namespace kes::ui {
class Desktop;
}
namespace kes::services {
class SettingsStore;
class SingleCopy;
}  // namespace kes::services

namespace kes::app {

class Program {
public:
    // `decorate` wraps the main window's view (kestrane-drive's journal).
    Program(ui::Desktop& desktop, services::SettingsStore& store, services::SingleCopy& copy,
            const ViewDecoration& decorate = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Builds the main window, hidden and without its settings: that needs no display yet, so it
    // can be done while one opens.
    void Build();
    // Builds it (unless done), then the single-copy check, then shows it. False when another copy
    // runs: its notice has been shown and that copy asked to the front; the caller ends the
    // process without touching anything. False too when the window's design did not load
    // (main().DesignError() says why).
    bool Start();
    ForMain& main() { return *main_; }

private:
    // A second start asks for this window: it comes to the front, restored, over its own
    // dialogs' owner.
    void Raise();
    // Listens for a second start while the window runs (`on`), without waking the program
    // until one comes.
    void WatchCopy(bool on);

    ui::Desktop& desktop_;
    services::SingleCopy& copy_;
    std::unique_ptr<ForMain> main_;
    std::vector<int> watched_;
};

}  // namespace kes::app
