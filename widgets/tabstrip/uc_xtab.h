// ucXTab: the tab strip. A row of tabs along its top edge and a page area below; the controls
// placed on it belong to its tabs by their left edge, and selecting a tab slides them all
// sideways by the page pitch so that only the active tab's page lies in view.
//
// Events to the holder, in their declared order: BeforeTabSwitch (BeforeTabSwitchArgs; set
// cancel to stay), TabSwitch (TabSwitchArgs), Click, ControlBoxEnter, ControlBoxExit,
// ControlBoxHover / ControlBoxMouseDown / ControlBoxMouseUp (ControlBoxArgs), DblClick,
// KeyDown / KeyUp (forms::KeyArgs), KeyPress (forms::KeyPressArgs), MouseDown / MouseMove /
// MouseUp (forms::MouseArgs), MouseHover (MouseHoverArgs), MouseScrollUp, MouseScrollDown,
// TabInsert / TabRemove (TabIndexArgs), AfterCompleteInit, MouseEnter, MouseLeave, status
// (StatusArgs).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/control_factory.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/property_bag.h"
#include "platform/gfx/font.h"
#include "platform/gfx/surface.h"
#include "widgets/hook/mouse_leave.h"
#include "widgets/hook/simple_subclasser.h"
#include "widgets/tabstrip/tab_model.h"
#include "widgets/tabstrip/tab_painter.h"
#include "widgets/tabstrip/tab_result.h"

namespace kes::tabstrip {

struct BeforeTabSwitchArgs {
    std::int16_t new_tab = 0;
    bool cancel = false;
};
struct TabSwitchArgs {
    std::int16_t previous_tab = 0;
};
struct ControlBoxArgs {
    float x = 0;
    float y = 0;
};
struct MouseHoverArgs {
    std::int32_t tab = 0;
    float x = 0;
    float y = 0;
};
struct TabIndexArgs {
    std::int32_t index = 0;
};
struct StatusArgs {
    std::string text;
};

inline constexpr forms::Event<BeforeTabSwitchArgs> kBeforeTabSwitch{"BeforeTabSwitch"};
inline constexpr forms::Event<TabSwitchArgs> kTabSwitch{"TabSwitch"};
inline constexpr forms::Event<> kControlBoxEnter{"ControlBoxEnter"};
inline constexpr forms::Event<> kControlBoxExit{"ControlBoxExit"};
inline constexpr forms::Event<ControlBoxArgs> kControlBoxHover{"ControlBoxHover"};
inline constexpr forms::Event<ControlBoxArgs> kControlBoxMouseDown{"ControlBoxMouseDown"};
inline constexpr forms::Event<ControlBoxArgs> kControlBoxMouseUp{"ControlBoxMouseUp"};
inline constexpr forms::Event<MouseHoverArgs> kMouseHover{"MouseHover"};
inline constexpr forms::Event<> kMouseScrollUp{"MouseScrollUp"};
inline constexpr forms::Event<> kMouseScrollDown{"MouseScrollDown"};
inline constexpr forms::Event<TabIndexArgs> kTabInsert{"TabInsert"};
inline constexpr forms::Event<TabIndexArgs> kTabRemove{"TabRemove"};
inline constexpr forms::Event<> kAfterCompleteInit{"AfterCompleteInit"};
inline constexpr forms::Event<> kMouseEnter{"MouseEnter"};
inline constexpr forms::Event<> kMouseLeave{"MouseLeave"};
inline constexpr forms::Event<StatusArgs> kStatus{"status"};

// The id of the hover check's window timer.
inline constexpr std::uintptr_t kHoverTimerId = 1;
inline constexpr int kHoverCheckMs = 10;

class UcXTab : public forms::Control, TabHost, TabEvents, hook::SimpleOwner {
public:
    explicit UcXTab(const forms::ControlSite& site);
    ~UcXTab() override;
    UcXTab(const UcXTab&) = delete;
    UcXTab& operator=(const UcXTab&) = delete;

    std::string_view Kind() const override { return "ucXTab"; }
    // A page tab list whose tabs are its parts, each chosen by a click on it.
    a11y::Role AccessibleRole() const override { return a11y::Role::PageTabList; }
    int AccessiblePartCount() const override { return static_cast<int>(model_.tabs().size()); }
    a11y::Role AccessiblePartRole(int) const override { return a11y::Role::PageTab; }
    std::string AccessiblePartName(int part) const override;
    a11y::States AccessiblePartStates(int part) const override;
    gfx::Rect AccessiblePartBounds(int part) const override;
    std::string_view AccessiblePartAction(int) const override { return a11y::kClickAction; }
    bool DoAccessiblePartAction(int part) override;
    // With the strip focused, the focus is on its chosen tab, as the desktop's toolkits show it.
    int AccessibleFocusPart() const override { return ActiveTab(); }
    std::span<const forms::EventName* const> EventNames() const override;
    void InitProperties() override;
    void ReadProperties(const forms::PropertyBag& bag) override;
    void WriteProperties(forms::PropertyBag& bag) const override;

    const TabModel& Model() const { return model_; }
    const TabProperties& Properties() const { return model_.properties(); }

    // ---- the tab list ----
    std::int32_t ActiveTab() const { return model_.ActiveTab(); }
    void SetActiveTab(std::int32_t n) { model_.SetActiveTab(n); }
    std::int32_t LastActiveTab() const { return model_.LastActiveTab(); }
    std::int32_t TabCount() const { return model_.TabCount(); }
    TabResult<> SetTabCount(std::int32_t n) { return model_.SetTabCount(n); }
    std::string TabCaption(std::int32_t i) const { return model_.TabCaption(i); }
    TabResult<> SetTabCaption(std::int32_t i, const std::string& caption) { return model_.SetTabCaption(i, caption); }
    bool TabEnabled(std::int32_t i) const { return model_.TabEnabled(i); }
    TabResult<> SetTabEnabled(std::int32_t i, bool on) { return model_.SetTabEnabled(i, on); }
    TabResult<forms::PictureRef> TabPicture(std::int32_t i) const { return model_.TabPicture(i); }
    TabResult<> SetTabPicture(std::int32_t i, forms::PictureRef picture);

    // ---- looks ----
    void SetTabStyle(std::int32_t v) { Store(&TabProperties::tab_style, v); }
    void SetTabTheme(std::int32_t v) { model_.SetTabTheme(v); }
    void SetActiveTabHeight(std::int32_t v) { Store(&TabProperties::active_tab_height, v); }
    void SetInActiveTabHeight(std::int32_t v) { Store(&TabProperties::inactive_tab_height, v); }
    void SetXRadius(std::int32_t v) { Store(&TabProperties::x_radius, v); }
    void SetYRadius(std::int32_t v) { Store(&TabProperties::y_radius, v); }
    void SetActiveTabFont(const forms::FontSpec& f);
    void SetInActiveTabFont(const forms::FontSpec& f);
    void SetActiveTabBackStartColor(OleColor c) { Store(&TabProperties::active_tab_back_start_color, c); }
    void SetActiveTabBackEndColor(OleColor c) { Store(&TabProperties::active_tab_back_end_color, c); }
    void SetActiveTabForeColor(OleColor c) { Store(&TabProperties::active_tab_fore_color, c); }
    void SetInActiveTabBackStartColor(OleColor c) { Store(&TabProperties::inactive_tab_back_start_color, c); }
    void SetInActiveTabBackEndColor(OleColor c) { Store(&TabProperties::inactive_tab_back_end_color, c); }
    void SetInActiveTabForeColor(OleColor c) { Store(&TabProperties::inactive_tab_fore_color, c); }
    void SetDisabledTabBackColor(OleColor c) { Store(&TabProperties::disabled_tab_back_color, c); }
    void SetDisabledTabForeColor(OleColor c) { Store(&TabProperties::disabled_tab_fore_color, c); }
    void SetOuterBorderColor(OleColor c) { Store(&TabProperties::outer_border_color, c); }
    void SetTopLeftInnerBorderColor(OleColor c) { Store(&TabProperties::top_left_inner_border_color, c); }
    void SetBottomRightInnerBorderColor(OleColor c) { Store(&TabProperties::bottom_right_inner_border_color, c); }
    void SetTabStripBackColor(OleColor c) { Store(&TabProperties::tab_strip_back_color, c); }
    void SetHoverColor(OleColor c) { Store(&TabProperties::hover_color, c); }
    void SetFocusedColor(OleColor c) { Store(&TabProperties::focused_color, c); }
    void SetShowFocusRect(bool v) { Store(&TabProperties::show_focus_rect, v); }
    void SetUseFocusedColor(bool v) { Store(&TabProperties::use_focused_color, v); }
    void SetUseMaskColor(bool v) { Store(&TabProperties::use_mask_color, v); }
    void SetUseControlBox(bool v) { Store(&TabProperties::use_control_box, v); }
    // Takes effect at the next turn of the wheel; nothing to redraw.
    void SetUseMouseWheelScroll(bool v) { model_.mutable_properties().use_mouse_wheel_scroll = v; }
    void SetUseThemeDetection(bool v) { model_.SetUseThemeDetection(v); }
    void SetPictureAlign(std::int32_t v) { Store(&TabProperties::picture_align, v); }
    void SetPictureSize(std::int32_t v) { Store(&TabProperties::picture_size, v); }
    void SetPictureMaskColor(OleColor c) { Store(&TabProperties::picture_mask_color, c); }
    void SetEnabled(bool v) override;
    void SetForeColor(OleColor c) { Store(&TabProperties::fore_color, c); }

    // ---- methods ----
    void Refresh() { model_.Refresh(); }
    // Clears the drawing surface to the background colour.
    void Cls();
    TabResult<> InsertTab(std::int32_t position, const std::string& caption) {
        return model_.InsertTab(position, caption);
    }
    TabResult<> RemoveTab(std::int32_t index) { return model_.RemoveTab(index); }
    // Puts a control (or, with none, a bare window) on tab `tab` (-1: the active one) at the
    // given place in twips; -1 leaves a number as it is. Failing steps are skipped.
    void AddControl(forms::Control* control, ui::Hwnd window, double left, double top, double width, double height,
                    std::int32_t tab = -1);
    void ResetColorsToDefault() { model_.ResetColorsToDefault(); }
    void ResetAllColors() { model_.ResetAllColors(); }
    // Clears the picture of one tab, or of all when `index` is -1; then redraws.
    void RemoveTabImages(std::int32_t index = -1);
    // The drawing steps on their own: the tabs of the current style, the tabs and the page frame
    // of one style, the focus frame.
    void DrawTabs();
    void DrawTabsPropertyPages() { DrawStep(1, true); }
    void DrawTabsTabbedDialog() { DrawStep(0, true); }
    void DrawBackgroundPropertyPages() { DrawStep(1, false); }
    void DrawBackgroundTabbedDialog() { DrawStep(0, false); }
    void ShowHideFocus();
    // Draws the whole bitmap stretched into the rectangle, leaving out pixels of `transparent`.
    static void DrawImage(gfx::Surface& target, const gfx::Surface& bitmap, OleColor transparent, int left, int top,
                          int width, int height);
    // Tab i takes picture i + 1 of the list (counted from 1, as image lists count); then redraws.
    void CopyTabImagesFromImageList(const std::vector<forms::PictureRef>& images);
    // The font the controls on the pages take; the tabs draw with their own fonts.
    void SetFont(const forms::FontSpec& font) { font_ = font; }
    forms::Ambient AmbientForChildren() const override;
    static std::uint32_t GetRGBFromOLE(OleColor c);
    // No visual style is ever reported here.
    bool IsWinXP() const override { return false; }
    std::string GetThemeInfo() const { return model_.GetThemeInfo(); }
    // The desktop's file chooser; the chosen path, or the empty text.
    std::string ShowFileOpenDialog(ui::Hwnd owner, const std::string& initial_folder, const std::string& filter) const;
    static std::string Version(bool with_date) { return tabstrip::Version(with_date); }
    // The hover check: removes the hover band once the pointer has left its tab.
    void TimerEvent();

    // ---- what tests and the gallery look at ----
    const gfx::Surface& hDC() const { return surface_; }
    bool HoverDrawn() const { return hover_drawn_; }
    bool PointerInside() const { return pointer_inside_; }
    bool Hooked() const { return hooked_; }
    std::int32_t PagePitch() const { return model_.PagePitch(); }

    // ---- the form's view ----
    std::u32string AccessKeys() const override { return model_.AccessKeyString(); }
    void OnAccessKey(char32_t key) override { model_.AccessKey(static_cast<std::int32_t>(key)); }
    bool WantsKey(ui::KeyCode key) const override;

    void zSubclass_Proc(bool bBefore, bool& bHandled, ui::LResult& lReturn, ui::Hwnd& lng_hWnd, ui::Message& uMsg,
                        ui::WParam& wParam, ui::LParam& lParam) override;

protected:
    void OnPaint(gfx::Canvas& canvas, gfx::Rect dirty) override;
    void OnMouseDown(const ui::MouseEvent& e) override;
    void OnMouseMove(const ui::MouseEvent& e) override;
    void OnMouseUp(const ui::MouseEvent& e) override;
    void OnDoubleClick(const ui::MouseEvent& e) override;
    bool OnMouseWheel(const ui::MouseEvent& e) override;
    bool OnKeyDown(const ui::KeyEvent& e) override;
    bool OnKeyUp(const ui::KeyEvent& e) override;
    void OnChar(char32_t ch, ui::ShiftState shift) override;
    void OnFocusIn() override;
    void OnFocusOut() override;
    void OnTimer(std::uintptr_t id) override;
    void OnResize() override;
    void OnDestroy() override;

private:
    // TabHost
    void DrawAll() override;
    void Repaint() override;
    void ShiftControls(const std::function<double(double left)>& new_left) override;
    void Freeze(bool frozen) override;

    // TabEvents
    void BeforeTabSwitch(std::int16_t new_tab, bool& cancel) override;
    void TabSwitch(std::int16_t previous_tab) override;
    void AfterCompleteInit() override;
    void MouseScrollUp() override;
    void MouseScrollDown() override;
    void TabInsert(std::int32_t& position) override;
    void TabRemove(std::int32_t& index) override;
    // Whether the focus is in a contained control that lies outside the shown page.
    bool FocusOnHiddenPage() const;

    template <class T>
    void Store(T TabProperties::*member, T value) {
        model_.mutable_properties().*member = value;
        model_.Refresh();
    }
    // After the settings are in: fonts, pictures, the page pitch, the hooks.
    void Start();
    void Unhook();
    void DrawStep(std::int32_t style, bool tabs);
    // Brings the loaded pictures in line with the tabs' references, loading only what changed.
    void LoadPictures();
    // The look to draw with; the pictures are brought in line with the tabs first.
    StripLook Look();
    AmbientLook Ambient() const;
    // The press logic of a left button going down at a control point.
    void Press(gfx::Point at);
    // The hover band: drawn on `tab`, or taken off again.
    void ShowHover(std::int32_t tab);
    void HideHover();
    // Enter, MouseHover and the close box, for a move of the pointer over the window.
    void HookMouseMove();
    // The close box under the pointer: its events and look; false when the window did not outlive them.
    bool CloseBoxStep(std::int32_t tab, gfx::Point at);
    void HookButton(bool down);
    void FormMessage(ui::Message msg);
    gfx::Point PointerInClient() const;

    TabModel model_;
    gfx::Surface surface_;
    int scale_ = 1;  // the scale of the window it was last painted on
    gfx::Font active_font_;
    gfx::Font inactive_font_;
    std::vector<forms::HeldPicture> pictures_;  // one per tab, in tab order
    hook::SimpleSubclasser hook_;
    hook::LeaveTracking tracking_ = hook::LeaveTracking::Unavailable;
    bool hooked_ = false;
    ui::Hwnd form_hwnd_ = 0;
    bool focused_ = false;
    bool hover_drawn_ = false;
    TabRecord::Box hover_rect_;
    XorPatch hover_patch_;
    std::int32_t hover_band_tab_ = -1;
    bool pointer_inside_ = false;
    bool box_hot_ = false;
    bool moving_ = false;
    bool wheel_used_ = false;
    std::optional<forms::FontSpec> font_;
};

// Registers the kind "ucXTab" with a factory.
void RegisterUcXTab(forms::ControlFactory& factory);

}  // namespace kes::tabstrip
