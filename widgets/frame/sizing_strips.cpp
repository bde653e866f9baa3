/*
 * Resizes the form with two thin child windows along the frame's right and bottom edges. A press
 * on a strip picks a sizing mode from the strip and the press point, and Begin stores it in the
 * shared `mode_` only while the host is sizable. Each later pointer move calls Drag, which sets
 * the form's bounds from the cursor and tells the host through FormSized. The host supplies the
 * form, the least height and whether sizing is allowed.
 */
#include "widgets/frame/sizing_strips.h"

#include <algorithm>

#include "platform/gfx/canvas.h"
#include "platform/ui/cursor.h"
#include "platform/ui/desktop.h"
#include "platform/ui/window.h"
#include "widgets/frame/error_log.h"

namespace kes::frame {
namespace {

// Width of the right strip and height of the bottom strip, in pixels.
constexpr int kStripThickness = 3;
// Drag never makes the form narrower than this.
constexpr int kMinWidth = 130;

}  // namespace

// One strip: shows its pointer and hands presses and drags to the pair.
class SizingStrips::Strip : public ui::Window {
public:
    Strip(SizingStrips& strips, ui::Desktop& desktop, ui::Hwnd frame, bool right)
        : ui::Window(desktop, Desc(frame)), strips_(strips), right_(right) {}

    // The mode a press at a point of the strip starts: the bottom strip's right end is the corner.
    SizingMode ModeAt(int x) const {
        if (right_) return SizingMode::WestEast;
        // The bottom strip's last 15 pixels size both ways; on a strip 400 wide, that is x >= 385.
        return x >= ClientSize().width - 15 ? SizingMode::NorthWestSouthEast : SizingMode::NorthSouth;
    }

protected:
    void OnPaint(gfx::Canvas&, gfx::Rect) override {}
    void OnMouseDown(const ui::MouseEvent& e) override {
        // The drag that follows comes here wherever the pointer goes, until the release.
        if (e.button != ui::kLeftButton) return;
        strips_.Begin(ModeAt(e.pos.x));
    }
    void OnMouseMove(const ui::MouseEvent& e) override {
        const SizingMode mode = ModeAt(e.pos.x);
        // The arrow cursor shows while the host is not sizable, since Begin would then store no
        // mode.
        const ui::CursorKind kind = !strips_.host_.Sizable()                 ? ui::CursorKind::Arrow
                                    : mode == SizingMode::WestEast           ? ui::CursorKind::SizeWE
                                    : mode == SizingMode::NorthWestSouthEast ? ui::CursorKind::SizeNWSE
                                                                             : ui::CursorKind::SizeNS;
        SetWindowCursor(ui::Cursor::Stock(kind));
        // Drag is called on every move, pressed or not; it does nothing unless a mode is set and
        // the left button is held.
        strips_.Drag(right_ ? "m_picRight_MouseMove" : "m_picBottom_MouseMove");
    }
    void OnMouseUp(const ui::MouseEvent&) override { strips_.EndSizing(); }

private:
    static ui::WindowDesc Desc(ui::Hwnd frame) {
        ui::WindowDesc d;
        d.parent = frame;
        d.transparent = true;
        return d;
    }
    SizingStrips& strips_;
    bool right_;
};

SizingStrips::SizingStrips(Host& host, ui::Desktop& desktop, ui::Hwnd frame)
    : host_(host),
      desktop_(desktop),
      right_(std::make_unique<Strip>(*this, desktop, frame, true)),
      bottom_(std::make_unique<Strip>(*this, desktop, frame, false)) {}

SizingStrips::~SizingStrips() = default;

void SizingStrips::Place(int width, int height, int bar_height) {
    // Both strips sit 4 pixels in from the frame's edges. For width 500, height 300 and bar 30,
    // the right strip is at x=493, y=39, 257 high, and the bottom strip is at x=4, y=293, 492
    // wide. The sizes are floored at 0 for tiny frames.
    right_->SetBounds(
        {width - 4 - kStripThickness, bar_height + 9, kStripThickness, std::max(0, height - bar_height - 13)});
    bottom_->SetBounds({4, height - 4 - kStripThickness, std::max(0, width - 8), kStripThickness});
}

void SizingStrips::Show(bool visible) {
    right_->Show(visible);
    bottom_->Show(visible);
}

// Storing None when not sizable makes every following Drag return at once.
void SizingStrips::Begin(SizingMode mode) { mode_ = host_.Sizable() ? mode : SizingMode::None; }

void SizingStrips::Drag(const char* procedure) {
    Guarded(procedure, [&] {
        ui::Window* const form = host_.SizedForm();
        // Also stops when the left button is no longer held, even if no release reached the strip.
        if (mode_ == SizingMode::None || !form || !(desktop_.GetMouseButtons() & ui::kLeftButton)) return;
        const gfx::Point pointer = desktop_.GetCursorPos();
        gfx::Rect r = form->Bounds();
        // Left and top stay fixed. For a form at x=100 and the pointer at x=180, the width is 85,
        // which is raised to kMinWidth.
        if (mode_ == SizingMode::WestEast || mode_ == SizingMode::NorthWestSouthEast)
            r.width = std::max(kMinWidth, pointer.x - r.x + 5);
        if (mode_ == SizingMode::NorthSouth || mode_ == SizingMode::NorthWestSouthEast)
            r.height = std::max(host_.LeastHeight(), pointer.y - r.y + 5);
        form->SetBounds(r);
        // Runs after every bounds change, so the host can follow each step of the drag.
        host_.FormSized();
    });
}

}  // namespace kes::frame
