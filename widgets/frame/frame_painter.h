#pragma once
// Drawing of the frame: the line gradient and its fills, the title bar in its six looks, the
// icon and caption, the caption buttons in their three looks, the client border, the shadow
// under the title bar and the corner pixels. All in pixels of the frame's surface.

#include <array>
#include <string>
#include <string_view>

#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/surface.h"

namespace kes::frame {

inline constexpr int kButtonSize = 18;
inline constexpr int kButtonStep = 21;

// Caption button slots.
enum Slot : int { kSlotClose = 0, kSlotMax = 1, kSlotMin = 2, kSlotNone = -1 };
enum class ButtonLook { Normal = 0, Hot = 1, Pressed = 2 };

gfx::Color BlendColor(gfx::Color a, gfx::Color b, int weight);

// One-pixel lines in colours from p towards q: lines 1 to n − 1 of a vertical fill (rows y0 + i
// from x0 to e) or a horizontal one (columns x0 + i from y0 to e); lines 0 and n stay unpainted.
void LineGradient(gfx::Canvas& c, gfx::Color p, gfx::Color q, int x0, int y0, int n, int e, bool vertical);
// The rectangle fills of kinds 0 to 3 (2 and 3 with the factor k).
void DrawGradientInRectangle(gfx::Canvas& c, gfx::Color first, gfx::Color second, int x, int y, int a, int b, int kind,
                             double k = 1.01);
// Lines (x, y)→(x + w, y)→(x + w, y + h)→(x, y + h)→(x, y).
void ApiRectangle(gfx::Canvas& c, int x, int y, int w, int h, gfx::Color color);

// Caption bar height: the bold font's "H" + 10, or the icon + 15, whichever is larger.
int CaptionBarHeight(const gfx::Font& bold_font, int icon_size);
int TitleBarHeight(int style, int caption_bar_height);

// The text cut from its end, followed by "...", until it fits `width`; empty when nothing fits.
std::string TrimWord(const gfx::Font& font, std::string_view text, int width);

struct ButtonSlotPlace {
    int left = 0;
    int top = 0;
    bool visible = false;
};
using ButtonPlaces = std::array<ButtonSlotPlace, 3>;
// Lays the visible buttons out from the right of a frame `width` wide with a bar `bar_height` high.
ButtonPlaces LayOutButtons(int width, int bar_height, int style, std::array<bool, 3> visible);
// The visible button with the highest slot number; kSlotNone when none is visible.
int LeftmostButton(const ButtonPlaces& places);

// What one painting of the frame needs.
struct FrameLook {
    int style = 5;
    gfx::Color dark;
    gfx::Color light;
    gfx::Color background;
    bool shadow = true;
    int width = 0;       // W
    int height = 0;      // SH
    int bar_height = 0;  // H
    int icon_size = 16;
    const gfx::Surface* icon = nullptr;
    std::string caption;
    gfx::Font font;  // bold
    ButtonPlaces buttons;
    bool maximized = false;
};

// The title bar background of a look over the span x .. x + extent − 1 (R = extent).
void PaintTitleBarFills(gfx::Canvas& c, const FrameLook& look, int x, int extent);
// The persistent title bar: background over the full width, the grip of look 1 and the icon.
void DrawTitleBarInitial(gfx::Canvas& c, const FrameLook& look);
// Border, shadow, corner pixels, caption and all buttons in their normal look, over the title bar.
void DrawTitleBar(gfx::Canvas& c, const FrameLook& look);
// One caption button in a look; `glyph` is the glyph colour G the look starts from.
void DrawCaptionBtn(gfx::Canvas& c, const FrameLook& look, int slot, ButtonLook button_look, gfx::Color glyph);
// Every visible button in its normal look.
void PaintCaptionBtns(gfx::Canvas& c, const FrameLook& look);

// The title bar kept between paintings: painted whole by the initial painting, and afterwards
// only extended to the right when the frame has grown wider than its remembered end.
class TitleBarPicture {
public:
    // The initial painting over the full width (right end W − 1), with the grip and the icon.
    void PaintInitial(const FrameLook& look);
    // Paints the part from the remembered end to a wider frame's width; nothing when not wider.
    void Extend(const FrameLook& look);
    bool empty() const { return picture_.is_empty(); }
    const gfx::Surface& picture() const { return picture_; }
    int end() const { return end_; }

private:
    gfx::Surface picture_;
    int end_ = -1;
};

// The caption text rectangle of the full repaint.
gfx::Rect CaptionRect(const FrameLook& look);

}  // namespace kes::frame
