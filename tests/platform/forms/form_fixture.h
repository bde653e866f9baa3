// A headless desktop with one form on it, for the form and control tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/forms/control_factory.h"
#include "platform/forms/design.h"
#include "platform/forms/event_table.h"
#include "platform/forms/form.h"
#include "platform/ui/by_handle.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless_backend.h"

namespace kes::forms::testing {

// A raise of `event` by the control `control` (member `index`) as a control makes it, through
// slots resolved on the table; false when no handler takes it.
inline bool RaiseOn(const EventTable& table, std::string_view control, int index, const EventName& event,
                    void* args = nullptr) {
    EventSlots slots;
    const auto handler = slots.Find(table, control, index, event);
    if (!handler) return false;
    (*handler)(index, args);
    return true;
}
template <class A>
bool RaiseOn(const EventTable& table, std::string_view control, int index, const Event<A>& event, A& args) {
    return RaiseOn(table, control, index, event, &args);
}

class FormFixture : public ::testing::Test {
protected:
    FormFixture() {
        auto backend = std::make_unique<ui::HeadlessBackend>(gfx::Size{800, 600});
        backend_ = backend.get();
        desktop_ = std::make_unique<ui::Desktop>(std::move(backend));
    }
    ~FormFixture() override {
        form_.reset();
        desktop_.reset();
    }

    // Makes the form from a design text, loads it with the built-in controls and shows it.
    Form& Open(const std::string& design_text) {
        DesignParseError err;
        auto design = parse_design(design_text, &err);
        EXPECT_TRUE(design) << "line " << err.line << ": " << err.message;
        form_ = std::make_unique<Form>(*desktop_, design ? *design : FormDesign{});
        return *form_;
    }
    void LoadAndShow() {
        const services::Status loaded = form_->Load(factory_);
        EXPECT_TRUE(loaded) << loaded.message();
        form_->Show();
        desktop_->DoEvents();
    }
    template <class T>
    T& Get(std::string_view name, int index = -1) {
        T* c = form_->FindAs<T>(name, index);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // The screen position of a control's client point.
    gfx::Point ScreenOf(const Control& c, gfx::Point p) const {
        return kes::ui::ByHandle(*desktop_).ClientToScreen(c.hwnd(), p);
    }
    void Settle() { desktop_->DoEvents(); }

    ui::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<ui::Desktop> desktop_;
    ControlFactory factory_ = ControlFactory::WithBuiltins();
    std::unique_ptr<Form> form_;
};

}  // namespace kes::forms::testing
