// The frame's system menu: opening it, running its items, and the program's own items added to it.
#include "widgets/frame/kzforms.h"

#include <string>
#include <vector>

#include "platform/forms/popup_menu.h"
#include "platform/forms/tooltip.h"
#include "platform/ui/desktop.h"
#include "widgets/frame/error_log.h"

namespace kes::frame {

// The check mark follows the requested value even when there is no form window to make topmost.
void KzForms::SetAlwaysOnTop(bool blnValue) {
    if (ui::Window* form = FormWindow()) form->SetTopmost(blnValue);
    model_.SetChecked(kMnuOnTop, blnValue);
}

void KzForms::PopUpSystemMenu(gfx::Point client) {
    std::vector<forms::PopupItem> items;
    std::vector<int> ids;
    const std::vector<MenuEntry>& menu = model_.menu();
    // Missing and hidden entries are skipped, so `ids` maps each popup position back to its menu
    // id; for example, with entry 2 hidden, popup position 2 is id 3.
    for (int id = 0; id < static_cast<int>(menu.size()); ++id) {
        const MenuEntry& m = menu[id];
        if (!m.exists || !m.visible) continue;
        items.push_back({m.caption, m.enabled, m.checked, true, id == kMnuClose});
        ids.push_back(id);
    }
    const gfx::Point screen = ClientToScreen(client);
    // Kept for LastMenuPoint.
    last_menu_point_ = screen;
    if (tooltip_) tooltip_->Hide();
    const int chosen = forms::TrackPopupMenu(desktop(), form_hwnd_, items, screen);
    // Nothing runs if no item was chosen, or if the frame's window is gone by the time the menu
    // returns.
    if (chosen == forms::kNoChoice || !hwnd()) return;
    mnuSyst_Click(ids[static_cast<std::size_t>(chosen)]);
}

void KzForms::mnuSyst_Click(int index) {
    Guarded("mnuSyst_Click", [&] {
        switch (index) {
            case kMnuRestore:
            // Restore and Maximize share the toggle, so either item flips the current window
            // state.
            case kMnuMaximize: kzWindowState(true); break;
            case kMnuMove:
            case kMnuSize: {
                const ui::Window* form = FormWindow();
                if (!form) break;
                const gfx::Rect r = form->Bounds();
                // The pointer is centred across the form: 16 pixels below its top for Move, at its
                // vertical middle for Size. For a form at y=100 with height 400, that is y=116 or
                // y=300.
                const int y = index == kMnuMove ? r.y + 16 : r.y + r.height / 2;
                desktop().SetCursorPos({r.x + r.width / 2, y});
                SetCapture();
                desktop().SetCursor(ui::Cursor::Stock(ui::CursorKind::SizeAll));
                break;
            }
            case kMnuMinimize: MinimizeForm(); break;
            case kMnuClose: CloseForm(false); break;
            // Flips whatever the check mark currently shows.
            case kMnuOnTop: SetAlwaysOnTop(!model_.item(kMnuOnTop).checked); break;
            default:
                // Ids above kMnuOnTop are the program's added items and raise MenuItemSelected
                // with their caption; other unmatched ids do nothing.
                if (index > kMnuOnTop) {
                    MenuItemArgs a{index, model_.item(index).caption};
                    Raise(kMenuItemSelected, a);
                }
                break;
        }
    });
}

int KzForms::FormMenuAdd(const std::string& caption, bool sep, bool enabled, bool checked, bool visible) {
    // If the model call inside Guarded never assigns it, the caller gets -1.
    int id = -1;
    Guarded("FormMenuAdd", [&] { id = model_.FormMenuAdd(caption, sep, enabled, checked, visible); });
    return id;
}

void KzForms::ModifyAddedMenu(int id, const std::string& caption, bool enabled, bool checked, bool visible) {
    Guarded("ModifyAddedMenu", [&] { model_.ModifyAddedMenu(id, caption, enabled, checked, visible); });
}

void KzForms::FormMenuRemove(int id) {
    Guarded("FormMenuRemove", [&] { model_.FormMenuRemove(id); });
}

std::string KzForms::GetMenuItemValue(int id, int property) {
    // Stays empty unless the model call inside Guarded assigns it.
    std::string value;
    Guarded("GetMenuItemValue", [&] { value = model_.GetMenuItemValue(id, property); });
    return value;
}

void KzForms::SetkzFormsMenuCaption(int id, const std::string& caption) {
    Guarded("SetkzFormsMenuCaption", [&] { model_.SetkzFormsMenuCaption(id, caption); });
}

}  // namespace kes::frame
