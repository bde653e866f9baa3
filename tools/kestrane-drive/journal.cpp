#include "tools/kestrane-drive/journal.h"

#include <memory>

namespace kes::drive {

void JournalView::focus(calc::ControlId control) {
    // A control the window no longer has takes no focus: nothing to note.
    if (inner().ControlFor(control)) Note("focus " + calc::control_name(control));
    MainViewDecorator::focus(control);
}

void JournalView::write_setting(std::string_view section, std::string_view key, std::string_view text) {
    // The window keeps no record once it has gone.
    if (inner().Loaded()) Note("save " + std::string(section) + "/" + std::string(key) + "=" + std::string(text));
    MainViewDecorator::write_setting(section, key, text);
}

void JournalView::beep() {
    Note("beep");
    MainViewDecorator::beep();
}

void JournalView::Closing() {
    Note("close");
    MainViewDecorator::Closing();
}

app::ViewDecoration JournalDecoration(JournalView*& journal) {
    return [&journal](app::MainView& window) {
        auto made = std::make_unique<JournalView>(window);
        journal = made.get();
        return made;
    };
}

}  // namespace kes::drive
