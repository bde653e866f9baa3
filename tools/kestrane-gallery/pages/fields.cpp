// The fields page: numeric text boxes in each state at the program's widths, the check-box
// glyph sheet enlarged and at its size, and the program's two check boxes.
#include <memory>
#include <string>

#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/gfx/canvas.h"
#include "tools/kestrane-gallery/page.h"
#include "widgets/fields/check_bitmaps.h"
#include "widgets/fields/field_kinds.h"
#include "widgets/fields/xp_checkbox.h"
#include "widgets/fields/xp_text.h"

namespace {

using kes::forms::ControlDesign;
using kes::forms::TwipsRect;

// kZoom 5 turns a 13-pixel glyph into 65 pixels. kCell is the horizontal step between looks.
constexpr kes::forms::OleColor kWhite = 0x00FFFFFF;
constexpr int kZoom = 5;   // how much the sheet is enlarged
constexpr int kCell = 96;  // pixels from one glyph of the sheet to the next
constexpr int kSheetLeft = 105;
constexpr int kSheetTop = 24;

// Unlike gallery::Placed, this fills the design's rect directly in twips.
ControlDesign Place(const char* kind, std::string name, int index, TwipsRect rect) {
    ControlDesign d;
    d.kind = kind;
    d.name = std::move(name);
    d.index = index;
    d.rect = rect;
    return d;
}

// Twips from pixels, so the page can be laid out in the pixels it is looked at in.
constexpr double Tw(int pixels) { return pixels * 15.0; }

// Labels are created straight on the form with index -1. The 300 x 14 pixel box becomes twips
// through Tw, and bold picks weight 700 over 400.
void Heading(kes::forms::Form& form, const char* name, const char* caption, int x, int y, bool bold = false) {
    ControlDesign d = Place("Label", name, -1, {Tw(x), Tw(y), Tw(300), Tw(14)});
    d.settings.set("Caption", std::string(caption));
    d.settings.set("BackStyle", std::int64_t{0});
    d.settings.set("AutoSize", true);
    d.settings.set("Font", kes::forms::tahoma_font(8.25, bold ? 700 : 400));
    form.Create<kes::forms::Label>(d);
}

// One row of fields as the main window has them: Tahoma 8.25, the program's widths and figures.
void FieldRow(kes::forms::Form& form, int row, const char* caption, int y) {
    // Field widths are already in twips. The height 330 is 22 pixels.
    static const struct {
        double width;
        const char* text;
    } fields[] = {{975, "5600"}, {735, "48.28"}, {1245, "4090.2"}, {1665, "616"}, {705, "0"}};
    // The row label sits 4 pixels lower than its fields.
    Heading(form, ("RowLabel" + std::to_string(row)).c_str(), caption, 8, y + 4);
    double left = Tw(105);
    // Each field starts 8 pixels (120 twips) after the previous one ends. Starting at Tw(105) =
    // 1575, the second field starts at 1575+975+120 = 2670.
    for (int i = 0; i < 5; ++i) {
        // The five fields of a row share the name TextRow<row> and differ by index 0..4.
        ControlDesign d = Place("xpText", "TextRow" + std::to_string(row), i, {left, Tw(y), fields[i].width, 330});
        d.settings.set("Text", std::string(fields[i].text));
        d.settings.set("Font", kes::forms::tahoma_font(8.25));
        // Rows 2 and 3 get their state through the design settings. Rows 0 and 1 set it on the
        // created control, so the two routes can be compared.
        if (row == 3) d.settings.set("Enabled", false);
        if (row == 2) d.settings.set("Locked", true);
        auto* t = form.Create<kes::fields::XpText>(d);
        if (row == 0) t->SetEnabled(true);
        if (row == 1) t->SetEnabled(false);
        left += fields[i].width + Tw(8);
    }
}

// Value rows and look columns, as the box selects them: 4 x value + look.
void DrawSheet(kes::gfx::Canvas& canvas) {
    static const char* const looks[] = {"normal", "hot", "pressed", "disabled"};
    static const char* const values[] = {"0 unchecked", "1 checked", "2 grayed"};
    canvas.set_font(kes::gfx::Font("Tahoma", 8.25, 400, 0));
    canvas.set_text_color(kes::gfx::kBlack);
    for (int look = 0; look < 4; ++look) canvas.draw_text(looks[look], {kSheetLeft + look * kCell, 4});
    for (int value = 0; value < 3; ++value) {
        // Rows are 13*5+10 = 75 pixels apart, at y 24, 99 and 174. The last enlarged glyph ends at
        // 239, inside the 250-pixel sheet.
        const int y = kSheetTop + value * (13 * kZoom + 10);
        canvas.draw_text(values[value], {8, y + 26});
        for (int look = 0; look < 4; ++look) {
            // The look columns are normal, hot, pressed and disabled, in that order. For example,
            // value 2 (grayed) with look 1 (hot) selects glyph 9.
            const int index = 4 * value + look;
            const auto glyph = kes::fields::CheckGlyphBitmap(index);
            const int x = kSheetLeft + look * kCell;
            canvas.draw_bitmap(*glyph, glyph->rect(), {x, y, 13 * kZoom, 13 * kZoom});
            // The actual-size copy sits right of the enlarged one with its bottom aligned to it;
            // the glyph number is drawn above.
            canvas.draw_bitmap(*glyph, kes::gfx::Point{x + 13 * kZoom + 6, y + 13 * kZoom - 13});
            canvas.draw_text(std::to_string(index), {x + 13 * kZoom + 6, y});
        }
    }
}

kes::gallery::Page FieldsPage() {
    kes::gallery::Page page;
    page.name = "fields";
    page.title = "Numeric fields and check boxes";
    page.order = 60;
    page.size = {600, 500};
    page.build = [](kes::gallery::PageContext& ctx) {
        // The xpText and xpCheckbox kinds are registered before any field is created.
        kes::fields::RegisterFieldKinds(ctx.factory);
        kes::forms::Form& form = ctx.form;
        form.SetBackColor(kWhite);

        Heading(form, "TextHeading", "xpText  (Tahoma 8.25; 975, 735, 1245, 1665, 705 twips)", 8, 8, true);
        const char* const rows[] = {"enabled", "disabled", "locked", "stored disabled"};
        // The rows sit at y 30, 60, 90 and 120.
        for (int row = 0; row < 4; ++row) FieldRow(form, row, rows[row], 30 + row * 30);

        Heading(form, "SheetHeading", "xpCheckbox glyphs  (enlarged 5 times, and at their size)", 8, 158, true);
        ControlDesign sheet = Place("PictureBox", "Sheet", -1, {0, Tw(176), Tw(600), Tw(250)});
        sheet.settings.set("BorderStyle", std::int64_t{0});
        sheet.settings.set("BackColor", kWhite);
        // The painter ignores the rect it is given and redraws the whole sheet each time.
        form.Create<kes::forms::PictureBox>(sheet)->SetPainter(
            [](kes::gfx::Canvas& c, kes::gfx::Rect) { DrawSheet(c); });

        Heading(form, "BoxHeading", "xpCheckbox  (宋体 9 points on white)", 8, 436, true);
        ControlDesign ji = Place("xpCheckbox", "CheckJi", -1, {Tw(105), Tw(458), 1680, 255});
        ji.settings.set("Caption", std::string("是否保存本次记录"));
        // Value 1 matches "1 checked" on the sheet. CheckOld sets no Value.
        ji.settings.set("Value", std::int64_t{1});
        ji.settings.set("Font", kes::forms::song_font(9));
        ji.settings.set("BackColor", kWhite);
        form.Create<kes::fields::XpCheckbox>(ji);
        // It starts 600 twips after CheckJi ends: 1575+1680+600 = 3855.
        ControlDesign old = Place("xpCheckbox", "CheckOld", -1, {Tw(105) + 1680 + 600, Tw(458), 1800, 255});
        old.settings.set("Caption", std::string("按老工资计算加班"));
        old.settings.set("Font", kes::forms::song_font(9));
        old.settings.set("BackColor", kWhite);
        form.Create<kes::fields::XpCheckbox>(old);
    };
    return page;
}

}  // namespace

KES_GALLERY_PAGE(FieldsPage);
