// A form: a top-level window with a design. Loading it makes every control of the design
// (through a ControlFactory) inside the right container, has each read its stored
// settings, and from then on the form
//   - holds the controls' events in its EventTable (handlers named after control and event),
//   - offers its font and colours as ambient values,
//   - moves the focus with Tab and Shift+Tab by tab index, over the controls that can
//     take it (enabled, shown, a tab stop, not moved wholly outside their containers),
//   - routes Alt+letter to the control whose access key it is, and Enter / Escape to
//     its default / cancel button,
//   - raises GotFocus and LostFocus for the control the focus enters and leaves.
//
// Typical use:
//   forms::Form form(desktop, design);
//   form.On("TextPerMes", forms::kChange, [&](int index) { changed(index); });
//   if (const services::Status loaded = form.Load(factory); !loaded) return loaded;
//   form.Show();
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accessibility/accessible.h"
#include "platform/forms/control.h"
#include "platform/forms/control_factory.h"
#include "platform/forms/design.h"
#include "platform/forms/event_table.h"
#include "platform/gfx/surface.h"
#include "platform/services/status.h"
#include "platform/ui/window.h"

namespace kes::ui {
class Desktop;
}

namespace kes::forms {

class Form : public ui::Window, public a11y::Accessible {
public:
    // Makes the form's window (hidden, client area from the design, placed at the
    // centre of the work area, or of `owner` when one is given); no control yet.
    Form(ui::Desktop& desktop, FormDesign design, ui::Hwnd owner = 0);
    ~Form() override;

    const FormDesign& Design() const { return design_; }
    const std::string& Name() const { return design_.name; }

    // ---- events ---------------------------------------------------------------
    EventTable& Events() { return events_; }
    template <class A, class F>
    void On(std::string_view control, const Event<A>& event, F handler) {
        events_.On(control, event, std::move(handler));
    }

    // The events the form raises under its own name (see HandleMessage and SetKeyPreview).
    static std::span<const EventName* const> EventNames();

    // ---- controls -----------------------------------------------------------------
    // Makes the design's controls in order. A control of a kind the factory does not know,
    // or whose container is not made yet, is skipped and named in the failure; the others are
    // still made. Then every handler registered so far must name a control on the form (a
    // member by its index, when it gives one), or the form itself, and an event that raises
    // with the record the handler takes: "handler ComSave.Clik: ComSave (kzbutton) raises no
    // event Clik". The failures are joined with "; ". A window whose load failed is wired
    // wrongly, so its caller must look.
    [[nodiscard]] services::Status Load(const ControlFactory& factory);
    // Adds a control made in code: `design` places it (its container must exist).
    // Returns nullptr when the container is missing.
    Control* Add(std::unique_ptr<Control> control);
    template <class T>
    T* Create(const ControlDesign& design) {
        auto c = std::make_unique<T>(SiteFor(design));
        c->ReadProperties(design.settings);
        return static_cast<T*>(Add(std::move(c)));
    }
    // The site a control of this design gets (parent window, holder, container).
    ControlSite SiteFor(const ControlDesign& design);

    // Look-ups by name (and index), without regard to case; nullptr when absent.
    Control* Find(std::string_view name, int index = -1) const;
    template <class T>
    T* FindAs(std::string_view name, int index = -1) const {
        return dynamic_cast<T*>(Find(name, index));
    }
    // Every control, in creation order.
    const std::vector<Control*>& Controls() const { return order_; }
    // The controls directly inside `container` (nullptr: directly on the form), in creation
    // order: what a container moves when it shows another page.
    std::vector<Control*> ControlsIn(const Control* container) const;
    // Moves a control into another container (nullptr: the form), keeping its numbers, which
    // are now taken in the new container. False when either is not on this form.
    bool SetContainer(Control& control, Control* container);

    // ---- the form's own settings ------------------------------------------------------
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    const FontSpec& Font() const { return design_.font; }
    void SetFont(const FontSpec& font);
    OleColor BackColor() const { return design_.back_color; }
    void SetBackColor(OleColor c);
    OleColor ForeColor() const { return design_.fore_color; }
    // What the form offers the controls directly on it.
    Ambient AmbientFor(const Control& control) const;

    // ---- focus, Tab order and keys --------------------------------------------------
    // The controls Tab visits, in the order it visits them.
    std::vector<Control*> TabOrder() const;
    // Moves the focus to the next (or previous) control of the tab order after the active
    // one, wrapping round; false when no control can take it.
    bool SelectNext(bool forward = true);
    // The control holding the focus (as far as the form's controls go); nullptr for none.
    Control* ActiveControl() const { return active_; }
    // The button Enter clicks and the one Escape clicks (nullptr: none).
    void SetDefaultButton(Control* c);
    void SetCancelButton(Control* c) { cancel_ = c; }
    // Escape unloads a window that has no cancel button to take it (a window only to read).
    void SetEscapeCloses(bool on) { escape_closes_ = on; }
    Control* DefaultButton() const { return default_; }
    // Routes an access key typed with Alt; false when no control claims it.
    bool RouteAccessKey(char32_t key);
    // With key preview on, the form's own KeyDown / KeyUp (KeyArgs) and KeyPress
    // (KeyPressArgs) events see every key before the focused control does; a handler that
    // sets the key to 0 keeps it from the control, one that changes a KeyPress character
    // hands the control the new one.
    void SetKeyPreview(bool on) { key_preview_ = on; }
    bool KeyPreview() const { return key_preview_; }

    // ---- showing ---------------------------------------------------------------------
    void Show();
    void Hide();
    // Shows the form modally over `owner` (centred on it) and returns when it is hidden
    // or unloaded; false when the loop ended another way.
    bool ShowModal(ui::Hwnd owner = 0);
    // Destroys the controls and the window; the object stays with handle 0. The control
    // objects are freed through Desktop::DeleteLater: at once outside any message, else once
    // the message under way (the exit button's own Click, say) has been handled.
    void Unload();
    // The window's composed picture, what the screen shows (before any density scale).
    const gfx::Surface& Picture();

    // ---- accessibility -------------------------------------------------------------------
    // A window of its own is a frame, one shown over an owner a dialog; named by its caption.
    a11y::Role AccessibleRole() const override;
    std::string AccessibleName() const override { return Caption(); }
    std::string AccessibleDescription() const override { return accessible_description_; }
    // What a screen reader says after the name (the message dialog's text).
    void SetAccessibleDescription(std::string description) { accessible_description_ = std::move(description); }
    // What the window is when its owner does not say it (a message is an alert; a notice
    // standing alone is still a dialog). Frame: as above.
    void SetAccessibleRole(a11y::Role role) { accessible_role_ = role; }

    // Called by Control when a window of the form gains the focus.
    void NoteFocus(ui::Hwnd focus);

    // Form events go to Events() under the form's own name: kLoad (after Load), kActivate,
    // kDeactivate, kQueryUnload (set cancel to keep the form) and kUnload.
    ui::LResult HandleMessage(ui::Message msg, ui::WParam wParam, ui::LParam lParam) override;

protected:
    void OnPaint(gfx::Canvas& canvas, gfx::Rect dirty) override;
    bool OnClose() override;
    void OnDestroy() override;

private:
    // The form-level control that holds `hwnd` (itself or an ancestor); nullptr for none.
    Control* OwnerOf(ui::Hwnd hwnd) const;
    bool CanTabTo(const Control& c) const;
    // Controls by tab index (creation order among equal ones).
    std::vector<Control*> ByTabIndex() const;
    bool PreTranslate(ui::Msg& msg);
    // What is wrong with a handler's control and event; empty when it fits. `named` gets the
    // controls it names, each with the event it handles.
    std::string CheckHandler(const EventTable::Binding& handler,
                             std::vector<std::pair<Control*, const EventName*>>& named) const;
    // Raises one of the form's own events; false when the form's window did not outlive it.
    bool RaiseOwn(const EventName& event, void* args = nullptr);

    FormDesign design_;
    EventTable events_;
    EventSlots own_slots_;
    // Releases the controls, innermost first, windows at once and objects through DeleteLater.
    void ReleaseControls();
    // Empties the list of controls (they no longer count as this form's).
    void ForgetControls();

    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<Control*> order_;
    Control* active_ = nullptr;
    Control* default_ = nullptr;
    Control* cancel_ = nullptr;
    bool escape_closes_ = false;
    Control* pending_focus_ = nullptr;
    bool key_preview_ = false;
    std::string accessible_description_;
    a11y::Role accessible_role_ = a11y::Role::Frame;
};

// Loads a program window: when its design or a handler does not fit, says so on the error output
// ("`what`: the failure"), unloads the form so nothing half wired runs, and hands the failure back.
[[nodiscard]] services::Status LoadWindow(Form& form, const ControlFactory& factory, std::string_view what);

// Unloads a window its owner holds and lets the object go once the events now running are done
// with it (a window may be closed from inside one of its own events); nothing when none is held.
void ReleaseWindow(ui::Desktop& desktop, std::unique_ptr<Form>& form);

// Finds, once a window is loaded, the controls its commands use, each of the kind they need, so
// that no command looks one up by name; a design that lacks one fails the load, naming it.
//   forms::PartFinder find(form);
//   find(parts.total, "LabelTotal");
//   find(parts.rows, "TextWage");  // a std::array: members 0 to N-1
//   if (services::Status found = find.Done("kestrane: the plan's design"); !found) return found;
class PartFinder {
public:
    explicit PartFinder(Form& form) : form_(form) {}
    template <class T>
    void operator()(T*& part, std::string_view name, int index = -1) {
        part = form_.FindAs<T>(name, index);
        if (!part) NoteMissing(name, index);
    }
    template <class T, std::size_t N>
    void operator()(std::array<T*, N>& parts, std::string_view name) {
        for (std::size_t i = 0; i < N; ++i) (*this)(parts[i], name, static_cast<int>(i));
    }
    // "no Name(index) of the kind the window's commands use", joined by "; "; empty when none.
    const std::string& missing() const { return missing_; }
    // When one is missing, as LoadWindow on a failure: says so ("`what`: the missing ones"),
    // unloads the form and hands the failure back. The caller forgets what it was given.
    [[nodiscard]] services::Status Done(std::string_view what);

private:
    void NoteMissing(std::string_view name, int index);

    Form& form_;
    std::string missing_;
};

}  // namespace kes::forms
