/*
 * Builds a form window from its design, creates its controls through a factory, and checks the
 * holder's handlers against the events those controls and the form actually raise. It then runs
 * the form: focus and the Tab order, access keys, default and cancel buttons, key preview,
 * showing, modal showing and unloading. Load comes first: it creates the controls in design order,
 * joins all problems into one status, resolves every event slot and raises Load. A pre-translate
 * hook set in the constructor passes keys through PreTranslate before the focused control gets
 * them. Unload and the destructor clear the hook, the control pointers and the control lists,
 * while OnDestroy clears the hook and the focus pointers.
 */
#include "platform/forms/form.h"

#include <algorithm>
#include <cstdio>

#include "platform/forms/events.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/desktop.h"

namespace kes::forms {
namespace {

// Posted by ShowModal: the focus goes to the first control once the modal loop shows the form.
constexpr ui::Message kFocusFirst = ui::WM_USER + 0x100;

ui::WindowDesc form_window(const FormDesign& d, ui::Hwnd owner) {
    ui::WindowDesc w;
    w.parent = 0;
    w.owner = owner;
    w.caption = d.caption;
    w.visible = false;
    w.background = d.back_color;
    // Placed when first shown, at the size it has then; until then nothing asks the display.
    w.rect = {0, 0, twips_to_pixels(d.client_width), twips_to_pixels(d.client_height)};
    return w;
}

}  // namespace

Form::Form(ui::Desktop& desktop, FormDesign design, ui::Hwnd owner)
    : ui::Window(desktop, form_window(design, owner)), design_(std::move(design)) {
    // A window that could not be made leaves an inert object.
    if (!hwnd()) return;
    // The hook captures this, so it is removed before the form goes away: the destructor, Unload
    // and OnDestroy each clear it.
    desktop.SetPreTranslateHook(hwnd(), [this](ui::Msg& m) { return PreTranslate(m); });
    CenterWindow(owner == 0);
}

Form::~Form() {
    if (hwnd()) desktop().SetPreTranslateHook(hwnd(), {});
    // The pointers are cleared before the controls are handed off, so no later focus or key
    // routing reaches a control that is queued for deletion.
    active_ = default_ = cancel_ = pending_focus_ = nullptr;
    ForgetControls();
    ReleaseControls();
}

void Form::ForgetControls() {
    // Once a control is unlisted, OwnerOf no longer takes it as this form's.
    for (Control* c : order_) c->listed_by_ = nullptr;
    order_.clear();
}

void Form::ReleaseControls() {
    // What a container holds goes before the container.
    while (!owned_.empty()) {
        // Controls go from the back, the reverse of creation order, and DeleteLater hands each one
        // to the desktop instead of destroying it in place.
        desktop().DeleteLater(std::move(owned_.back()));
        owned_.pop_back();
    }
}

ControlSite Form::SiteFor(const ControlDesign& d) {
    ControlSite s;
    s.desktop = &desktop();
    s.form = this;
    s.holder = &events_;
    s.name = d.name;
    s.index = d.index;
    s.rect = d.rect;
    s.tab_index = d.tab_index;
    s.tab_stop = d.tab_stop;
    s.visible = d.visible;
    s.parent = hwnd();
    // A container left empty, or one that names the form, parents the control on the form. A named
    // container must have been created earlier in the design; otherwise the parent is 0 and Load
    // notes it.
    if (!d.container.empty() && !equal_names(d.container, design_.name)) {
        Control* c = Find(d.container, d.container_index);
        s.container = c;
        s.parent = c ? c->hwnd() : 0;
    }
    return s;
}

services::Status Form::Load(const ControlFactory& factory) {
    std::string failures;
    auto note = [&](const std::string& m) {
        if (!failures.empty()) failures += "; ";
        failures += m;
    };
    for (const ControlDesign& d : design_.controls) {
        // A duplicate name and index keeps the first control. Each failure is noted and the loop
        // goes on, so one bad entry does not stop the rest from loading.
        if (Find(d.name, d.index)) {
            note(d.display_name() + " is in the design twice");
            continue;
        }
        ControlSite site = SiteFor(d);
        if (!site.parent) {
            note(d.display_name() + ": no container " + d.container);
            continue;
        }
        auto control = factory.Make(d.kind, site);
        if (!control) {
            note(d.display_name() + ": unknown kind " + d.kind);
            continue;
        }
        control->ReadProperties(d.settings);
        Add(std::move(control));
    }
    std::vector<std::pair<Control*, const EventName*>> named;
    for (const EventTable::Binding& h : events_.Bindings()) {
        // Reused for each binding and cleared first; it collects every control the handler covers,
        // together with the event that control raises under the handler's name.
        named.clear();
        const std::string problem = CheckHandler(h, named);
        if (!problem.empty()) note("handler " + std::string(h.name) + "." + std::string(h.event.name) + ": " + problem);
    }
    // Every event a control or the form raises is resolved here, once, handled or not; a raise
    // then finds its slot by the event's token and never looks a name up.
    for (Control* c : order_)
        if (c->holder_ == &events_)
            for (const EventName* event : c->EventNames()) c->slots_.Find(events_, c->name_, c->index_, *event);
    // The form's own events are resolved under the design name with index -1, the same key
    // RaiseOwn uses.
    for (const EventName* event : EventNames()) own_slots_.Find(events_, design_.name, -1, *event);
    // The Load handler is the program's code run outside any message.
    const ui::Desktop::DispatchScope scope(desktop());
    // Load is raised even when some entries failed. The failures come back afterwards in one
    // message, such as "A is in the design twice; B: unknown kind C".
    RaiseOwn(kLoad);
    return failures.empty() ? services::Status::success() : services::Status::failure(failures);
}

std::span<const EventName* const> Form::EventNames() {
    static constexpr const EventName* kEvents[] = {&kLoad,   &kActivate, &kDeactivate, &kQueryUnload,
                                                   &kUnload, &kKeyDown,  &kKeyUp,      &kKeyPress};
    return kEvents;
}

namespace {
// What is wrong with a handler for `raised` (the event a control or form raises by that name).
std::string Mismatch(const std::string& name, std::string_view kind, const EventName& handled,
                     const EventName* raised) {
    // No event of that name means the handler could never be called.
    if (!raised) return name + " (" + std::string(kind) + ") raises no event " + std::string(handled.name);
    if (raised->args != handled.args)
        return name + " (" + std::string(kind) + ") raises " + std::string(raised->name) +
               " with another argument record than the handler takes";
    return {};
}
}  // namespace

std::string Form::CheckHandler(const EventTable::Binding& h,
                               std::vector<std::pair<Control*, const EventName*>>& named) const {
    const std::string name(h.name);
    for (Control* c : order_)
        if (equal_names(c->Name(), h.control) && (h.index < 0 || c->Index() == h.index))
            named.emplace_back(c, c->EventNamed(h.event.name));
    if (named.empty()) {
        // A handler on a name that matches no control counts as the form's only when it has no
        // index and names the form; otherwise it is reported as naming no control.
        if (h.index >= 0 || !equal_names(h.control, design_.name)) return "no control " + name + " on " + design_.name;
        const EventName* raised = nullptr;
        for (const EventName* e : EventNames())
            if (equal_names(e->name, h.event.name)) raised = e;
        return Mismatch(name, "Form", h.event, raised);
    }
    // An array-wide handler is called for every member, so each must raise the event.
    for (const auto& [c, raised] : named)
        if (std::string problem = Mismatch(name, c->Kind(), h.event, raised); !problem.empty()) return problem;
    return {};
}

bool Form::RaiseOwn(const EventName& event, void* args) {
    // The result tells whether the window still exists, so a caller stops when a handler has
    // unloaded the form.
    if (const auto handler = own_slots_.Find(events_, design_.name, -1, event)) (*handler)(-1, args);
    return hwnd() != 0;
}

Control* Form::Add(std::unique_ptr<Control> control) {
    if (!control || !control->hwnd()) return nullptr;
    Control* c = control.get();
    c->listed_by_ = this;
    owned_.push_back(std::move(control));
    order_.push_back(c);
    return c;
}

Control* Form::Find(std::string_view name, int index) const {
    for (Control* c : order_)
        if (c->Index() == index && equal_names(c->Name(), name)) return c;
    return nullptr;
}

std::vector<Control*> Form::ControlsIn(const Control* container) const {
    std::vector<Control*> out;
    for (Control* c : order_)
        if (c->container_ == container) out.push_back(c);
    return out;
}

bool Form::SetContainer(Control& control, Control* container) {
    const auto on_form = [this](const Control* c) {
        return std::find(order_.begin(), order_.end(), c) != order_.end();
    };
    // Refuses a control or container that this form does not list, and a control made its own
    // container.
    if (!on_form(&control) || (container && !on_form(container)) || container == &control) return false;
    // A container cannot go inside what it holds.
    for (Control* up = container; up; up = up->container_)
        if (up == &control) return false;
    // The window is reparented first, and container_ changes only if that succeeds. Move with the
    // unchanged position and size then applies them under the new parent.
    if (!control.SetParent(container ? container->hwnd() : hwnd())) return false;
    control.container_ = container;
    control.Move(control.Left(), control.Top(), control.Width(), control.Height());
    return true;
}

a11y::Role Form::AccessibleRole() const {
    // A role other than Frame is kept as set. The default Frame becomes Dialog for an owned
    // window.
    if (accessible_role_ != a11y::Role::Frame) return accessible_role_;
    return hwnd() && GetOwner() ? a11y::Role::Dialog : a11y::Role::Frame;
}

std::string Form::Caption() const { return design_.caption; }

void Form::SetCaption(const std::string& caption) {
    design_.caption = caption;
    if (hwnd()) SetWindowText(caption);
}

void Form::SetFont(const FontSpec& font) {
    design_.font = font;
    for (Control* c : order_) c->OnAmbientChanged("Font");
}

void Form::SetBackColor(OleColor c) {
    design_.back_color = c;
    if (hwnd()) {
        SetBackground(c);
        Invalidate();
    }
    for (Control* k : order_) k->OnAmbientChanged("BackColor");
}

Ambient Form::AmbientFor(const Control& control) const {
    Ambient a;
    a.font = design_.font;
    a.back_color = design_.back_color;
    a.fore_color = design_.fore_color;
    a.user_mode = true;
    a.display_as_default = default_ == &control;
    a.display_name = control.DisplayName();
    return a;
}

// ---- focus and Tab ----

bool Form::CanTabTo(const Control& c) const {
    if (!c.hwnd() || !c.CanFocus() || !c.TabStop()) return false;
    const ui::Desktop& d = desktop();
    // Every window from the control up to the form must be shown and enabled, and some of
    // the control must lie inside each of them (a tab strip parks its other pages outside).
    gfx::Rect r = c.Bounds();
    // Clips the control's rectangle by each parent's client area. A 50-pixel control at x 200
    // inside a frame 150 pixels wide leaves an empty rectangle, so it cannot be tabbed to.
    for (const ui::Window* w = &c; w != this;) {
        if (!w->IsVisible() || !w->IsEnabled()) return false;
        const ui::Window* p = d.WindowObject(d.GetParent(w->hwnd()));
        if (!p) return false;  // not on this form
        const gfx::Size inside = p->ClientSize();
        r = r.intersected({0, 0, inside.width, inside.height});
        if (r.is_empty()) return false;
        // Each step moves the rectangle into the next parent's coordinates, up to the form, whose
        // client area is the last clip.
        if (p != this) {
            const gfx::Rect pr = p->Bounds();
            r = r.translated(pr.x, pr.y);
        }
        w = p;
    }
    return true;
}

std::vector<Control*> Form::ByTabIndex() const {
    std::vector<Control*> all = order_;
    // stable_sort keeps design order among controls with equal TabIndex values.
    std::stable_sort(all.begin(), all.end(),
                     [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    return all;
}

std::vector<Control*> Form::TabOrder() const {
    std::vector<Control*> out;
    for (Control* c : ByTabIndex())
        if (CanTabTo(*c)) out.push_back(c);
    return out;
}

bool Form::SelectNext(bool forward) {
    std::vector<Control*> all = ByTabIndex();
    if (all.empty()) return false;
    // With no active control, the owner of the focused window is the starting point.
    Control* current = active_ ? active_ : OwnerOf(desktop().GetFocus());
    auto it = std::find(all.begin(), all.end(), current);
    const std::size_t n = all.size();
    std::size_t start;
    if (it == all.end())
        start = forward ? n - 1 : 0;  // nothing focused yet: begin at the first (or last)
    else
        start = std::size_t(it - all.begin());
    for (std::size_t step = 1; step <= n; ++step) {
        // Going backward with n = 4 and start = 1, steps 1 to 4 give 0, 3, 2, 1, so every control
        // is tried once, with the current one last.
        std::size_t i = forward ? (start + step) % n : (start + n - step % n) % n;
        if (CanTabTo(*all[i])) {
            all[i]->SetFocus();
            return true;
        }
    }
    return false;
}

Control* Form::OwnerOf(ui::Hwnd h) const {
    // Up the window tree through each window's object: the first control this form lists.
    const ui::Desktop& d = desktop();
    // Stops at the form's window, so the form itself and any window outside it have no owner.
    for (ui::Hwnd w = h; w && w != hwnd(); w = d.GetParent(w))
        if (auto* c = dynamic_cast<Control*>(d.WindowObject(w)); c && c->listed_by_ == this) return c;
    return nullptr;
}

void Form::NoteFocus(ui::Hwnd focus) {
    if (!hwnd() || !focus || !desktop().IsSelfOrAncestor(hwnd(), focus)) return;
    Control* now = OwnerOf(focus);
    // A focus move inside the same control raises nothing.
    if (now == active_) return;
    Control* before = active_;
    active_ = now;
    // active_ is set before LostFocus is raised, so handlers already see the new control as
    // active.
    if (before) before->Dispatch(kLostFocus, nullptr);
    // A LostFocus handler may have moved the focus on already; that move raised its own events.
    if (now && active_ == now) now->Dispatch(kGotFocus, nullptr);
}

void Form::SetDefaultButton(Control* c) {
    Control* old = default_;
    default_ = c;
    // Each button is told only when it actually gains or loses the default role.
    if (old && old != c) old->OnAmbientChanged("DisplayAsDefault");
    if (c && old != c) c->OnAmbientChanged("DisplayAsDefault");
}

namespace {
// Folds only ASCII letters.
char32_t upper(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
}  // namespace

bool Form::RouteAccessKey(char32_t key) {
    key = upper(key);
    std::vector<Control*> all = ByTabIndex();
    for (std::size_t i = 0; i < all.size(); ++i) {
        Control* c = all[i];
        if (!c->hwnd() || !c->IsVisible() || !c->IsEnabledForInput()) continue;
        std::u32string keys = c->AccessKeys();
        bool mine = false;
        // Any one of the control's access keys matches, ignoring ASCII case.
        for (char32_t k : keys) mine = mine || upper(k) == key;
        if (!mine) continue;
        // A control that passes its key on focuses the next tabbable control after it in tab
        // order, without wrapping; if there is none, the search goes on to later controls.
        if (c->PassesAccessKeyOn()) {
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                if (CanTabTo(*all[j])) {
                    all[j]->SetFocus();
                    return true;
                }
            }
            continue;
        }
        // A control that cannot take the focus still receives OnAccessKey.
        if (c->CanFocus()) c->SetFocus();
        c->OnAccessKey(key);
        return true;
    }
    return false;
}

bool Form::PreTranslate(ui::Msg& m) {
    const ui::ShiftState shift = desktop().GetShiftState();
    if (key_preview_) {
        if (m.message == ui::WM_KEYDOWN || m.message == ui::WM_SYSKEYDOWN || m.message == ui::WM_KEYUP ||
            m.message == ui::WM_SYSKEYUP) {
            const bool down = m.message == ui::WM_KEYDOWN || m.message == ui::WM_SYSKEYDOWN;
            KeyArgs k{std::int16_t(m.wParam), std::int16_t(shift)};
            // A handler that unloads the form or sets the key code to 0 takes the message.
            // Otherwise the possibly changed code replaces wParam.
            if (!RaiseOwn(down ? kKeyDown : kKeyUp, &k) || k.key_code == 0) return true;
            m.wParam = ui::WParam(std::uint16_t(k.key_code));
        } else if (m.message == ui::WM_CHAR) {
            KeyPressArgs k{std::int32_t(m.wParam)};
            // A KeyPress result of 0 or below swallows the character.
            if (!RaiseOwn(kKeyPress, &k) || k.key_ascii <= 0) return true;
            m.wParam = ui::WParam(k.key_ascii);
        }
    }
    const bool ctrl = shift & ui::kCtrlMask, alt = shift & ui::kAltMask;
    Control* focused = OwnerOf(m.hwnd);
    if (m.message == ui::WM_KEYDOWN) {
        const auto key = ui::KeyCode(m.wParam);
        // A focused control that wants the key gets it before the form's handling of Tab, Enter
        // and Escape.
        if (focused && focused->WantsKey(key)) return false;
        if (key == ui::VK_TAB && !ctrl && !alt) {
            SelectNext(!(shift & ui::kShiftMask));
            return true;
        }
        // Enter goes to the default button only while it is enabled and shown, which receives 13;
        // Escape's cancel button receives 27.
        if (key == ui::VK_RETURN && !ctrl && !alt && default_ && default_->hwnd() && default_->IsEnabledForInput() &&
            default_->IsShownOnScreen()) {
            default_->OnAccessKey(13);
            return true;
        }
        if (key == ui::VK_ESCAPE && !ctrl && !alt && cancel_ && cancel_->hwnd() && cancel_->IsEnabledForInput() &&
            cancel_->IsShownOnScreen()) {
            cancel_->OnAccessKey(27);
            return true;
        }
        // Escape closes the form only when there is no cancel button at all.
        if (key == ui::VK_ESCAPE && !ctrl && !alt && escape_closes_ && !cancel_) {
            Unload();
            return true;
        }
        return false;
    }
    if (m.message == ui::WM_CHAR) {
        // The characters of keys the form has taken never reach the control.
        const auto ch = char32_t(m.wParam);
        // Tab and Enter characters are asked as their key codes; any other character is asked as
        // code 0.
        if (focused && focused->WantsKey(ui::KeyCode(ch == U'\t' ? ui::VK_TAB : ch == U'\r' ? ui::VK_RETURN : 0)))
            return false;
        if (ch == U'\t') return true;
        // Enter's character is taken only with a default button, and Escape's only with a cancel
        // button or escape-closing, following the keys the form acts on at key-down.
        if (ch == U'\r' && default_) return true;
        if (ch == 27 && (cancel_ || escape_closes_)) return true;
        return false;
    }
    if (m.message == ui::WM_SYSKEYDOWN) {
        const auto key = ui::KeyCode(m.wParam);
        // Alt with a letter or digit goes to the access keys; the result tells whether a control
        // took it.
        if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return RouteAccessKey(char32_t(key));
    }
    return false;
}

// ---- showing ----

void Form::Show() {
    // An unloaded form stays an object the program may still hold and call.
    if (!hwnd()) return;
    Window::Show(true);
    desktop().SetActiveWindow(hwnd());
    // The focus goes to the first tabbable control unless the active control still holds it.
    if (!active_ || !active_->ContainsFocus()) {
        auto order = TabOrder();
        if (!order.empty()) order.front()->SetFocus();
    }
}

void Form::Hide() {
    if (hwnd()) Window::Show(false);
}

bool Form::ShowModal(ui::Hwnd owner) {
    // As Show: an unloaded form shows nothing.
    if (!hwnd()) return false;
    ui::Desktop& d = desktop();
    CenterWindow(owner == 0);
    if (!active_) {
        auto order = TabOrder();
        // The focus goes in once the window is shown; showing happens inside the modal loop.
        if (!order.empty()) {
            Control* first = order.front();
            // The posted message is handled inside the modal loop once the window shows.
            // pending_focus_ is already set by then, since the loop starts only at the call below.
            d.PostMessage(hwnd(), kFocusFirst, 0, 0);
            pending_focus_ = first;
        }
    }
    return d.ShowModal(hwnd());
}

void Form::Unload() {
    // An Unload handler that unloads the form again has done all of this already.
    if (!hwnd() || !RaiseOwn(kUnload)) return;
    desktop().SetPreTranslateHook(hwnd(), {});
    active_ = default_ = cancel_ = pending_focus_ = nullptr;
    ForgetControls();
    ReleaseControls();
    DestroyWindow();
}

const gfx::Surface& Form::Picture() { return desktop().ComposedPicture(hwnd()); }

ui::LResult Form::HandleMessage(ui::Message msg, ui::WParam wParam, ui::LParam lParam) {
    switch (msg) {
        case ui::WM_ACTIVATE: RaiseOwn(ui::LoWord(wParam) == ui::WA_INACTIVE ? kDeactivate : kActivate); break;
        // wParam 0 moves forward; any other value moves back.
        case ui::WM_NEXTDLGCTL: SelectNext(wParam == 0); return 0;
        case kFocusFirst:
            if (pending_focus_) {
                Control* c = pending_focus_;
                pending_focus_ = nullptr;
                // The control is checked again, since it may have been hidden or disabled before
                // the message arrived.
                if (CanTabTo(*c)) c->SetFocus();
            }
            return 0;
        default: break;
    }
    return ui::Window::HandleMessage(msg, wParam, lParam);
}

void Form::OnPaint(gfx::Canvas&, gfx::Rect) {}

bool Form::OnClose() {
    QueryUnloadArgs args;
    // QueryUnload with cancel set, or a handler that unloaded the form, refuses the close.
    // Otherwise the close goes ahead only if the Unload handler leaves the window alive.
    if (!RaiseOwn(kQueryUnload, &args) || args.cancel) return false;
    return RaiseOwn(kUnload);
}

void Form::OnDestroy() {
    desktop().SetPreTranslateHook(hwnd(), {});
    active_ = pending_focus_ = nullptr;
}

services::Status LoadWindow(Form& form, const ControlFactory& factory, std::string_view what) {
    services::Status loaded = form.Load(factory);
    if (!loaded) {
        std::fprintf(stderr, "%.*s: %s\n", int(what.size()), what.data(), loaded.message().c_str());
        // A partial load is unloaded, so the caller gets a failed status and an inert form.
        form.Unload();
    }
    return loaded;
}

void ReleaseWindow(ui::Desktop& desktop, std::unique_ptr<Form>& form) {
    // A null form is left alone. Otherwise the form is unloaded first and then handed to the
    // desktop for deferred deletion.
    if (!form) return;
    form->Unload();
    desktop.DeleteLater(std::move(form));
}

void PartFinder::NoteMissing(std::string_view name, int index) {
    // Appended piece by piece: GCC 12's Release build misreads the one-expression form (-Wrestrict).
    if (!missing_.empty()) missing_ += "; ";
    missing_ += "no ";
    missing_ += name;
    // Index -1 writes the bare name: NoteMissing("A", 2) then NoteMissing("B", -1) gives "no A(2)
    // of the kind the window's commands use; no B of the kind the window's commands use".
    if (index >= 0) {
        missing_ += '(';
        missing_ += std::to_string(index);
        missing_ += ')';
    }
    missing_ += " of the kind the window's commands use";
}

services::Status PartFinder::Done(std::string_view what) {
    if (missing_.empty()) return services::Status::success();
    std::fprintf(stderr, "%.*s: %s\n", int(what.size()), what.data(), missing_.c_str());
    // Any missing part unloads the form, and every missing entry is reported in one message.
    form_.Unload();
    return services::Status::failure(missing_);
}

}  // namespace kes::forms
