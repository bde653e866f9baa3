#include "widgets/frame/caption_buttons.h"

namespace kes::frame {

int CaptionButtons::Hit(int x, int y) const {
    for (int slot = 0; slot < 3; ++slot) {
        const ButtonSlotPlace& b = places_[slot];
        if (b.visible && b.left < x && x < b.left + kButtonSize && b.top < y && y < b.top + kButtonSize) return slot;
    }
    return kSlotNone;
}

bool CaptionButtons::PastLeftmost(int x) const {
    const int leftmost = LeftmostButton(places_);
    return leftmost != kSlotNone && x >= places_[leftmost].left;
}

bool CaptionButtons::Hover(int slot) {
    if (slot == hovered_) return false;
    hovered_ = slot;
    return true;
}

void CaptionButtons::Leave() {
    if (pressed_ == kSlotNone) hovered_ = kSlotNone;
}

int CaptionButtons::Press(int x, int y) {
    const int hit = Hit(x, y);
    body_press_ = hit == kSlotNone;
    // A press before any move over the button counts as well.
    if (hit != kSlotNone) pressed_ = hovered_ = hit;
    return hit;
}

CaptionButtons::Release CaptionButtons::Up(int x, int y, bool inside) {
    const int hit = Hit(x, y);
    const int pressed = pressed_;
    const bool from_body = body_press_;
    pressed_ = kSlotNone;
    body_press_ = false;
    Release r;
    // A drag from elsewhere on the frame that ends on the close button must not throw away the
    // form; a release whose press never reached the frame still counts.
    if (hit != kSlotNone && (pressed == hit || (pressed == kSlotNone && !from_body))) {
        r.act = hit;
    } else if (hit != kSlotNone) {
        hovered_ = hit;
    } else if (pressed == kSlotNone && inside) {
        r.body_click = true;
    }
    return r;
}

std::optional<ButtonLook> CaptionButtons::HotLook() const {
    if (hovered_ == kSlotNone) return std::nullopt;
    if (pressed_ == hovered_) return ButtonLook::Pressed;
    if (pressed_ == kSlotNone) return ButtonLook::Hot;
    return std::nullopt;
}

}  // namespace kes::frame
