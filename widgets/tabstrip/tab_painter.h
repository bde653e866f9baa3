// Drawing the tab strip: the layout of the tabs in both styles, the page frame, the tab bodies
// and outlines of the five themes, captions, pictures, close boxes, the focus frame, and the
// selection and hover band of themes 1 and 4. Everything is in the strip's pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/surface.h"
#include "widgets/tabstrip/tab_properties.h"

namespace kes::tabstrip {

// The close box's three looks.
enum class BoxLook { Normal, Hot, Pressed };

struct StripLook {
    explicit StripLook(const TabProperties& properties) : p(properties) {}
    const TabProperties& p;
    int width = 0;   // W
    int height = 0;  // H
    gfx::Font active_font;
    gfx::Font inactive_font;
    // One per tab (nullptr: no picture), in tab order.
    std::vector<const gfx::Surface*> pictures;
    bool focused = false;
    int small_icon = 16;  // the system's small icon size
    int icon = 32;        // the system's icon size
};

// The height of the tab row: the larger of the two tab heights.
int RowHeight(const TabProperties& p);

// Computes every tab's rectangle and close box and stores them in `tabs`.
void LayOutTabs(const StripLook& look, std::vector<TabRecord>& tabs);

// Clears the surface and draws the page frame, the tabs (laying them out first), the selection
// band and the close boxes.
void PaintStrip(gfx::Canvas& canvas, const StripLook& look, std::vector<TabRecord>& tabs);
// The page frame alone (with the page cleared to its colour) and the tabs alone.
void PaintBackground(gfx::Canvas& canvas, const StripLook& look, const std::vector<TabRecord>& tabs);
void PaintTabs(gfx::Canvas& canvas, const StripLook& look, std::vector<TabRecord>& tabs);

// The focus frame around the active tab's caption; drawn twice it is gone.
void PaintFocus(gfx::Canvas& canvas, const StripLook& look, const std::vector<TabRecord>& tabs);

// One tab's close box in one of its looks.
void PaintCloseBox(gfx::Canvas& canvas, const StripLook& look, const std::vector<TabRecord>& tabs, int tab,
                   BoxLook box);

// The pixels the band of tab `tab` sets, in drawing order, each with the colour it must show.
struct BandPixel {
    gfx::Point at;
    gfx::Color color;
};
std::vector<BandPixel> BandPixels(const TabProperties& p, const std::vector<TabRecord>& tabs, int tab);
// Whether tab `tab` gets a band at all (themes 1 and 4, style 1, and a band colour that differs
// from the tab's own).
bool HasBand(const TabProperties& p, int tab);

// A band drawn by exclusive or: Apply shows it over whatever is beneath, and applying the same
// patch again restores exactly what was there.
class XorPatch {
public:
    XorPatch() = default;
    // Works out the masks from what the canvas shows now.
    XorPatch(const gfx::Canvas& canvas, const std::vector<BandPixel>& band);
    void Apply(gfx::Canvas& canvas) const;
    bool empty() const { return masks_.empty(); }

private:
    std::vector<BandPixel> masks_;
};

// The rows of a tab body, each row a line from x1 to x2 (exclusive): r is the bevel of the
// first row, one less for each row below; r = -1 draws plain rows.
void BevelFill(gfx::Canvas& canvas, int l, int t, int r_edge, int b, gfx::Color c, int r, bool round_left,
               bool round_right);
// The same rows, each in its own colour going from `start` (row T) to `end` (row B).
void GradientFill(gfx::Canvas& canvas, int l, int t, int r_edge, int b, gfx::Color start, gfx::Color end, int r,
                  bool round_left, bool round_right);

}  // namespace kes::tabstrip
