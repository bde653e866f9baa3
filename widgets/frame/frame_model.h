#pragma once
// The frame's model: its properties, theme and effective colours, the active flag, the system
// menu's items and captions and the caption buttons' tooltips. No window and no drawing here.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "widgets/frame/frame_properties.h"
#include "widgets/frame/frame_theme.h"

namespace kes::frame {

struct MenuEntry {
    std::string caption;  // "-" for a separator
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    bool exists = true;  // a removed added item keeps its number, as array members do
    bool is_default = false;
};

class FrameModel {
public:
    FrameModel();

    FrameProperties& props() { return props_; }
    const FrameProperties& props() const { return props_; }

    // ---- colours ----
    // Runs the theme rules and the inactive tint.
    void ApplyTheme(const DesktopTheme& desktop = QueryDesktopTheme());
    ThemeColors theme() const { return theme_; }
    ThemeColors effective() const { return effective_; }
    void set_effective_dark(OleColor c) { effective_.dark = c; }
    void set_effective_light(OleColor c) { effective_.light = c; }
    bool active() const { return active_; }
    void set_active(bool a) { active_ = a; }
    // The control's background by BackColorStyle (a plain colour).
    OleColor BackgroundColor() const;

    // ---- system menu ----
    // Chooses the caption table for a language name and sets the items' captions.
    void ChooseCaptions(const std::string& language_name);
    const MenuCaptions& captions() const { return captions_; }
    // Items' captions, visibility and enabled state from the buttons and the frame state.
    void SetUpMenu();
    const std::vector<MenuEntry>& menu() const { return menu_; }
    MenuEntry& item(int id);  // fails (340) for an item that does not exist
    const MenuEntry& item(int id) const;
    void SetChecked(int id, bool on) { item(id).checked = on; }

    // Returns the new item's number.
    int FormMenuAdd(const std::string& caption, bool add_separator, bool enabled, bool checked, bool visible);
    void ModifyAddedMenu(int id, const std::string& caption, bool enabled, bool checked, bool visible);
    void FormMenuRemove(int id);
    // Property 0: the caption; 1 enabled, 2 checked, 3 visible ("True"/"False").
    std::string GetMenuItemValue(int id, int property) const;
    void SetkzFormsMenuCaption(int id, const std::string& caption);

    // Tooltips of the close, maximize and minimize buttons.
    std::array<std::string, 3> Tooltips() const;
    bool maximized() const { return props_.window_state == kStateMaximized; }

    // The restore / move / size / maximize items for the frame's state.
    void SetStateItems(bool maximized);

private:
    FrameProperties props_;
    ThemeColors theme_;
    ThemeColors effective_;
    bool active_ = false;
    MenuCaptions captions_;
    std::vector<MenuEntry> menu_;
};

}  // namespace kes::frame
