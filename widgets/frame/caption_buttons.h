// The caption buttons' state: where they are, which one is hot under the pointer, which one a
// press went down on, and what a release does, so a press and its release must meet on one button.
#pragma once

#include <optional>

#include "widgets/frame/frame_painter.h"

namespace kes::frame {

class CaptionButtons {
public:
    const ButtonPlaces& places() const { return places_; }
    void set_places(const ButtonPlaces& places) { places_ = places; }

    // The visible button at a point of the frame; kSlotNone when none.
    int Hit(int x, int y) const;
    // At or right of the leftmost visible button: the title bar ends there for moving and the menu.
    bool PastLeftmost(int x) const;

    int hovered() const { return hovered_; }
    int pressed() const { return pressed_; }

    // The pointer is over `slot` (kSlotNone: off the buttons); true when the hot button changed.
    bool Hover(int slot);
    // No button is hot (the form went to the taskbar under the pointer).
    void Unhover() { hovered_ = kSlotNone; }
    // The pointer left the frame: a button held down stays hot.
    void Leave();

    // The left button went down at a point; the slot pressed, kSlotNone off the buttons.
    int Press(int x, int y);
    // A press off the buttons that something else took over (a move, the menu): its release is not a click.
    void PressTaken() { body_press_ = false; }

    struct Release {
        int act = kSlotNone;      // the button whose command runs
        bool body_click = false;  // a press and release on the frame itself
    };
    // The left button came up at a point, inside the frame or not.
    Release Up(int x, int y, bool inside);

    // The look the hot button is drawn with over the title bar, if any.
    std::optional<ButtonLook> HotLook() const;

private:
    ButtonPlaces places_{};
    int hovered_ = kSlotNone;
    int pressed_ = kSlotNone;
    bool body_press_ = false;  // the left button went down on the frame, off the caption buttons
};

}  // namespace kes::frame
