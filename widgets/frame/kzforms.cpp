/*
 * Implements the kzForms control, which draws its own title bar over its host form and takes over
 * the form's caption behaviour. Loading runs Start, which finds the form window, builds the bold
 * font and the bar height, shifts the controls the frame holds, stretches the control over the
 * form's client area and subclasses both windows through hook_. From then on, the mouse handlers,
 * zSubclass_Proc and the property setters change model_ and caption_buttons_, then go through
 * Refresh or ResizeHandling. These re-place the buttons and invalidate, so that OnPaint redraws
 * from a fresh CurrentLook. ready_, hooked_ and laid_out_ keep later messages from redoing or
 * outliving this setup.
 */
#include "widgets/frame/kzforms.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/events.h"
#include "platform/forms/form.h"
#include "platform/forms/tooltip.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/ui/desktop.h"
#include "widgets/frame/error_log.h"
#include "widgets/frame/frame_cursor.h"
#include "widgets/frame/program_icon.h"

namespace kes::frame {
namespace {

ui::WindowDesc FrameWindow() {
    ui::WindowDesc d;
    // Double-click messages must be enabled for OnDoubleClick to be called at all.
    d.double_clicks = true;
    return d;
}

gfx::Color Plain(forms::OleColor c) { return gfx::resolve_color(c); }

}  // namespace

// Errors inside the hook's routines are passed to LogError with the routine name and the message.
KzForms::KzForms(const forms::ControlSite& site)
    : Control(site, FrameWindow()),
      hook_(desktop(), *this, "kzForms",
            [](const std::string& routine, const std::string& what) { LogError(true, "5", what, kModule, routine); }) {}

// hooked_ makes Unhook run once, so the destructor adds nothing after OnDestroy.
KzForms::~KzForms() { Unhook(); }

void KzForms::OnDestroy() {
    ready_ = false;
    if (tooltip_) tooltip_->Hide();
    Unhook();
}

void KzForms::Unhook() {
    if (!hooked_) return;
    hook_.sc_UnSubclassAll();
    hooked_ = false;
}

// Gives 0 once the form's window no longer exists; the drag and the hit test check this before
// acting on the form.
ui::Hwnd KzForms::FormHwnd() const { return desktop().IsWindow(form_hwnd_) ? form_hwnd_ : 0; }

ui::Window* KzForms::FormWindow() const { return desktop().WindowObject(form_hwnd_); }

forms::Ambient KzForms::AmbientForChildren() const {
    forms::Ambient a = GetAmbient();
    // Controls inside the frame get the frame's computed background in their ambient properties.
    a.back_color = model_.BackgroundColor();
    return a;
}

// ---- stored settings and loading ----

void KzForms::InitProperties() {
    Guarded("UserControl_InitProperties", [&] {
        model_.props() = NewFrameProperties();
        Start(true);
    });
}

void KzForms::ReadProperties(const forms::PropertyBag& bag) {
    Guarded("UserControl_ReadProperties", [&] {
        model_.props() = ReadFrameProperties(bag);
        Start(true);
    });
}

void KzForms::WriteProperties(forms::PropertyBag& bag) const {
    Guarded("UserControl_WriteProperties", [&] { WriteFrameProperties(Properties(), bag); });
}

void KzForms::Start(bool run_time) {
    FrameProperties& p = model_.props();
    // The captions and theme colours are settled before anything below paints.
    model_.ChooseCaptions(UserLanguageName());
    model_.ApplyTheme();
    // A frame without a max button cannot be stored maximized, so the state is reset before the
    // state handling further down.
    if (!p.max_button) p.window_state = kStateNormal;
    // Without a form object, the top-level window stands in as the form.
    form_hwnd_ = GetForm() ? GetForm()->hwnd() : GetTopLevel();
    caption_ = FormWindow() ? FormWindow()->GetWindowText() : std::string();
    // A form that is still minimized is restored before the layout and bounds steps below.
    if (FormWindow() && FormWindow()->IsMinimized()) FormWindow()->RestoreWindow();
    ready_ = true;
    // The ambient font at bold weight. TitleBarHeightSetup measures it, so it must be built before
    // that call.
    font_ = [&] {
        gfx::FontSpec f = GetAmbient().font;
        f.weight = 700;
        return gfx::Font(f);
    }();
    TitleBarHeightSetup();
    // The controls the frame holds are made after it: the step runs once they are all there.
    if (FormWindow() && FormWindow()->IsVisible()) {
        // Setting laid_out_ here stops the first WM_SHOWWINDOW from shifting the controls a second
        // time.
        laid_out_ = true;
        LoadLayoutStep();
    }
    ApplyBackground();
    StretchOverForm();
    RecordRestoreBounds();
    BorderStyleSetup();
    // Minimized is applied directly. kzWindowState(false) reapplies a stored maximized state,
    // because with no toggle `maximize` is true exactly when the state is already maximized.
    if (p.window_state == kStateMinimized) {
        if (ui::Window* form = FormWindow()) form->MinimizeWindow();
    } else if (p.window_state == kStateMaximized)
        kzWindowState(false);
    // At design time, or when Start runs again after hooking, the work stops here, so each window
    // is subclassed only once.
    if (!run_time || hooked_) return;
    tracking_ = hook::DetectLeaveTracking();
    // Mouse-move and mouse-leave on the control are watched only when leave tracking is available;
    // they drive the hover reset in zSubclass_Proc.
    if (tracking_ != hook::LeaveTracking::Unavailable && hook_.sc_Subclass(hwnd())) {
        hook_.sc_AddMsg(hwnd(), static_cast<std::int32_t>(ui::WM_MOUSEMOVE));
        hook_.sc_AddMsg(hwnd(), static_cast<std::int32_t>(ui::WM_MOUSELEAVE));
    }
    // The form is subclassed only when it is a window separate from the control.
    if (form_hwnd_ && form_hwnd_ != hwnd() && hook_.sc_Subclass(form_hwnd_)) {
        for (ui::Message m : {ui::WM_SETCURSOR, ui::WM_MOVE, ui::WM_ACTIVATE, ui::WM_SYSCOLORCHANGE, ui::WM_SHOWWINDOW})
            hook_.sc_AddMsg(form_hwnd_, static_cast<std::int32_t>(m));
        // Seen first, so a frame without a close button keeps its form.
        hook_.sc_AddMsg(form_hwnd_, static_cast<std::int32_t>(ui::WM_SYSCOMMAND), hook::MSG_BEFORE);
    }
    hooked_ = true;
    // A design setting of "Moveable" = false disables title-bar dragging in OnMouseMove and
    // OnHitTest.
    movable_ = GetForm() ? GetForm()->Design().settings.read_bool("Moveable", true) : true;
    // If the form is already active at start, the active tint is applied here, since WM_ACTIVATE
    // will not set it until the next change.
    if (form_hwnd_ && desktop().GetActiveWindow() == form_hwnd_) {
        model_.set_active(true);
        model_.ApplyTheme();
    }
}

void KzForms::TitleBarHeightSetup() {
    // A negative icon size is rejected before it can reach the height calculation.
    if (Properties().icon_size < 0) throw FrameFailure(380, "Invalid property value");
    caption_bar_height_ = CaptionBarHeight(font_, Properties().icon_size);
    bar_height_ = TitleBarHeight(Properties().style, caption_bar_height_);
}

// Shifts the held controls so that the topmost one sits bar_height_ + 20 pixels down, and changes
// the form's height by the same amount.
void KzForms::LoadLayoutStep() {
    forms::Form* form = GetForm();
    if (!form) return;
    const std::vector<forms::Control*> inside = form->ControlsIn(this);
    if (inside.empty()) return;
    const int target = bar_height_ + 20;
    int highest_above = 0, smallest_gap = 0;
    bool any_above = false, first = true;
    for (const forms::Control* c : inside) {
        const int t = forms::twips_to_pixels(c->Top());
        if (t < target) {
            highest_above = any_above ? std::max(highest_above, target - t) : target - t;
            any_above = true;
        }
        smallest_gap = first ? t - target : std::min(smallest_gap, t - target);
        first = false;
    }
    // Example: with bar 30 the target is 50. Controls at 40 and 70 give highest_above 10, so
    // everything moves down 10. Controls at 60 and 80 give smallest_gap 10 and a shift of −10,
    // which moves them up.
    const int shift = any_above ? highest_above : -smallest_gap;
    if (shift == 0) return;
    for (forms::Control* c : inside) c->Move(c->Left(), c->Top() + forms::pixels_to_twips(shift));
    if (Properties().window_state == kStateMaximized) {
        // While maximized, the form's bounds follow the work area, so only the remembered restore
        // height grows.
        restore_bounds_.height += shift;
        return;
    }
    if (ui::Window* form_window = FormWindow()) {
        gfx::Rect r = form_window->Bounds();
        r.height += shift;
        form_window->SetBounds(r);
    }
    // Nothing else stretches the frame until the pointer comes by: it would leave a band undrawn.
    StretchOverForm();
}

void KzForms::StyleLayoutStep(std::int32_t old_style, std::int32_t new_style) {
    // Entering style 1 moves the controls down 10 pixels and leaving it moves them up 10. Any
    // other change moves nothing.
    const int shift = new_style == 1 ? 10 : old_style == 1 ? -10 : 0;
    forms::Form* form = GetForm();
    if (shift == 0 || !form) return;
    for (forms::Control* c : form->ControlsIn(this)) c->Move(c->Left(), c->Top() + forms::pixels_to_twips(shift));
    if (ui::Window* form_window = FormWindow()) {
        gfx::Rect r = form_window->Bounds();
        r.height += shift;
        form_window->SetBounds(r);
    }
    StretchOverForm();
}

void KzForms::StretchOverForm() {
    const ui::Window* form = FormWindow();
    // When the control itself is the form window, there is nothing to stretch over.
    if (!form || form_hwnd_ == hwnd()) return;
    const gfx::Size inner = form->ClientSize();
    // Position 0,0 at the form's inner size, converted to twips because Move takes twips.
    Move(0, 0, forms::pixels_to_twips(inner.width), forms::pixels_to_twips(inner.height));
}

void KzForms::RecordRestoreBounds() {
    if (const ui::Window* form = FormWindow()) restore_bounds_ = form->Bounds();
}

void KzForms::ApplyBackground() { SetBackground(model_.BackgroundColor()); }

void KzForms::BorderStyleSetup() {
    FrameProperties& p = model_.props();
    model_.SetUpMenu();
    // While maximized, Restore is enabled only when there is a max button.
    if (p.window_state == kStateMaximized) model_.item(kMnuRestore).enabled = p.max_button;
    CaptionBtnSetup();
}

void KzForms::CaptionBtnSetup() {
    const FrameProperties& p = Properties();
    // The visibility flags go in slot order: close 0, max 1, min 2.
    caption_buttons_.set_places(
        LayOutButtons(ScaleWidth(), bar_height_, p.style, {p.close_button, p.max_button, p.min_button}));
    // Repaints the whole kept title bar, since the bar height or the button places may have
    // changed.
    bar_.PaintInitial(CurrentLook());
    Invalidate();
}

// ---- property setters ----

void KzForms::SetThemeColor(std::int32_t v) {
    // An unchanged value skips both re-theming and repainting.
    if (v == Properties().theme_color) return;
    model_.props().theme_color = v;
    model_.ApplyTheme();
    Refresh(false);
}

void KzForms::SetStyle(std::int32_t v) {
    Guarded("Let Style", [&] {
        const std::int32_t old = Properties().style;
        if (v == old) return;
        model_.props().style = v;
        // The bar height follows the style, so it is recomputed before Refresh paints.
        TitleBarHeightSetup();
        Refresh(false);
        StyleLayoutStep(old, v);
    });
}

void KzForms::SetBackColorStyle(std::int32_t v) {
    model_.props().back_color_style = v;
    Refresh(false);
}

void KzForms::SetChangeAllBackgrounds(bool v) {
    model_.props().change_all_backgrounds = v;
    Refresh(false);
}

void KzForms::SetTitleBarShadow(bool v) {
    model_.props().title_bar_shadow = v;
    Refresh(false);
}

void KzForms::SetMaxButton(bool v) {
    model_.props().max_button = v;
    Guarded("BorderStyleSetup", [&] { BorderStyleSetup(); });
    Refresh(false);
}

void KzForms::SetMinButton(bool v) {
    model_.props().min_button = v;
    Guarded("BorderStyleSetup", [&] { BorderStyleSetup(); });
    Refresh(false);
}

void KzForms::SetCloseButton(bool v) {
    model_.props().close_button = v;
    Guarded("BorderStyleSetup", [&] { BorderStyleSetup(); });
    Refresh(false);
}

void KzForms::SetBorderStyle(std::int32_t v) {
    model_.props().border_style = v;
    Guarded("BorderStyleSetup", [&] { BorderStyleSetup(); });
    Refresh(false);
}

void KzForms::SetWindowState(std::int32_t v) {
    model_.props().window_state = v;
    // The state is applied first, so the menu setup reads the new state when it enables Restore.
    Guarded("kzWindowState", [&] { kzWindowState(false); });
    Guarded("BorderStyleSetup", [&] { BorderStyleSetup(); });
}

void KzForms::SetCustomBackColor(forms::OleColor v) {
    Guarded("Let CustomBackColor", [&] {
        model_.props().custom_back_color = v;
        // The repaint happens only when back_color_style is 2.
        if (Properties().back_color_style == 2) Refresh(false);
    });
}

void KzForms::SetColorFrom(forms::OleColor v) {
    model_.props().color_from = Translated(v);
    // With the custom theme in use, the drawing colour changes at once, without running the theme
    // rules again.
    if (Properties().theme_color == kThemeCustom) model_.set_effective_dark(Translated(v));
    Refresh(false);
}

void KzForms::SetColorTo(forms::OleColor v) {
    model_.props().color_to = Translated(v);
    if (Properties().theme_color == kThemeCustom) model_.set_effective_light(Translated(v));
    Refresh(false);
}

void KzForms::SetIconSize(std::int16_t v) {
    if (v == Properties().icon_size) return;
    Guarded("TitleBarHeightSetup", [&] {
        model_.props().icon_size = v;
        TitleBarHeightSetup();
        // The controls move to stay bar_height_ + 20 below the top of the new bar.
        LoadLayoutStep();
    });
    Refresh(false);
}

void KzForms::SetIcon(std::shared_ptr<const gfx::Surface> icon) {
    icon_ = std::move(icon);
    Invalidate();
}

// ---- Refresh and repainting ----

void KzForms::Refresh(bool blnForce) {
    Guarded("Refresh", [&] {
        // Backgrounds are reapplied only when every control follows the frame, or when the caller
        // forces it, as WM_SYSCOLORCHANGE does.
        if (Properties().change_all_backgrounds || blnForce) ApplyBackground();
        CaptionBtnSetup();
        ResizeHandling();
    });
}

void KzForms::ResizeHandling() {
    // Called from the form's size messages, which still come while an unloaded form goes.
    if (!hwnd()) return;
    if (Properties().change_all_backgrounds && GetForm()) {
        const forms::OleColor back = model_.BackgroundColor();
        for (forms::Control* c : GetForm()->Controls()) {
            if (c == this || !c->hwnd()) continue;
            // Controls whose background is the window colour keep it.
            if (c->GetBackground() == forms::kColorWindow) continue;
            c->SetBackground(back);
            c->Invalidate();
        }
    }
    // Re-places the buttons; the kept title bar is only extended, at the next painting.
    const FrameProperties& p = Properties();
    caption_buttons_.set_places(
        LayOutButtons(ScaleWidth(), bar_height_, p.style, {p.close_button, p.max_button, p.min_button}));
    PlaceStrips();
    Invalidate();
    // ReSize is raised after every relayout, including those that come from Refresh.
    Raise(kReSize);
}

void KzForms::OnResize() {
    // resizing_ stops a resize that occurs during ResizeHandling from running the handling again
    // inside itself.
    if (resizing_) return;
    resizing_ = true;
    Guarded("UserControl_Resize", [&] { ResizeHandling(); });
    resizing_ = false;
}

// Built fresh for each painting, so width, height and caption follow the current state.
FrameLook KzForms::CurrentLook() const {
    FrameLook l;
    const FrameProperties& p = Properties();
    l.style = p.style;
    l.dark = Plain(model_.effective().dark);
    l.light = Plain(model_.effective().light);
    l.background = Plain(model_.BackgroundColor());
    l.shadow = p.title_bar_shadow;
    l.width = ScaleWidth();
    l.height = ScaleHeight();
    l.bar_height = bar_height_;
    l.icon_size = p.icon_size;
    l.icon = icon_.get();
    l.caption = caption_;
    l.font = font_;
    l.buttons = caption_buttons_.places();
    l.maximized = p.window_state == kStateMaximized;
    return l;
}

void KzForms::PaintLooks(gfx::Canvas& canvas) const {
    // HotLook gives a look only for a hovered or pressed button; otherwise the normal buttons from
    // DrawTitleBar stand.
    const std::optional<ButtonLook> look = caption_buttons_.HotLook();
    if (!look) return;
    const FrameLook l = CurrentLook();
    // The dark theme colour is the glyph colour the look starts from.
    DrawCaptionBtn(canvas, l, caption_buttons_.hovered(), *look, l.dark);
}

void KzForms::OnPaint(gfx::Canvas& canvas, gfx::Rect) {
    Guarded("DrawTitleBar", [&] {
        // The caption follows the form's while it runs.
        const std::string now = FormWindow() ? FormWindow()->GetWindowText() : std::string();
        // An empty window text keeps the last known caption.
        if (!now.empty() && now != caption_) caption_ = now;
        const FrameLook l = CurrentLook();
        // Only the span past the remembered end is painted; a frame that got narrower reuses the
        // picture as it is.
        bar_.Extend(l);
        canvas.draw_bitmap(bar_.picture(), {0, 0});
        // The layering order is: picture, then border, caption and normal buttons, then the
        // hovered or pressed button on top.
        DrawTitleBar(canvas, l);
        PaintLooks(canvas);
    });
}

// ---- input ----

void KzForms::ShowTip(const std::string& text) {
    tooltip_text_ = text;
    // The tooltip is created on first use and reused after that.
    if (!tooltip_) tooltip_ = std::make_unique<forms::ToolTip>(*this);
    tooltip_->SetText(text);
}

void KzForms::OnMouseMove(const ui::MouseEvent& e) {
    // When RaiseMouse returns false, the frame's own handling is skipped.
    if (!RaiseMouse(forms::kMouseMove, e)) return;
    Guarded("UserControl_MouseMove", [&] {
        // The sizing strips are created at the first pointer move over the frame.
        if (!strips_) CreateStrips();
        const int x = e.pos.x, y = e.pos.y;
        in_title_ = y < bar_height_;
        const int hit = caption_buttons_.Hit(x, y);
        if (hit != kSlotNone) {
            ShowTip(model_.Tooltips()[hit]);
            // The cursor and the repaint change only when Hover returns true.
            if (caption_buttons_.Hover(hit)) {
                SetWindowCursor(HandCursor());
                desktop().SetCursor(HandCursor());
                Invalidate();
            }
        } else {
            ShowTip("");
            if (caption_buttons_.Hover(kSlotNone)) {
                SetWindowCursor(ui::Cursor{});
                desktop().SetCursor(ui::Cursor{});
                Invalidate();
            }
        }
        // A drag needs the left button held, a form that is not maximized, and no strip currently
        // sizing.
        if (Properties().window_state == kStateMaximized) return;
        if (!(e.buttons & ui::kLeftButton)) return;
        if (strips_->mode() != SizingMode::None) return;
        // The drag starts only in the title bar, short of the leftmost button, with no caption
        // button pressed.
        if (caption_buttons_.pressed() == kSlotNone && in_title_ && movable_ && !caption_buttons_.PastLeftmost(x) &&
            FormHwnd()) {
            ReleaseCapture();
            // The desktop keeps the release of this press.
            caption_buttons_.PressTaken();
            // HTCAPTION makes the press count as one on the form's caption, so the form moves with
            // the pointer.
            desktop().SendMessage(form_hwnd_, ui::WM_NCLBUTTONDOWN, static_cast<ui::WParam>(ui::HTCAPTION), 0);
            // Once SendMessage returns, the form's bounds are recorded as its restore bounds.
            RecordRestoreBounds();
        }
    });
}

void KzForms::OnMouseDown(const ui::MouseEvent& e) {
    Guarded("UserControl_MouseDown", [&] {
        // The router sends a press here only when no other window holds the capture.
        ReleaseCapture();
        if (tooltip_) tooltip_->Hide();
        last_button_ = static_cast<int>(e.button);
        const int x = e.pos.x, y = e.pos.y;
        if (e.button != ui::kLeftButton) return;
        if (caption_buttons_.Press(x, y) != kSlotNone) {
            // The release comes back here wherever it lands, so a press released elsewhere ends here.
            Invalidate();
        } else if (y < bar_height_ && x > 2 && x < Properties().icon_size + 8) {
            caption_buttons_.PressTaken();  // the menu took the release
            PopUpSystemMenu({3, bar_height_});
        }
    });
    // Raised after the frame's handling, for every button.
    RaiseMouse(forms::kMouseDown, e);
}

void KzForms::OnMouseUp(const ui::MouseEvent& e) {
    // Sizing ends on any release, even when RaiseMouse stops the rest of the handling.
    if (strips_) strips_->EndSizing();
    if (!RaiseMouse(forms::kMouseUp, e)) return;
    Guarded("UserControl_MouseUp", [&] {
        const int x = e.pos.x, y = e.pos.y;
        if (e.button == ui::kLeftButton) {
            // The third argument tells Up whether the release landed inside the control.
            const CaptionButtons::Release up = caption_buttons_.Up(x, y, ClientRect().contains(e.pos));
            switch (up.act) {
                // Close returns at once, because the form may be unloading by then.
                case kSlotClose: CloseForm(true); return;
                case kSlotMax: kzWindowState(true); break;
                case kSlotMin: MinimizeForm(); break;
                default: break;
            }
            // For a body click, Invalidate runs only if raising Click returns true; for other
            // releases it always runs.
            if (!up.body_click || Raise(forms::kClick)) Invalidate();
        } else if (e.button == ui::kRightButton && y < bar_height_ && !caption_buttons_.PastLeftmost(x)) {
            PopUpSystemMenu(e.pos);
        }
    });
}

void KzForms::OnDoubleClick(const ui::MouseEvent& e) {
    // A quick second press on a caption button is a press like any other.
    if (e.button == ui::kLeftButton && caption_buttons_.Hit(e.pos.x, e.pos.y) != kSlotNone) {
        OnMouseDown(e);
        return;
    }
    Guarded("UserControl_DblClick", [&] {
        // Without a max button, a double click does nothing, not even raising DblClick.
        if (!Properties().max_button) return;
        if (e.button == ui::kLeftButton && in_title_ && caption_buttons_.Hit(e.pos.x, e.pos.y) == kSlotNone)
            kzWindowState(true);
        Raise(forms::kDblClick);
        last_button_ = 0;
    });
}

ui::LResult KzForms::OnHitTest(gfx::Point client) {
    // Where a drag moves the form: the title bar past the icon (its menu) and short of the buttons.
    const int x = client.x, y = client.y;
    // The same icon span as in OnMouseDown, so the menu area is never a drag area.
    const bool on_icon = x > 2 && x < Properties().icon_size + 8;
    if (y >= 0 && y < bar_height_ && movable_ && Properties().window_state != kStateMaximized && !on_icon &&
        !caption_buttons_.PastLeftmost(x) && FormHwnd())
        return ui::HTCAPTION;
    return ui::HTCLIENT;
}

bool KzForms::OnKeyDown(const ui::KeyEvent& e) {
    bool used = false;
    Guarded("UserControl_KeyDown", [&] {
        // Alt+F4 closes the form only when there is a close button, and it raises no CloseClick.
        if (Properties().close_button && e.key == ui::VK_F4 && (e.shift & ui::kAltMask)) {
            used = true;
            CloseForm(false);
        }
    });
    return used;
}

// ---- the frame's commands ----

void KzForms::CloseForm(bool raise_close_click) {
    // A false result from CloseClick cancels the close.
    if (raise_close_click && !Raise(kKzCloseClick)) return;
    // Clearing ready_ first means a WM_ACTIVATE that arrives during the unload is ignored.
    ready_ = false;
    if (tooltip_) tooltip_->Hide();
    if (forms::Form* form = GetForm())
        form->Unload();
    else if (ui::Window* form_window = FormWindow())
        form_window->DestroyWindow();
}

void KzForms::MinimizeForm() {
    // Hover is cleared so the minimize button does not show hot when the form comes back.
    caption_buttons_.Unhover();
    Invalidate();
    if (tooltip_) tooltip_->Hide();
    if (ui::Window* form = FormWindow()) form->MinimizeWindow();
}

// With toggle false, the stored state is applied again; with toggle true, the form flips between
// normal and maximized. Example: stored normal and toggle true gives maximize; stored maximized
// and toggle false also gives maximize.
void KzForms::kzWindowState(bool toggle) {
    FrameProperties& p = model_.props();
    ui::Window* const form = FormWindow();
    if (!form) return;
    if (p.window_state == kStateMinimized) {
        // Brought back by the desktop, the form is a normal one again: a toggle maximizes it.
        if (!toggle || form->IsMinimized()) {
            // Without a toggle, or while the form is still minimized, the form is minimized again
            // and the state stays minimized.
            form->MinimizeWindow();
            return;
        }
        p.window_state = kStateNormal;
    }
    const bool maximize = p.window_state == kStateMaximized ? !toggle : toggle;
    if (maximize) {
        p.window_state = kStateMaximized;
        model_.SetStateItems(true);
        // The strips are hidden while maximized so they cannot size the form.
        if (strips_) strips_->Show(false);
        MaximizeToWorkArea();
    } else {
        p.window_state = kStateNormal;
        model_.SetStateItems(false);
        if (strips_) strips_->Show(true);
        // Empty restore bounds leave the form where it is.
        if (!restore_bounds_.is_empty()) form->SetBounds(restore_bounds_);
    }
    StretchOverForm();
    CaptionBtnSetup();
}

void KzForms::MaximizeToWorkArea() {
    Guarded("TB_GetDesktopWorkArea", [&] {
        ui::Window* form = FormWindow();
        const gfx::Rect work = desktop().GetWorkArea(form ? form->hwnd() : 0);
        // The bounds are set only when they differ from the work area.
        if (form && form->Bounds() != work) form->SetBounds(work);
    });
    Invalidate();
}

// ---- the hook ----

void KzForms::zSubclass_Proc(bool bBefore, bool& bHandled, ui::LResult& lReturn, ui::Hwnd lng_hWnd, ui::Message uMsg,
                             ui::WParam wParam, ui::LParam lParam, std::int32_t&) {
    // From the control's own window, only mouse tracking is handled; nothing is marked as handled.
    if (lng_hWnd == hwnd()) {
        // Leave tracking is requested once per entry; waiting_leave_ stays set until WM_MOUSELEAVE
        // arrives.
        if (uMsg == ui::WM_MOUSEMOVE && !waiting_leave_) {
            waiting_leave_ = true;
            hook::TrackMouseLeave(desktop(), tracking_, hwnd());
        } else if (uMsg == ui::WM_MOUSELEAVE) {
            waiting_leave_ = false;
            if (tooltip_) tooltip_->SetText("");
            caption_buttons_.Leave();
            SetWindowCursor(ui::Cursor{});
            Invalidate();
        }
        return;
    }
    // Messages from any other window are ignored.
    if (lng_hWnd != form_hwnd_) return;
    if (bBefore) {
        if (uMsg != ui::WM_SYSCOMMAND) return;
        // The low four bits of the command word are masked off before the comparison.
        const ui::WParam command = wParam & 0xFFF0;
        // Close is always swallowed, and it goes ahead only when there is a close button.
        if (command == ui::SC_CLOSE) {
            bHandled = true;
            lReturn = 0;
            if (Properties().close_button) CloseForm(false);
        } else if (command == ui::SC_KEYMENU && lParam == ' ') {
            bHandled = true;
            PopUpSystemMenu({3, bar_height_});
        }
        return;
    }
    switch (uMsg) {
        case ui::WM_SHOWWINDOW:
            // The first showing lays out the controls, unless Start has already done so.
            if (wParam && !laid_out_) {
                laid_out_ = true;
                Guarded("UserControl_ReadProperties", [&] {
                    LoadLayoutStep();
                    StretchOverForm();
                    // A form shown maximized keeps the normal bounds it was loaded with.
                    if (Properties().window_state == kStateNormal) RecordRestoreBounds();
                });
            }
            break;
        case ui::WM_ACTIVATE:
            // Ignored before Start has finished and after CloseForm.
            if (!ready_) return;
            model_.set_active(ui::LoWord(wParam) != ui::WA_INACTIVE);
            model_.ApplyTheme();
            Refresh(false);
            break;
        case ui::WM_SYSCOLORCHANGE:
            model_.ApplyTheme();
            // Forced, so the backgrounds are reapplied with the new system colours.
            Refresh(true);
            break;
        case ui::WM_SETCURSOR:
            StretchOverForm();
            // Restore bounds are recorded only while the state is normal.
            if (Properties().window_state == kStateNormal) RecordRestoreBounds();
            break;
        case ui::WM_MOVE:
            // A move while maximized, before any strips exist, puts the form back on the work
            // area.
            if (Properties().window_state == kStateMaximized && !strips_ && Properties().max_button) {
                model_.SetStateItems(true);
                MaximizeToWorkArea();
                StretchOverForm();
            }
            break;
        default: break;
    }
}

// ---- sizing strips ----

void KzForms::CreateStrips() {
    strips_ = std::make_unique<SizingStrips>(static_cast<SizingStrips::Host&>(*this), desktop(), hwnd());
    PlaceStrips();
    // Strips created while the form is maximized start hidden.
    if (Properties().window_state == kStateMaximized) strips_->Show(false);
}

void KzForms::PlaceStrips() {
    if (strips_) strips_->Place(ScaleWidth(), ScaleHeight(), bar_height_);
}

bool KzForms::Sizable() const {
    const FrameProperties& p = Properties();
    // Sizing is allowed only with border style 1 and a form that is not maximized.
    return p.border_style == 1 && p.window_state != kStateMaximized;
}

void KzForms::FormSized() {
    // After a sizing, the frame is stretched over the form again and the new bounds become the
    // restore bounds.
    StretchOverForm();
    RecordRestoreBounds();
}

// ---- registration ----

void RegisterKzForms(forms::ControlFactory& factory) { factory.Register<KzForms>("kzForms"); }

KzForms* GiveProgramIcon(forms::Form& form) {
    // The 64-pixel icon goes on the window if there is one; the 16-pixel one goes on the frame
    // named "kzForms1". The function returns null when there is no such frame.
    if (const std::shared_ptr<const gfx::Surface> large = ProgramIcon(64)) form.SetWindowIcon(*large);
    auto* kz = form.FindAs<KzForms>("kzForms1");
    if (kz) kz->SetIcon(ProgramIcon(16));
    return kz;
}

std::span<const forms::EventName* const> KzForms::EventNames() const {
    static constexpr const forms::EventName* kEvents[] = {&forms::kClick,     &forms::kDblClick, &forms::kMouseDown,
                                                          &forms::kMouseMove, &forms::kMouseUp,  &kKzCloseClick,
                                                          &kReSize,           &kMenuItemSelected};
    return kEvents;
}

}  // namespace kes::frame
