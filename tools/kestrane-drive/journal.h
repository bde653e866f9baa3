// The journal: what the main window does outside itself, one line each: "focus NAME",
// "save SECTION/KEY=text", "beep", "close". It wraps the window's view, so it hears what the pay
// engine and the window's own commands ask of the window, in the order they ask it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/for_main.h"
#include "app/main_view.h"

namespace kes::drive {

class JournalView final : public app::MainViewDecorator {
public:
    using Sink = std::function<void(const std::string&)>;
    explicit JournalView(app::MainView& window) : MainViewDecorator(window) {}

    // Where the lines go; without a sink they are dropped.
    void SetSink(Sink sink) { sink_ = std::move(sink); }

    void focus(calc::ControlId control) override;
    void write_setting(std::string_view section, std::string_view key, std::string_view text) override;
    void beep() override;
    void Closing() override;

private:
    void Note(const std::string& line) const {
        if (sink_) sink_(line);
    }

    Sink sink_;
};

// Wraps the main window's view in a journal as the window is made, and points `journal` at it.
app::ViewDecoration JournalDecoration(JournalView*& journal);

}  // namespace kes::drive
