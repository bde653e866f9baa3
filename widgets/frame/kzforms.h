// kzForms: the skinned window frame. It covers its form, holds the form's other controls, draws
// the title bar, caption buttons, border and shadow, and moves, minimizes, maximizes and closes
// the form. It raises to its holder:
//   Click, DblClick, MouseDown / MouseMove / MouseUp (forms::MouseArgs), kzCloseClick, ReSize,
//   MenuItemSelected (MenuItemArgs).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/forms/control.h"
#include "platform/forms/control_factory.h"
#include "platform/forms/property_bag.h"
#include "platform/gfx/font.h"
#include "platform/gfx/surface.h"
#include "widgets/frame/caption_buttons.h"
#include "widgets/frame/frame_model.h"
#include "widgets/frame/frame_painter.h"
#include "widgets/frame/sizing_strips.h"
#include "widgets/hook/checked_subclasser.h"
#include "widgets/hook/mouse_leave.h"

namespace kes::forms {
class ToolTip;
}

namespace kes::frame {

struct MenuItemArgs {
    int menu_item = 0;
    std::string menu_caption;
};

inline constexpr forms::Event<> kKzCloseClick{"kzCloseClick"};
inline constexpr forms::Event<> kReSize{"ReSize"};
inline constexpr forms::Event<MenuItemArgs> kMenuItemSelected{"MenuItemSelected"};

class KzForms : public forms::Control, hook::CheckedOwner, SizingStrips::Host {
public:
    explicit KzForms(const forms::ControlSite& site);
    ~KzForms() override;
    KzForms(const KzForms&) = delete;
    KzForms& operator=(const KzForms&) = delete;

    std::string_view Kind() const override { return "kzForms"; }
    // The window's skin: the window itself is what assistive technology names.
    bool AccessibleIgnored() const override { return true; }
    std::span<const forms::EventName* const> EventNames() const override;
    bool CanFocus() const override { return false; }
    forms::Ambient AmbientForChildren() const override;
    void InitProperties() override;
    void ReadProperties(const forms::PropertyBag& bag) override;
    void WriteProperties(forms::PropertyBag& bag) const override;

    // ---- properties ----
    const FrameModel& Model() const { return model_; }
    const FrameProperties& Properties() const { return model_.props(); }
    std::int32_t ThemeColor() const { return Properties().theme_color; }
    void SetThemeColor(std::int32_t v);
    std::int32_t Style() const { return Properties().style; }
    void SetStyle(std::int32_t v);
    void SetBackColorStyle(std::int32_t v);
    void SetChangeAllBackgrounds(bool v);
    void SetTitleBarShadow(bool v);
    void SetMaxButton(bool v);
    void SetMinButton(bool v);
    void SetCloseButton(bool v);
    void SetBorderStyle(std::int32_t v);
    std::int32_t WindowState() const { return Properties().window_state; }
    void SetWindowState(std::int32_t v);
    void SetCustomBackColor(forms::OleColor v);
    void SetColorFrom(forms::OleColor v);
    void SetColorTo(forms::OleColor v);
    void SetIconSize(std::int16_t v);
    // The form's icon in the title bar (none: no icon).
    void SetIcon(std::shared_ptr<const gfx::Surface> icon);

    // ---- methods ----
    void Refresh(bool blnForce = false);
    int FormMenuAdd(const std::string& strMenuCaption, bool blnAddSeparator = false, bool blnEnabled = true,
                    bool blnChecked = false, bool blnVisible = true);
    void ModifyAddedMenu(int intMenuID, const std::string& strMenuCaption, bool blnEnabled = true,
                         bool blnChecked = false, bool blnVisible = true);
    void FormMenuRemove(int intMenuID);
    std::string GetMenuItemValue(int iMenuID, int PropertyID = 0);
    void SetkzFormsMenuCaption(int BtnID, const std::string& strCaption);
    void SetAlwaysOnTop(bool blnValue);
    // Runs a system-menu item as if chosen.
    void mnuSyst_Click(int index);

    // ---- state, for tests and the gallery ----
    int TitleBarHeightPx() const { return bar_height_; }
    int HoveredButton() const { return caption_buttons_.hovered(); }
    int PressedButton() const { return caption_buttons_.pressed(); }
    const ButtonPlaces& Buttons() const { return caption_buttons_.places(); }
    const std::string& CaptionText() const { return caption_; }
    std::string CurrentTooltip() const { return tooltip_text_; }
    bool Ready() const { return ready_; }
    // Where the system menu was last opened (screen), and the screen point and items it shows.
    std::optional<gfx::Point> LastMenuPoint() const { return last_menu_point_; }
    FrameLook CurrentLook() const;
    // Hot or pressed looks drawn over the full repaint.
    void PaintLooks(gfx::Canvas& canvas) const;

    void zSubclass_Proc(bool bBefore, bool& bHandled, ui::LResult& lReturn, ui::Hwnd lng_hWnd, ui::Message uMsg,
                        ui::WParam wParam, ui::LParam lParam, std::int32_t& lParamUser) override;

protected:
    void OnPaint(gfx::Canvas& canvas, gfx::Rect dirty) override;
    void OnMouseDown(const ui::MouseEvent& e) override;
    void OnMouseMove(const ui::MouseEvent& e) override;
    void OnMouseUp(const ui::MouseEvent& e) override;
    void OnDoubleClick(const ui::MouseEvent& e) override;
    ui::LResult OnHitTest(gfx::Point client) override;
    bool OnKeyDown(const ui::KeyEvent& e) override;
    void OnResize() override;
    void OnDestroy() override;

private:
    void Start(bool run_time);
    void Unhook();
    void TitleBarHeightSetup();
    void BorderStyleSetup();
    void CaptionBtnSetup();
    void LoadLayoutStep();
    void StyleLayoutStep(std::int32_t old_style, std::int32_t new_style);
    void StretchOverForm();
    void RecordRestoreBounds();
    void kzWindowState(bool toggle);
    void MaximizeToWorkArea();
    void MinimizeForm();
    void CloseForm(bool raise_close_click);
    void PopUpSystemMenu(gfx::Point client);
    void ResizeHandling();
    void ApplyBackground();
    void ShowTip(const std::string& text);
    void CreateStrips();
    void PlaceStrips();
    ui::Hwnd FormHwnd() const;
    // The form's window object while it is there; the frame keeps only its handle, since the
    // form's window may go before the frame's object does.
    ui::Window* FormWindow() const;
    // What the sizing strips ask of the frame.
    bool Sizable() const override;
    ui::Window* SizedForm() const override { return FormWindow(); }
    int LeastHeight() const override { return bar_height_ + 15; }
    void FormSized() override;

    FrameModel model_;
    hook::CheckedSubclasser hook_;
    hook::LeaveTracking tracking_ = hook::LeaveTracking::Unavailable;
    bool hooked_ = false;
    bool ready_ = false;
    bool waiting_leave_ = false;
    ui::Hwnd form_hwnd_ = 0;
    bool movable_ = true;
    std::string caption_;
    gfx::Font font_;
    int caption_bar_height_ = 30;
    int bar_height_ = 30;
    CaptionButtons caption_buttons_;
    std::shared_ptr<const gfx::Surface> icon_;
    TitleBarPicture bar_;
    gfx::Rect restore_bounds_;
    int last_button_ = 0;
    bool in_title_ = false;
    std::string tooltip_text_;
    std::unique_ptr<forms::ToolTip> tooltip_;
    std::unique_ptr<SizingStrips> strips_;  // made at the first pointer move over the frame
    std::optional<gfx::Point> last_menu_point_;
    bool resizing_ = false;
    bool laid_out_ = false;  // the load layout step has run with every control in place
};

// Registers the kind "kzForms" with a factory.
void RegisterKzForms(forms::ControlFactory& factory);

// The program's icon on a form of the program: on its desktop window, at the largest size the
// desktop may show, and in the title bar of its frame kzForms1, which returns it (nullptr: none).
KzForms* GiveProgramIcon(forms::Form& form);

}  // namespace kes::frame
