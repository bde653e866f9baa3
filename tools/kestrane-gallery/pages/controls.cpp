// The basic controls: edit fields (plain, digits only, read-only), labels, a group box,
// a scrolling text box, a picture box, an image and a timer.
#include <memory>
#include <string>

#include "platform/forms/edit_field.h"
#include "platform/forms/events.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer_control.h"
#include "platform/gfx/canvas.h"
#include "tools/kestrane-gallery/page.h"
#include "tools/kestrane-gallery/sample_texts.h"

namespace {

using namespace kes;
using forms::ControlDesign;
using gallery::Placed;

// Builds a Label design through Placed with its caption and fore colour. By default it is
// transparent, which sets BackStyle to 0. Passing false leaves BackStyle at whatever Placed gives,
// so the caller can set its own BackColor, as LabelOpaque does.
ControlDesign LabelDesign(const char* name, gfx::Rect r, const char* caption, forms::OleColor fore = 0,
                          bool transparent = true) {
    ControlDesign d = Placed("Label", name, r);
    d.settings.set("Caption", std::string(caption));
    d.settings.set("ForeColor", fore);
    if (transparent) d.settings.set("BackStyle", std::int64_t(0));
    return d;
}

// A picture made in code: a small colour wheel of squares.
std::shared_ptr<gfx::Surface> Swatch() {
    // Every pixel of the 48 x 48 surface is overwritten, so the white fill never shows. The
    // channels are red x*5, green y*5 and blue 255-x*5. With x and y at most 47 they stay in
    // 0..255 without wrapping. For example, pixel (10, 20) is {50, 100, 205}.
    auto s = std::make_shared<gfx::Surface>(48, 48, gfx::Color{255, 255, 255}.argb());
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            s->set_pixel(x, y, gfx::Color{std::uint8_t(x * 5), std::uint8_t(y * 5), std::uint8_t(255 - x * 5)});
    return s;
}

// The page's build lambda runs later against a PageContext and adds every control to ctx.form.
gallery::Page Controls() {
    gallery::Page p;
    p.name = "controls";
    p.title = "Controls";
    p.order = 30;
    p.size = {620, 400};
    p.build = [](gallery::PageContext& ctx) {
        forms::Form& form = ctx.form;
        form.SetBackColor(0x00FFFFFF);

        // Edit fields, first in the tab order so typing goes to the first one.
        gallery::AddControl(ctx, LabelDesign("LabelEdit", {12, 14, 90, 16}, "&Edit field", 0xC00000));
        ControlDesign e1 = Placed("EditField", "Edit1", {110, 10, 200, 22}, 0);
        e1.settings.set("Font", forms::tahoma_font());
        // Edit1 is kept as a typed pointer so the Change handler can read its text. AddControlAs
        // may give null, which the handler checks.
        auto* edit = gallery::AddControlAs<forms::EditField>(ctx, e1);
        gallery::AddControl(ctx, LabelDesign("LabelDigits", {12, 44, 90, 16}, "&Digits only", 0xC00000));
        ControlDesign e2 = Placed("EditField", "EditDigits", {110, 40, 200, 22}, 1);
        e2.settings.set("Font", forms::tahoma_font());
        e2.settings.set("Text", std::string("1200.50"));
        gallery::AddControl(ctx, e2);
        gallery::AddControl(ctx, LabelDesign("LabelLocked", {12, 74, 90, 16}, "Read-only", 0));
        ControlDesign e3 = Placed("EditField", "EditLocked", {110, 70, 200, 22}, 2);
        e3.settings.set("Locked", true);
        e3.settings.set("Text", std::string("只读 read-only"));
        gallery::AddControl(ctx, e3);
        auto* changes = gallery::AddControlAs<forms::Label>(
            ctx, LabelDesign("LabelChanges", {320, 14, 280, 16}, "Change: 0", 0x0000FF));

        // The digits field swallows everything but digits, the point and Backspace, and
        // types a comma as a point.
        form.On("EditDigits", forms::kKeyPress, [](forms::KeyPressArgs& k) {
            // The comma is turned into a point before the test, so it passes as '.'.
            if (k.key_ascii == ',') k.key_ascii = '.';
            // A key counts as allowed if it is a digit, '.' or 8 (Backspace). For any other key,
            // for example 'a', ok is false and key_ascii becomes 0, which is how the handler
            // swallows it.
            const bool ok = (k.key_ascii >= '0' && k.key_ascii <= '9') || k.key_ascii == '.' || k.key_ascii == 8;
            if (!ok) k.key_ascii = 0;
        });
        // The counter lives in a shared_ptr so the handler keeps it after build returns. It starts
        // at 0, so the first change shows "Change: 1".
        auto count = std::make_shared<int>(0);
        form.On("Edit1", forms::kChange, [count, changes, edit] {
            ++*count;
            // Both pointers may be null if AddControlAs failed. After typing "ab" the caption
            // reads: Change: 2  "ab".
            if (changes && edit)
                changes->SetCaption("Change: " + std::to_string(*count) + "  \"" + edit->Text() + "\"");
        });

        // Labels: transparent on a coloured box, opaque, auto-sized, wrapped.
        ControlDesign back = Placed("PictureBox", "Backdrop", {12, 104, 290, 100});
        back.settings.set("BackColor", forms::OleColor(0x00C0E0FF));
        // Backdrop is added before the four labels that name it as their container.
        gallery::AddControl(ctx, back);
        ControlDesign t1 = LabelDesign("LabelClear", {8, 6, 120, 16}, "透明标签 transparent", 0x000000);
        t1.container = "Backdrop";
        gallery::AddControl(ctx, t1);
        ControlDesign t2 = LabelDesign("LabelOpaque", {8, 28, 120, 16}, "不透明 opaque", 0xFFFFFF, false);
        t2.container = "Backdrop";
        t2.settings.set("BackColor", forms::OleColor(0x00404040));
        gallery::AddControl(ctx, t2);
        // The 10 x 10 rect is smaller than the caption, leaving AutoSize to give the label its
        // size.
        ControlDesign t3 = LabelDesign("LabelAuto", {8, 50, 10, 10}, "AutoSize 自动大小", 0x0000FF);
        t3.container = "Backdrop";
        t3.settings.set("AutoSize", true);
        gallery::AddControl(ctx, t3);
        // The label is 130 x 88, narrower than its text, so WordWrap has lines to break.
        ControlDesign t4 = LabelDesign("LabelWrap", {150, 6, 130, 88},
                                       "Word wrap: 您当前输入的 [设定工资] 低于本地最低工资标准,请核实...", 0x008000);
        t4.container = "Backdrop";
        t4.settings.set("WordWrap", true);
        gallery::AddControl(ctx, t4);

        // A group box holding a caption, a field and its unit, as the pay page has them.
        ControlDesign g = Placed("Frame", "GroupPay", {320, 40, 286, 84});
        g.settings.set("Caption", std::string("个人相关资料 "));
        // Weight 700 makes the group caption bold.
        g.settings.set("Font", forms::song_font(9, 700));
        g.settings.set("BackColor", forms::OleColor(0x00FFFFFF));
        gallery::AddControl(ctx, g);
        ControlDesign gl = LabelDesign("LabelWage", {8, 28, 57, 17}, "设定工资", 0xC00000);
        gl.container = "GroupPay";
        gallery::AddControl(ctx, gl);
        ControlDesign ge = Placed("EditField", "EditWage", {64, 24, 90, 22}, 3);
        ge.container = "GroupPay";
        ge.settings.set("Font", forms::tahoma_font());
        ge.settings.set("Text", std::string("3500"));
        gallery::AddControl(ctx, ge);
        ControlDesign gu = LabelDesign("LabelYuan", {160, 28, 17, 17}, "元", 0);
        gu.container = "GroupPay";
        gallery::AddControl(ctx, gu);
        ControlDesign gs = LabelDesign("LabelRate", {190, 20, 17, 25}, "元/时", 0);
        gs.container = "GroupPay";
        gs.settings.set("Font", forms::song_font(7.5));
        gallery::AddControl(ctx, gs);

        // The income-tax notes in a read-only text box that scrolls.
        ControlDesign tb = Placed("TextBox", "Text1", {12, 214, 440, 140});
        // With tab_stop off, Tab skips the notes box and cycles only through the edit fields, as
        // the hint label says.
        tb.tab_stop = false;
        tb.settings.set("Text", gallery::TaxNotes());
        gallery::AddControl(ctx, tb);

        // Pictures.
        auto* pic = gallery::AddControlAs<forms::PictureBox>(ctx, Placed("PictureBox", "Picture1", {470, 214, 60, 60}));
        if (pic) pic->SetPicture(Swatch());
        // The same 48 x 48 swatch goes to both. The Image stretches it to its 60 x 60 box; the
        // picture box is given it without SetStretch. Each Swatch() call makes its own surface.
        auto* img = gallery::AddControlAs<forms::Image>(ctx, Placed("Image", "Image1", {546, 214, 60, 60}));
        if (img) {
            img->SetStretch(true);
            img->SetPicture(Swatch());
        }

        // A timer that ticks five times, then stops.
        auto* ticks =
            gallery::AddControlAs<forms::Label>(ctx, LabelDesign("LabelTicks", {470, 290, 140, 16}, "Timer: 0", 0));
        // A timer has no visible area, so its rect is all zeros.
        ControlDesign td = Placed("Timer", "Timer1", {0, 0, 0, 0});
        td.settings.set("Interval", std::int64_t(100));
        auto* timer = gallery::AddControlAs<forms::TimerControl>(ctx, td);
        auto n = std::make_shared<int>(0);
        // On the fifth tick ++*n reaches 5 and the timer is disabled. The caption is still updated
        // on that tick, so it ends at "Timer: 5 ticks". If timer is null, counting goes on.
        form.On("Timer1", forms::kTimer, [n, ticks, timer] {
            if (++*n >= 5 && timer) timer->SetEnabled(false);
            if (ticks) ticks->SetCaption("Timer: " + std::to_string(*n) + " ticks");
        });

        gallery::AddControl(ctx, LabelDesign("LabelHint", {12, 366, 600, 30},
                                             "Tab / Shift+Tab move between the fields; Alt+E and Alt+D jump to them. "
                                             "The wheel scrolls the notes.",
                                             0x808080));
    };
    return p;
}

}  // namespace

KES_GALLERY_PAGE(Controls);
