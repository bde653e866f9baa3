// The main window as the pay engine sees it. The window's own view reaches its controls through
// a table by group and index, made once after the window loads, so a compute looks nothing up by
// name; a decorator wraps that view to watch what the window does outside itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/fields.h"
#include "calc/window_view.h"
#include "platform/services/settings_store.h"

namespace kes::forms {
class Control;
class Form;
}  // namespace kes::forms
namespace kes::fields {
class XpCheckbox;
class XpText;
}  // namespace kes::fields

namespace kes::app {

class MainView : public calc::WindowView {
public:
    // The control the engine names; nullptr once the window's controls have gone.
    virtual forms::Control* ControlFor(calc::ControlId id) const = 0;
    // Whether the window is loaded: settings are written only while it is.
    virtual bool Loaded() const = 0;
    // The window is going, however it was closed (its Unload event).
    virtual void Closing() = 0;
};

// Passes everything on to the view it wraps; a decorator overrides what it watches.
class MainViewDecorator : public MainView {
public:
    explicit MainViewDecorator(MainView& inner) : inner_(inner) {}

    std::string text(calc::ControlId field) const override { return inner_.text(field); }
    void set_text(calc::ControlId field, std::string_view text) override { inner_.set_text(field, text); }
    int check_value(calc::ControlId check_box) const override { return inner_.check_value(check_box); }
    bool visible(calc::ControlId control) const override { return inner_.visible(control); }
    void set_visible(calc::ControlId control, bool shown) override { inner_.set_visible(control, shown); }
    void set_enabled(calc::ControlId control, bool enabled) override { inner_.set_enabled(control, enabled); }
    void show_message(std::string_view text, std::string_view title) override { inner_.show_message(text, title); }
    void focus(calc::ControlId control) override { inner_.focus(control); }
    void write_setting(std::string_view section, std::string_view key, std::string_view text) override {
        inner_.write_setting(section, key, text);
    }
    void close() override { inner_.close(); }
    void beep() override { inner_.beep(); }
    forms::Control* ControlFor(calc::ControlId id) const override { return inner_.ControlFor(id); }
    bool Loaded() const override { return inner_.Loaded(); }
    void Closing() override { inner_.Closing(); }

protected:
    MainView& inner() const { return inner_; }

private:
    MainView& inner_;
};

// The window's own view: its controls by group and index, and the settings store its fields'
// records go to.
class ControlTableView final : public MainView {
public:
    // `close` unloads the window, as its exit button does.
    ControlTableView(services::SettingsStore& store, std::function<void()> close);

    // Finds every control of the pay engine's group table on the loaded `form`, once; Detach
    // forgets them as the window goes.
    void Attach(forms::Form& form);
    void Detach();

    // A command's writes reach the file together at its end: a record half old and half new
    // would be one the user never computed. BeginWrites also forgets an earlier failure.
    void BeginWrites();
    void CommitWrites();
    // Whether a write since BeginWrites did not reach the store; TakeWriteFailure forgets it.
    bool WriteFailed() const { return write_failed_; }
    bool TakeWriteFailure();

    std::string text(calc::ControlId field) const override;
    void set_text(calc::ControlId field, std::string_view text) override;
    int check_value(calc::ControlId check_box) const override;
    bool visible(calc::ControlId control) const override;
    void set_visible(calc::ControlId control, bool shown) override;
    void set_enabled(calc::ControlId control, bool enabled) override;
    void show_message(std::string_view text, std::string_view title) override;
    void focus(calc::ControlId control) override;
    void write_setting(std::string_view section, std::string_view key, std::string_view text) override;
    void close() override;
    void beep() override;
    forms::Control* ControlFor(calc::ControlId id) const override;
    bool Loaded() const override;
    void Closing() override {}

private:
    struct Slot {
        forms::Control* control = nullptr;
        fields::XpText* field = nullptr;
        fields::XpCheckbox* check_box = nullptr;
    };
    // nullptr when the id is outside the table or the window has released its controls.
    const Slot* SlotFor(calc::ControlId id) const;

    services::SettingsStore& store_;
    std::function<void()> close_;
    forms::Form* form_ = nullptr;
    std::vector<std::vector<Slot>> slots_;  // by group, then index
    bool write_failed_ = false;
    bool batching_writes_ = false;
    std::vector<services::SettingEntry> pending_writes_;
};

}  // namespace kes::app
