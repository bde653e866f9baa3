// How a window or control describes itself to assistive technology (screen readers, desktop
// automation): its role, name, description, states, text and default action. Widgets implement
// it; the accessibility bridge (atk_bridge.h) reads it and answers the desktop's accessibility
// bus. Nothing here knows the bus: the widgets stay free of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gfx/geometry.h"

namespace kes::a11y {

enum class Role {
    Frame,
    Dialog,
    PageTabList,
    PageTab,
    PushButton,
    CheckBox,
    RadioButton,
    Text,
    Label,
    Panel,
    Menu,
    MenuItem,
    ToolTip,
    Image,
    Alert,
    Table,
    TableCell,
    ColumnHeader,
    RowHeader,
};

// States an object knows itself; the bridge adds what the window system knows (enabled,
// visible, showing, focused, active).
using States = std::uint32_t;
inline constexpr States kFocusable = 1u << 0;
inline constexpr States kChecked = 1u << 1;
inline constexpr States kSelected = 1u << 2;
inline constexpr States kSelectable = 1u << 3;
inline constexpr States kReadOnly = 1u << 4;
inline constexpr States kEditable = 1u << 5;
inline constexpr States kModal = 1u << 6;
inline constexpr States kSingleLine = 1u << 7;
inline constexpr States kCheckable = 1u << 8;
// Read-only content a screen reader reviews even while the control takes no input (a result
// field): shown enabled and focusable, as a read-only entry of the desktop's toolkits is.
inline constexpr States kReviewable = 1u << 9;
inline constexpr States kMultiLine = 1u << 10;

// The default action's name, as toolkits name a click.
inline constexpr std::string_view kClickAction = "click";

class Accessible {
public:
    virtual ~Accessible() = default;

    virtual Role AccessibleRole() const = 0;
    virtual std::string AccessibleName() const { return {}; }
    virtual std::string AccessibleDescription() const { return {}; }
    virtual States AccessibleStates() const { return 0; }
    // An object that stands only for its drawing (the frame widget's skin) is left out of the
    // tree; its child windows take its place.
    virtual bool AccessibleIgnored() const { return false; }
    // A composite widget whose inner windows are pieces of itself (a field's inner edit, a
    // check box's caption): they are not shown as children of their own.
    virtual bool AccessibleHidesChildren() const { return false; }

    // Gives the object the keyboard focus, as a click on it would. Called from the event loop.
    virtual void TakeAccessibleFocus() {}

    // ---- text ------------------------------------------------------------------------
    virtual bool HasAccessibleText() const { return false; }
    virtual std::string AccessibleText() const { return {}; }
    // The caret, in characters.
    virtual int AccessibleCaret() const { return 0; }
    // The selected characters [start, end); false when nothing is selected.
    virtual bool AccessibleSelection(int* start, int* end) const {
        (void)start;
        (void)end;
        return false;
    }
    // Selects [start, end) (start == end places the caret there), as the user would with the
    // keyboard; false when the object has no caret. Called from the event loop.
    virtual bool SetAccessibleSelection(int start, int end) {
        (void)start;
        (void)end;
        return false;
    }
    // Puts `utf8` in place of the text the way the user would type it, through the same rules;
    // false when the object takes no text.
    virtual bool SetAccessibleText(std::string_view utf8) {
        (void)utf8;
        return false;
    }

    // ---- the default action ------------------------------------------------------------
    // Its name (kClickAction), empty for none.
    virtual std::string_view AccessibleAction() const { return {}; }
    // Runs what a mouse click runs. Called from the event loop, never from inside a bus call.
    virtual bool DoAccessibleAction() { return false; }

    // ---- parts: what the object draws that is not a window of its own (a strip's tabs) ------
    virtual int AccessiblePartCount() const { return 0; }
    virtual Role AccessiblePartRole(int part) const {
        (void)part;
        return Role::Panel;
    }
    virtual std::string AccessiblePartName(int part) const {
        (void)part;
        return {};
    }
    virtual States AccessiblePartStates(int part) const {
        (void)part;
        return 0;
    }
    // In the object's window pixels.
    virtual gfx::Rect AccessiblePartBounds(int part) const {
        (void)part;
        return {};
    }
    virtual std::string_view AccessiblePartAction(int part) const {
        (void)part;
        return {};
    }
    virtual bool DoAccessiblePartAction(int part) {
        (void)part;
        return false;
    }
    // The part that holds the focus while the object has it (a strip's chosen tab), -1: none.
    virtual int AccessibleFocusPart() const { return -1; }

    // ---- a table: the object's children, read row by row ----------------------------------
    // Columns of a table (Role::Table), 0 for none; its children fill it row by row.
    virtual int AccessibleTableColumns() const { return 0; }
};

// A caption as a name: without the blanks that space out its letters ("计  算" is "计算"),
// while a blank between two words written in Latin letters stays.
std::string CaptionAsName(std::string_view caption);

}  // namespace kes::a11y
