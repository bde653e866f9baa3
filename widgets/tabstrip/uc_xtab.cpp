/*
 * Runs the tab strip control: it owns the tab model, serves the model's calls for drawing and
 * events, and turns window input into model actions. Settings arrive through InitProperties or
 * ReadProperties, both of which end in Start. Start builds fonts and pictures and, once,
 * subclasses the strip's window and its form. Drawing goes into an off-screen surface at the
 * window's scale, which OnPaint copies out. The hover band of themes 1 and 4 lives in
 * hover_patch_: ShowHover puts it up, a timer check calls HideHover to take it off, and DrawAll
 * rebuilds it after a full redraw.
 */
#include "widgets/tabstrip/uc_xtab.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/forms/events.h"
#include "platform/forms/form.h"
#include "platform/forms/picture_box.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/services/file_open_dialog.h"
#include "platform/ui/desktop.h"

namespace kes::tabstrip {

namespace {

ui::WindowDesc StripWindow() {
    ui::WindowDesc d;
    // Double clicks are asked for here so that OnDoubleClick receives the second press.
    d.double_clicks = true;
    return d;
}

// Only these two themes get a hover band at all; HasBand adds the style and colour conditions for
// a particular tab.
bool BandTheme(const TabProperties& p) { return p.tab_theme == 1 || p.tab_theme == 4; }

}  // namespace

// The model and the hook both call back into this control. Nothing is subclassed until Start runs.
UcXTab::UcXTab(const forms::ControlSite& site)
    : Control(site, StripWindow()), model_(*this, *this), hook_(desktop(), *this) {}

UcXTab::~UcXTab() {
    // The way back to the first page needs this object whole, so it runs before it goes.
    if (hwnd()) DestroyWindow();
    // Unhook returns at once when nothing is hooked, so running it after OnDestroy has already
    // unhooked does nothing more.
    Unhook();
}

void UcXTab::OnDestroy() {
    // The timer is stopped and the band flag dropped before the model moves back to the first tab.
    // This keeps any hover check from running while the pictures and hooks are released.
    KillTimer(kHoverTimerId);
    hover_drawn_ = false;
    model_.ReturnToFirstTab();
    pictures_.clear();
    Unhook();
}

// Only the font and the back colour of the container's ambient are passed on, as AmbientLook.
AmbientLook UcXTab::Ambient() const {
    const forms::Ambient a = GetAmbient();
    return {a.font, a.back_color};
}

void UcXTab::InitProperties() {
    // A new strip takes its defaults from the container. Both this path and ReadProperties end in
    // Start, so fonts, pictures and hooks are set up the same way.
    model_.InitNew(Ambient());
    Start();
}

void UcXTab::ReadProperties(const forms::PropertyBag& bag) {
    model_.Load(ReadTabSettings(bag, Ambient()));
    Start();
}

// Writes the model's current settings, using the container's present font and colour as defaults.
void UcXTab::WriteProperties(forms::PropertyBag& bag) const {
    WriteTabSettings(bag, model_.properties(), model_.tabs(), Ambient());
}

// Rebuilds the drawing fonts from the stored font specs, applies the stored enabled state, loads
// the pictures, and sets the page pitch from the width. The form window falls back to the
// top-level window when there is no form. Hooks go in only once, guarded by hooked_, and only when
// leave tracking is available. Without them, OnTimer and OnMouseWheel do the work themselves.
void UcXTab::Start() {
    const TabProperties& p = model_.properties();
    active_font_ = gfx::Font(p.active_tab_font);
    inactive_font_ = gfx::Font(p.inactive_tab_font);
    Control::SetEnabled(p.enabled);
    LoadPictures();
    model_.SetPagePitch(TabModel::PagePitchFor(Width()));
    form_hwnd_ = GetForm() ? GetForm()->hwnd() : GetTopLevel();
    if (!hooked_) {
        tracking_ = hook::DetectLeaveTracking();
        if (tracking_ != hook::LeaveTracking::Unavailable) {
            hook_.sc_Subclass(hwnd());
            // The strip's mouse messages are taken before normal handling. WM_TIMER is taken after
            // it, which is why OnTimer skips its check while hooked.
            for (ui::Message m :
                 {ui::WM_MOUSEMOVE, ui::WM_MOUSELEAVE, ui::WM_MOUSEWHEEL, ui::WM_LBUTTONDOWN, ui::WM_LBUTTONUP})
                hook_.sc_AddMsg(hwnd(), static_cast<std::int32_t>(m), hook::MSG_BEFORE);
            hook_.sc_AddMsg(hwnd(), static_cast<std::int32_t>(ui::WM_TIMER), hook::MSG_AFTER);
            // The form is subclassed separately only when it is a different window, because the
            // strip's own window is already subclassed above.
            if (form_hwnd_ && form_hwnd_ != hwnd()) {
                hook_.sc_Subclass(form_hwnd_);
                for (ui::Message m : {ui::WM_ACTIVATE, ui::WM_MOVING, ui::WM_SIZING, ui::WM_EXITSIZEMOVE,
                                      ui::WM_SYSCOLORCHANGE, ui::WM_THEMECHANGED})
                    hook_.sc_AddMsg(form_hwnd_, static_cast<std::int32_t>(m), hook::MSG_BEFORE);
            }
            hooked_ = true;
        }
    }
    model_.Refresh();
}

void UcXTab::Unhook() {
    if (!hooked_) return;
    hook_.sc_UnSubclassAll();
    hooked_ = false;
}

// Keeps pictures_ the same length as the tab list and reloads only the entries whose reference
// changed. Shrinking the list drops the trailing entries.
void UcXTab::LoadPictures() {
    const auto& tabs = model_.tabs();
    pictures_.resize(tabs.size());
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (pictures_[i].ref != tabs[i].picture) pictures_[i].Load(tabs[i].picture);
}

TabResult<> UcXTab::SetTabPicture(std::int32_t i, forms::PictureRef picture) {
    // The model checks the index; on failure its error is returned, and nothing is reloaded or
    // redrawn.
    TabResult<> r = model_.SetTabPicture(i, std::move(picture));
    if (r.ok()) {
        LoadPictures();
        model_.Refresh();
    }
    return r;
}

void UcXTab::RemoveTabImages(std::int32_t index) {
    // A negative index clears every tab's picture; otherwise only the tab at that index is
    // cleared. Example: -1 clears all, 2 clears tab 2 only, and 7 with three tabs clears nothing.
    for (std::int32_t i = 0; i < model_.TabCount(); ++i)
        if (index < 0 || i == index) model_.mutable_tabs()[static_cast<std::size_t>(i)].picture = {};
    LoadPictures();
    model_.Refresh();
}

void UcXTab::SetActiveTabFont(const forms::FontSpec& f) {
    // The drawing font is rebuilt here as well as in Start, so drawing follows the change at once.
    active_font_ = gfx::Font(f);
    Store(&TabProperties::active_tab_font, f);
}

void UcXTab::SetInActiveTabFont(const forms::FontSpec& f) {
    inactive_font_ = gfx::Font(f);
    Store(&TabProperties::inactive_tab_font, f);
}

void UcXTab::SetEnabled(bool v) {
    Control::SetEnabled(v);
    // The stored property is kept in step with the window, so WriteProperties saves it and Start
    // applies it again.
    model_.mutable_properties().enabled = v;
}

// Resolves colour references to their present value before packing, so the result is always a
// plain colour.
std::uint32_t UcXTab::GetRGBFromOLE(OleColor c) { return gfx::resolve_color(c).bgr(); }

std::string UcXTab::ShowFileOpenDialog(ui::Hwnd owner, const std::string& initial_folder,
                                       const std::string& filter) const {
    (void)owner;  // the chooser is a window of the desktop's own, above ours
    return services::show_file_open_dialog(initial_folder, filter);
}

bool UcXTab::WantsKey(ui::KeyCode key) const {
    // These are the four keys the strip claims for itself; OnKeyDown hands them to the model.
    return key == ui::VK_LEFT || key == ui::VK_RIGHT || key == ui::VK_PRIOR || key == ui::VK_NEXT;
}

// ---- drawing ------------------------------------------------------------------------------

StripLook UcXTab::Look() {
    // Inserting, removing and counting tabs change which picture belongs where.
    LoadPictures();
    // The returned look refers to the model's properties rather than holding a copy. Its picture
    // pointers point into pictures_ and stay usable only until the next LoadPictures.
    StripLook look(model_.properties());
    look.width = ScaleWidth();
    look.height = ScaleHeight();
    look.active_font = active_font_;
    look.inactive_font = inactive_font_;
    for (const forms::HeldPicture& pic : pictures_) look.pictures.push_back(pic.pixels.get());
    look.focused = focused_;
    look.small_icon = desktop().GetSystemMetrics(ui::SM_CXSMICON);
    look.icon = desktop().GetSystemMetrics(ui::SM_CXICON);
    return look;
}

void UcXTab::DrawAll() {
    // The model asks for a drawing after changes made from code, which may come after an unload.
    if (!hwnd()) return;
    // The surface is at least 1 by 1, so a zero-sized control still gets one, and a width above 0
    // marks the surface as drawn. It is rebuilt only when the size or the scale changes.
    const int w = std::max(ScaleWidth(), 1), h = std::max(ScaleHeight(), 1);
    if (surface_.design_size() != gfx::Size{w, h} || surface_.scale() != scale_)
        surface_ = gfx::Surface::scaled(w, h, scale_);
    gfx::Canvas canvas(surface_);
    PaintStrip(canvas, Look(), model_.mutable_tabs());
    // A band that is up stays up through a redraw, so the next check takes it off cleanly.
    if (hover_drawn_ && hover_band_tab_ >= 0 && hover_band_tab_ < model_.TabCount() &&
        hover_band_tab_ != model_.ActiveTab() && HasBand(model_.properties(), hover_band_tab_)) {
        // The patch is built again from the freshly painted pixels, because the old masks were
        // worked out against pixels that the repaint replaced.
        hover_patch_ = XorPatch(canvas, BandPixels(model_.properties(), model_.tabs(), hover_band_tab_));
        hover_patch_.Apply(canvas);
    } else {
        hover_patch_ = {};
    }
}

void UcXTab::DrawTabs() {
    // Redraws only the tabs onto the existing surface; before the first DrawAll there is no
    // surface to draw on.
    if (!hwnd() || surface_.width() == 0) return;
    gfx::Canvas canvas(surface_);
    PaintTabs(canvas, Look(), model_.mutable_tabs());
    Invalidate();
}

void UcXTab::DrawStep(std::int32_t style, bool tabs) {
    if (!hwnd() || surface_.width() == 0) return;
    // Draws in a style other than the stored one without changing the model. StripLook holds its
    // properties by reference, so a second look is built over the local copy `p` and every other
    // field is copied across.
    TabProperties p = model_.properties();
    p.tab_style = style;
    StripLook look = Look();
    StripLook styled(p);
    styled.width = look.width;
    styled.height = look.height;
    styled.active_font = look.active_font;
    styled.inactive_font = look.inactive_font;
    styled.pictures = look.pictures;
    styled.focused = look.focused;
    styled.small_icon = look.small_icon;
    styled.icon = look.icon;
    gfx::Canvas canvas(surface_);
    if (tabs)
        PaintTabs(canvas, styled, model_.mutable_tabs());
    else
        PaintBackground(canvas, styled, model_.tabs());
    Invalidate();
}

// The whole bitmap is stretched into the given rectangle, with `transparent` resolved and used as
// the blit's transparent key.
void UcXTab::DrawImage(gfx::Surface& target, const gfx::Surface& bitmap, OleColor transparent, int left, int top,
                       int width, int height) {
    gfx::Canvas canvas(target);
    gfx::BlitOptions o;
    o.transparent_key = gfx::resolve_color(transparent);
    canvas.draw_bitmap(bitmap, {0, 0, bitmap.width(), bitmap.height()}, {left, top, width, height}, o);
}

void UcXTab::CopyTabImagesFromImageList(const std::vector<forms::PictureRef>& images) {
    auto& tabs = model_.mutable_tabs();
    // Pictures are matched by position: tabs beyond the list get an empty picture and extra images
    // are ignored. Example: with three tabs and two images, tab 2 is cleared.
    for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i].picture = i < images.size() ? images[i] : forms::PictureRef{};
    LoadPictures();
    model_.Refresh();
}

forms::Ambient UcXTab::AmbientForChildren() const {
    forms::Ambient a = GetAmbient();
    if (font_) a.font = *font_;
    // The children stand on the page, which the drawing fills in the active tab's colour.
    const TabProperties& p = model_.properties();
    const std::int32_t active = model_.ActiveTab();
    // An active index outside the tab list counts as enabled, so a list that does not cover it
    // still gives a colour.
    const bool active_enabled = active < 0 || active >= static_cast<std::int32_t>(model_.tabs().size()) ||
                                model_.tabs()[static_cast<std::size_t>(active)].enabled;
    // Theme 3 gives the children the strip's back colour; other themes give the active tab's end
    // colour, or the disabled colour when the active tab is disabled.
    a.back_color = p.tab_theme == 3 ? p.back_color
                   : active_enabled ? p.active_tab_back_end_color
                                    : p.disabled_tab_back_color;
    return a;
}

// PaintFocus toggles the frame, so two calls restore the pixels. The look is forced to focused, so
// the frame is drawn whatever focused_ says.
void UcXTab::ShowHideFocus() {
    if (!hwnd() || surface_.width() == 0 || !model_.properties().show_focus_rect) return;
    gfx::Canvas canvas(surface_);
    StripLook look = Look();
    look.focused = true;
    PaintFocus(canvas, look, model_.tabs());
    Invalidate();
}

void UcXTab::Cls() {
    if (surface_.width() == 0) return;
    gfx::Canvas canvas(surface_);
    // Fills the whole surface with the container back colour, not the strip colour; before the
    // first draw there is nothing to fill.
    canvas.fill_rect(surface_.design_rect(), gfx::resolve_color(model_.properties().back_color));
    Invalidate();
}

void UcXTab::Repaint() {
    if (hwnd()) Invalidate();
}

void UcXTab::OnPaint(gfx::Canvas& canvas, gfx::Rect) {
    // The strip is drawn at the window's scale, so its captions are as sharp as the rest.
    if (surface_.width() == 0 || canvas.scale() != scale_) {
        scale_ = canvas.scale();
        DrawAll();
    }
    canvas.draw_bitmap(surface_, {0, 0});
}

void UcXTab::OnResize() {
    // A resize sent while the window is being destroyed has nothing left to lay out.
    if (!hwnd()) return;
    DrawAll();
    // DrawAll itself does not invalidate, so the window is invalidated here to show the new
    // layout.
    Invalidate();
}

void UcXTab::Freeze(bool frozen) {
    // Redraw is turned off while frozen and back on when thawed.
    if (hwnd()) SetRedraw(!frozen);
}

// ---- pages ----------------------------------------------------------------------------------

void UcXTab::ShiftControls(const std::function<double(double left)>& new_left) {
    // A page switch from code may come after the form was unloaded; its children are gone.
    if (!hwnd()) return;
    ui::Desktop& d = desktop();
    // Only the strip's direct children move, and windows with no object behind them are skipped.
    // new_left works in twips: forms controls pass their Left straight through, and bare windows
    // convert pixels to twips and back.
    for (ui::Hwnd child : d.GetChildren(hwnd())) {
        ui::Window* window = d.WindowObject(child);
        if (!window) continue;
        if (auto* c = dynamic_cast<forms::Control*>(window)) {
            c->SetLeft(new_left(c->Left()));
            continue;
        }
        // A bare window keeps pixels; its place in twips is worked out from them.
        gfx::Rect r = window->Bounds();
        r.x = forms::twips_to_pixels(new_left(forms::pixels_to_twips(r.x)));
        window->SetBounds(r);
    }
}

void UcXTab::AddControl(forms::Control* control, ui::Hwnd window, double left, double top, double width, double height,
                        std::int32_t tab) {
    // A container that lost its window cannot take a child.
    if (!hwnd()) return;
    // A tab other than -1 switches to that page first, so the control lands on it.
    if (tab != -1 && tab != model_.ActiveTab()) model_.SetActiveTab(tab);
    ui::Desktop& d = desktop();
    // Any of left, top, width or height given as -1 keeps its current value. Example: left -1 and
    // top 500 move the control down only.
    const auto given = [](double v, double current) { return v == -1 ? current : v; };
    if (!control) {
        // A bare window is moved through its object: a handle alone names nothing to move.
        ui::Window* bare = window ? d.WindowObject(window) : nullptr;
        if (!bare || !bare->SetParent(hwnd())) return;
        const gfx::Rect now = bare->Bounds();
        const forms::TwipsRect at{given(left, forms::pixels_to_twips(now.x)), given(top, forms::pixels_to_twips(now.y)),
                                  given(width, forms::pixels_to_twips(now.width)),
                                  given(height, forms::pixels_to_twips(now.height))};
        bare->SetBounds(forms::TwipsToPixels(at));
        bare->Show(true);
        return;
    }
    if (!control->hwnd() || control == this) return;
    // The form's own container change is tried first, and a plain reparent is the fallback. The
    // strip never takes itself as a child.
    const bool moved = GetForm() ? GetForm()->SetContainer(*control, this) : false;
    if (!moved && !control->SetParent(hwnd())) return;
    control->Move(given(left, control->Left()), given(top, control->Top()), given(width, control->Width()),
                  given(height, control->Height()));
    control->SetVisible(true);
}

// ---- events to the holder --------------------------------------------------------------------

void UcXTab::BeforeTabSwitch(std::int16_t new_tab, bool& cancel) {
    // The flag starts false and the holder's handler may set it; the result goes back to the model
    // through `cancel`.
    BeforeTabSwitchArgs a{new_tab, false};
    Raise(kBeforeTabSwitch, a);
    cancel = a.cancel;
}

std::string UcXTab::AccessiblePartName(int part) const {
    // Accessible parts are the tabs by index; an index out of range gets an empty name.
    return part >= 0 && part < AccessiblePartCount()
               ? a11y::CaptionAsName(model_.tabs()[static_cast<std::size_t>(part)].caption)
               : std::string();
}

a11y::States UcXTab::AccessiblePartStates(int part) const {
    if (part < 0 || part >= AccessiblePartCount()) return 0;
    return a11y::kSelectable | (part == ActiveTab() ? a11y::kSelected : 0);
}

gfx::Rect UcXTab::AccessiblePartBounds(int part) const {
    if (part < 0 || part >= AccessiblePartCount()) return {};
    const TabRecord::Box& b = model_.tabs()[static_cast<std::size_t>(part)].tab;
    // Tab boxes include their right and bottom edges, so 1 is added to make an exclusive
    // rectangle. Example: left 0 and right 59 give width 60.
    return gfx::Rect::from_edges(b.left, b.top, b.right + 1, b.bottom + 1);
}

bool UcXTab::DoAccessiblePartAction(int part) {
    const gfx::Rect r = AccessiblePartBounds(part);
    // An index out of range gives an empty rectangle, and the check on it comes first, so the tab
    // list is never indexed with it. A disabled tab refuses the action, and an enabled one is
    // clicked at its centre.
    if (r.is_empty() || !model_.tabs()[static_cast<std::size_t>(part)].enabled) return false;
    return ClickAsUser(gfx::Point{r.x + r.width / 2, r.y + r.height / 2});
}

void UcXTab::TabSwitch(std::int16_t previous_tab) {
    // Accessibility clients are told of the change before the holder hears of the switch.
    AccessibleChanged(true);
    TabSwitchArgs a{previous_tab};
    // Keys must not reach a control the user cannot see: a focus left on the page that went
    // out of view comes to the strip (after the holder, which may have placed it itself).
    if (Raise(kTabSwitch, a) && FocusOnHiddenPage()) Control::SetFocus();
}

bool UcXTab::FocusOnHiddenPage() const {
    const ui::Desktop& d = desktop();
    ui::Hwnd page_control = d.GetFocus();
    while (page_control && d.GetParent(page_control) != hwnd()) page_control = d.GetParent(page_control);
    const ui::Window* on_page = page_control ? d.WindowObject(page_control) : nullptr;
    if (!on_page) return false;
    const gfx::Rect r = on_page->Bounds();
    // A page that is out of view sits wholly left of 0 or starts at or after the client width.
    // Example: width 300 and a child at x = -4000 with width 200 gives -3800 <= 0, so it is
    // hidden.
    return r.x + r.width <= 0 || r.x >= ClientSize().width;
}

void UcXTab::AfterCompleteInit() { Raise(kAfterCompleteInit); }
void UcXTab::MouseScrollUp() { Raise(kMouseScrollUp); }
void UcXTab::MouseScrollDown() { Raise(kMouseScrollDown); }

void UcXTab::TabInsert(std::int32_t& position) {
    // Pictures are realigned before the event, so a handler sees them matching the changed list.
    // The index the handler leaves is handed back to the model.
    LoadPictures();
    TabIndexArgs a{position};
    Raise(kTabInsert, a);
    position = a.index;
}

void UcXTab::TabRemove(std::int32_t& index) {
    LoadPictures();
    TabIndexArgs a{index};
    Raise(kTabRemove, a);
    index = a.index;
}

// ---- input ------------------------------------------------------------------------------------

gfx::Point UcXTab::PointerInClient() const { return CursorPos(); }

void UcXTab::Press(gfx::Point at) {
    // The band comes off first, so it never stays drawn without its check running.
    HideHover();
    model_.PressAt(at.x, at.y);
}

void UcXTab::OnMouseDown(const ui::MouseEvent& e) {
    // The press is noted before the event, so the later click check sees it. Only a left press
    // with no other button held selects a tab.
    NotePress(e);
    if (!RaiseMouse(forms::kMouseDown, e) || e.button != ui::kLeftButton || e.buttons != ui::kLeftButton) return;
    // The keys then go on from the tab the user pressed.
    if (!ContainsFocus()) Control::SetFocus();
    // Taking the focus raised LostFocus on the field that had it, whose handler may unload the form.
    if (!hwnd()) return;
    Press(e.pos);
}

void UcXTab::OnDoubleClick(const ui::MouseEvent& e) {
    // A quick second press on another tab still selects it.
    NotePress(e);
    if (e.button == ui::kLeftButton && e.buttons == ui::kLeftButton) Press(e.pos);
    Raise(forms::kDblClick);
}

void UcXTab::OnMouseUp(const ui::MouseEvent& e) {
    const bool clicks = ReleaseClicks(e);
    // ReleaseClicks is read before MouseUp is raised, and Click follows only when raising MouseUp
    // returned true.
    if (RaiseMouse(forms::kMouseUp, e) && clicks) Raise(forms::kClick);
}

void UcXTab::OnMouseMove(const ui::MouseEvent& e) {
    // Only one band is up at a time: while hover_drawn_ is set, moves draw nothing until HideHover
    // runs. Only the tab row counts.
    if (!RaiseMouse(forms::kMouseMove, e) || !BandTheme(model_.properties()) || hover_drawn_) return;
    if (e.pos.y > RowHeight(model_.properties())) return;
    const std::int32_t tab = model_.EnabledTabAtColumn(e.pos.x);
    // The active tab never gets a band, and a column with no enabled tab gives a negative index.
    if (tab < 0 || tab == model_.ActiveTab()) return;
    ShowHover(tab);
}

void UcXTab::ShowHover(std::int32_t tab) {
    model_.set_hover_tab(tab);
    hover_drawn_ = true;
    hover_band_tab_ = tab;
    // The tab and its rectangle are recorded, and the timer is started, even when HasBand is
    // false. That way the timer check still clears the hover state when the pointer leaves.
    hover_rect_ = model_.tabs()[static_cast<std::size_t>(tab)].tab;
    hover_patch_ = {};
    if (HasBand(model_.properties(), tab) && surface_.width() > 0) {
        gfx::Canvas canvas(surface_);
        hover_patch_ = XorPatch(canvas, BandPixels(model_.properties(), model_.tabs(), tab));
        hover_patch_.Apply(canvas);
        Invalidate();
    }
    SetTimer(kHoverTimerId, kHoverCheckMs);
}

void UcXTab::HideHover() {
    if (!hover_drawn_) return;
    KillTimer(kHoverTimerId);
    hover_drawn_ = false;
    hover_band_tab_ = -1;
    // Applying the same patch again restores exactly the pixels it covered.
    if (!hover_patch_.empty() && surface_.width() > 0) {
        gfx::Canvas canvas(surface_);
        hover_patch_.Apply(canvas);
        Invalidate();
    }
    hover_patch_ = {};
}

void UcXTab::TimerEvent() {
    if (!hwnd() || !hover_drawn_) {
        if (hwnd()) KillTimer(kHoverTimerId);
        return;
    }
    const gfx::Point at = PointerInClient();
    // The edges count as inside, matching Box::contains, so a pointer on the border keeps the band
    // up.
    if (at.x < hover_rect_.left || at.x > hover_rect_.right || at.y < hover_rect_.top || at.y > hover_rect_.bottom)
        HideHover();
}

void UcXTab::OnTimer(std::uintptr_t id) {
    // With the hooks in place the check comes through them, after this handler.
    if (id == kHoverTimerId && !hooked_) TimerEvent();
}

bool UcXTab::OnMouseWheel(const ui::MouseEvent& e) {
    // With the hooks, wheel_used_ was already set by the hook before this handler ran. The flag is
    // reset after reading, so an old result never carries over to the next wheel.
    if (!hooked_) wheel_used_ = model_.Wheel(e.wheel_delta);
    // A wheel the strip used goes no further: the strip holding this one must not turn too.
    const bool used = wheel_used_;
    wheel_used_ = false;
    return used;
}

bool UcXTab::OnKeyDown(const ui::KeyEvent& e) {
    // The model acts on the key before the holder's KeyDown event.
    model_.KeyDown(e.key, e.shift);
    // A tab switch by the key raised the strip's events, whose handlers may unload the form.
    if (!hwnd()) return true;
    forms::KeyArgs a{static_cast<std::int16_t>(e.key), static_cast<std::int16_t>(e.shift)};
    Raise(forms::kKeyDown, a);
    const bool ctrl = (e.shift & ui::kCtrlMask) != 0;
    // Left and right are always marked handled, page up and page down only with Ctrl held.
    return e.key == ui::VK_LEFT || e.key == ui::VK_RIGHT || (ctrl && (e.key == ui::VK_PRIOR || e.key == ui::VK_NEXT));
}

bool UcXTab::OnKeyUp(const ui::KeyEvent& e) {
    forms::KeyArgs a{static_cast<std::int16_t>(e.key), static_cast<std::int16_t>(e.shift)};
    Raise(forms::kKeyUp, a);
    // Key releases only raise the event and are never marked handled.
    return false;
}

void UcXTab::OnChar(char32_t ch, ui::ShiftState) {
    forms::KeyPressArgs a{static_cast<std::int32_t>(ch)};
    Raise(forms::kKeyPress, a);
}

void UcXTab::OnFocusIn() {
    // The hover tab is reset to the active tab, and the strip is redrawn unless the model reports
    // it is busy.
    model_.set_hover_tab(model_.ActiveTab());
    focused_ = true;
    if (!model_.Busy() && model_.properties().show_focus_rect) {
        DrawAll();
        Invalidate();
    }
}

void UcXTab::OnFocusOut() {
    // Same as OnFocusIn, with the focus flag cleared.
    model_.set_hover_tab(model_.ActiveTab());
    focused_ = false;
    if (!model_.Busy() && model_.properties().show_focus_rect) {
        DrawAll();
        Invalidate();
    }
}

// ---- the hook ------------------------------------------------------------------------------------

void UcXTab::zSubclass_Proc(bool bBefore, bool&, ui::LResult&, ui::Hwnd& lng_hWnd, ui::Message& uMsg,
                            ui::WParam& wParam, ui::LParam&) {
    // Nothing of the strip's is left to update once its window has gone.
    if (!hwnd()) return;
    // For the strip's own window, the after-phase handles only the hover timer and the
    // before-phase handles the mouse. For the form, only the before-phase is used.
    if (lng_hWnd == hwnd()) {
        if (!bBefore) {
            if (uMsg == ui::WM_TIMER && wParam == kHoverTimerId) TimerEvent();
            return;
        }
        switch (uMsg) {
            case ui::WM_MOUSEMOVE: HookMouseMove(); break;
            case ui::WM_MOUSELEAVE:
                // Clearing this makes the next move arm leave tracking again and raise MouseEnter.
                pointer_inside_ = false;
                Raise(kMouseLeave);
                break;
            case ui::WM_MOUSEWHEEL: wheel_used_ = model_.Wheel(ui::WheelDeltaFromWParam(wParam)); break;
            case ui::WM_LBUTTONDOWN: HookButton(true); break;
            case ui::WM_LBUTTONUP: HookButton(false); break;
            default: break;
        }
    } else if (lng_hWnd == form_hwnd_ && bBefore) {
        FormMessage(uMsg);
    }
}

void UcXTab::HookMouseMove() {
    // The first move after entering arms leave tracking and raises MouseEnter, and handling stops
    // there when that raise returns false.
    if (!pointer_inside_) {
        pointer_inside_ = true;
        hook::TrackMouseLeave(desktop(), tracking_, hwnd());
        if (!Raise(kMouseEnter)) return;
    }
    const gfx::Point at = PointerInClient();
    const TabProperties& p = model_.properties();
    const auto& tabs = model_.tabs();
    if (BandTheme(p)) {
        // In band themes only the active tab and then the hover tab are checked. MouseHover is
        // raised for the first one under the pointer, and its close box is updated when close
        // boxes are on.
        for (std::int32_t t : {model_.ActiveTab(), model_.hover_tab()}) {
            if (!model_.InRange(t) || !tabs[static_cast<std::size_t>(t)].tab.contains(at.x, at.y)) continue;
            MouseHoverArgs a{t, static_cast<float>(at.x), static_cast<float>(at.y)};
            if (Raise(kMouseHover, a) && p.use_control_box) CloseBoxStep(t, at);
            return;
        }
        return;
    }
    if (!p.use_control_box) return;
    // A tab whose close box holds the pointer becomes the hover tab. Passing the previous hover
    // tab on the way lets its hot box return to normal; the scan stops if that step reports false.
    for (std::int32_t t = 0; t < model_.TabCount(); ++t) {
        if (tabs[static_cast<std::size_t>(t)].control_box.contains(at.x, at.y)) {
            model_.set_hover_tab(t);
            CloseBoxStep(t, at);
            return;
        }
        if (t == model_.hover_tab() && !CloseBoxStep(t, at)) return;
    }
}

bool UcXTab::CloseBoxStep(std::int32_t tab, gfx::Point at) {
    // Returns false only when an event raise returned false, which stops the caller. box_hot_ is
    // one flag for all tabs. Going outside to inside raises Enter, inside to inside raises Hover,
    // and inside to outside raises Exit; outside to outside does nothing.
    if (!model_.InRange(tab)) return true;
    const bool inside = model_.tabs()[static_cast<std::size_t>(tab)].control_box.contains(at.x, at.y);
    BoxLook look = BoxLook::Normal;
    if (inside) {
        ControlBoxArgs a{static_cast<float>(at.x), static_cast<float>(at.y)};
        if (box_hot_) {
            if (!Raise(kControlBoxHover, a)) return false;
        } else {
            box_hot_ = true;
            if (!Raise(kControlBoxEnter)) return false;
        }
        look = BoxLook::Hot;
    } else {
        // Only a box that was hot reports the pointer leaving it.
        if (!box_hot_) return true;
        box_hot_ = false;
        if (!Raise(kControlBoxExit)) return false;
    }
    // The range is checked again because the handlers just raised may have removed tabs.
    if (!model_.InRange(tab) || surface_.width() == 0) return true;
    gfx::Canvas canvas(surface_);
    PaintCloseBox(canvas, Look(), model_.tabs(), tab, look);
    Invalidate();
    return true;
}

void UcXTab::HookButton(bool down) {
    // Only the first tab whose close box holds the pointer is handled. Marking the box hot makes a
    // later move out of it raise Exit.
    if (!model_.properties().use_control_box) return;
    const gfx::Point at = PointerInClient();
    for (std::int32_t t = 0; t < model_.TabCount(); ++t) {
        if (!model_.tabs()[static_cast<std::size_t>(t)].control_box.contains(at.x, at.y)) continue;
        box_hot_ = true;
        ControlBoxArgs a{static_cast<float>(at.x), static_cast<float>(at.y)};
        if (down) {
            if (Raise(kControlBoxMouseDown, a) && surface_.width() > 0) {
                gfx::Canvas canvas(surface_);
                PaintCloseBox(canvas, Look(), model_.tabs(), t, BoxLook::Pressed);
                Invalidate();
            }
        } else {
            // The tab is removed only when raising ControlBoxMouseUp returned true.
            if (Raise(kControlBoxMouseUp, a)) model_.RemoveTab(t);
        }
        return;
    }
}

void UcXTab::FormMessage(ui::Message msg) {
    StatusArgs status;
    switch (msg) {
        case ui::WM_ACTIVATE:
            // On activation the hover tab is reset to the active tab and the strip refreshed.
            model_.set_hover_tab(model_.ActiveTab());
            model_.Refresh();
            return;
        case ui::WM_SYSCOLORCHANGE:
        case ui::WM_THEMECHANGED: model_.Refresh(); return;
        case ui::WM_SIZING:
            // moving_ remembers which kind of drag is under way, so WM_EXITSIZEMOVE reports
            // "Finished Moving." or "Finished Sizing.".
            moving_ = false;
            status.text = "Form is sizing...";
            break;
        case ui::WM_MOVING:
            moving_ = true;
            status.text = "Form is moving...";
            break;
        case ui::WM_EXITSIZEMOVE: status.text = std::string("Finished ") + (moving_ ? "Moving." : "Sizing."); break;
        default: return;
    }
    Raise(kStatus, status);
}

std::span<const forms::EventName* const> UcXTab::EventNames() const {
    // The array is static, so the returned span stays valid after the call.
    static constexpr const forms::EventName* kEvents[] = {
        &kBeforeTabSwitch,   &kTabSwitch,           &forms::kClick,      &kControlBoxEnter,  &kControlBoxExit,
        &kControlBoxHover,   &kControlBoxMouseDown, &kControlBoxMouseUp, &forms::kDblClick,  &forms::kKeyDown,
        &forms::kKeyUp,      &forms::kKeyPress,     &forms::kMouseDown,  &forms::kMouseMove, &forms::kMouseUp,
        &kMouseHover,        &kMouseScrollUp,       &kMouseScrollDown,   &kTabInsert,        &kTabRemove,
        &kAfterCompleteInit, &kMouseEnter,          &kMouseLeave,        &kStatus,           &forms::kGotFocus,
        &forms::kLostFocus};
    return kEvents;
}

// Registered under the same name the error sources use as their prefix.
void RegisterUcXTab(forms::ControlFactory& factory) { factory.Register<UcXTab>("ucXTab"); }

}  // namespace kes::tabstrip
