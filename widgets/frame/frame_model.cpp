/*
 * Holds the frame's non-visual state and keeps the system menu in step with it. The constructor
 * makes nine built-in entries and picks the starting captions, SetUpMenu copies captions and
 * button flags onto them, and items added at run time get numbers past the built-ins. Colours are
 * derived in ApplyTheme from the properties, the desktop theme and the active flag.
 */
#include "widgets/frame/frame_model.h"

#include "widgets/frame/error_log.h"

namespace kes::frame {

FrameModel::FrameModel() : menu_(9) {
    menu_[kMnuSeparator1].caption.assign(1, '-');
    menu_[kMnuSeparator2].caption.assign(1, '-');
    menu_[kMnuClose].is_default = true;
    // Sets the built-in captions and runs SetUpMenu, so the menu is complete before any property
    // is changed.
    ChooseCaptions("Chinese");
}

void FrameModel::ApplyTheme(const DesktopTheme& desktop) {
    theme_ = ApplyThemeRules(theme_, props_.theme_color, Translated(props_.color_from), Translated(props_.color_to),
                             desktop);
    // The effective colours are recomputed only here, so a change to active_ shows only after
    // ApplyTheme runs again.
    effective_ = EffectiveColors(theme_, active_);
}

OleColor FrameModel::BackgroundColor() const {
    switch (props_.back_color_style) {
        case 1: return effective_.light;
        case 2: return Translated(props_.custom_back_color);
        default: return Translated(forms::kColorButtonFace);
    }
}

void FrameModel::ChooseCaptions(const std::string& language_name) {
    captions_ = CaptionsForLanguage(language_name);
    SetUpMenu();
}

void FrameModel::SetUpMenu() {
    for (int id : {kMnuRestore, kMnuMove, kMnuSize, kMnuMinimize, kMnuMaximize, kMnuOnTop})
        menu_[id].caption = captions_[id];
    // Only Close gets the shortcut text appended; SetkzFormsMenuCaption keeps the same rule.
    menu_[kMnuClose].caption = captions_[kMnuClose] + std::string(kCloseShortcut);
    menu_[kMnuMinimize].visible = props_.min_button;
    for (int id : {kMnuRestore, kMnuSize, kMnuMaximize}) menu_[id].visible = props_.max_button;
    menu_[kMnuClose].enabled = props_.close_button;
    SetStateItems(maximized());
}

void FrameModel::SetStateItems(bool max) {
    // Restore needs both the maximized state and a maximize button, while move, size and maximize
    // are offered only when the frame is not maximized.
    menu_[kMnuRestore].enabled = max && props_.max_button;
    menu_[kMnuMove].enabled = !max;
    menu_[kMnuSize].enabled = !max;
    menu_[kMnuMaximize].enabled = !max;
}

// Both overloads share the const one's range and existence check.
MenuEntry& FrameModel::item(int id) { return const_cast<MenuEntry&>(static_cast<const FrameModel&>(*this).item(id)); }

const MenuEntry& FrameModel::item(int id) const {
    if (id < 0 || id >= static_cast<int>(menu_.size()) || !menu_[id].exists)
        throw FrameFailure(340, "Control array element '" + std::to_string(id) + "' doesn't exist");
    return menu_[id];
}

int FrameModel::FormMenuAdd(const std::string& caption, bool add_separator, bool enabled, bool checked, bool visible) {
    if (add_separator) {
        MenuEntry sep;
        sep.caption = "-";
        sep.visible = visible;
        // The separator takes the number before the item, so with nine entries a call with a
        // separator fills 9 and 10 and returns 10.
        menu_.push_back(sep);
    }
    MenuEntry e;
    e.caption = caption;
    e.enabled = enabled;
    e.checked = checked;
    e.visible = visible;
    menu_.push_back(e);
    return static_cast<int>(menu_.size()) - 1;
}

void FrameModel::ModifyAddedMenu(int id, const std::string& caption, bool enabled, bool checked, bool visible) {
    // Numbers up to kMnuOnTop are left alone without failing; only items past them can change
    // here.
    if (id <= kMnuOnTop) return;
    MenuEntry& e = item(id);
    if (!caption.empty()) e.caption = caption;
    e.enabled = enabled;
    e.checked = checked;
    e.visible = visible;
}

void FrameModel::FormMenuRemove(int id) {
    if (id <= kMnuOnTop) return;
    item(id).exists = false;
    // The separator added with this item goes with it, but a separator at or below kMnuOnTop never
    // does.
    if (id - 1 > kMnuOnTop && menu_[id - 1].exists && menu_[id - 1].caption == "-") menu_[id - 1].exists = false;
}

std::string FrameModel::GetMenuItemValue(int id, int property) const {
    const MenuEntry& e = item(id);
    switch (property) {
        case 0: return e.caption;
        case 1: return e.enabled ? "True" : "False";
        case 2: return e.checked ? "True" : "False";
        case 3: return e.visible ? "True" : "False";
        default: throw FrameFailure(380, "Invalid property value");
    }
}

void FrameModel::SetkzFormsMenuCaption(int id, const std::string& caption) {
    const bool known = (id >= kMnuRestore && id <= kMnuMaximize) || id == kMnuClose || id == kMnuOnTop;
    if (!known || caption.empty()) return;
    captions_[id] = caption;
    // Unknown numbers and empty captions are ignored; captions_ stores the caption without the
    // shortcut, which only the menu entry carries.
    menu_[id].caption = id == kMnuClose ? caption + std::string(kCloseShortcut) : caption;
}

std::array<std::string, 3> FrameModel::Tooltips() const {
    std::array<std::string, 3> tips;
    tips[0] = FirstChars(captions_[kMnuClose], 2);
    tips[2] = FirstChars(captions_[kMnuMinimize], 3);
    // The middle tip follows the window state; the restore text gets a trailing space.
    tips[1] = maximized() ? FirstChars(captions_[kMnuRestore], 2) + " " : FirstChars(captions_[kMnuMaximize], 3);
    return tips;
}

}  // namespace kes::frame
