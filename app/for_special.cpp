/*
 * The deduction helper window: it loads its design, makes the five count fields take digits only
 * and recompute as they change, and reads each check box only after its click has finished.
 * ShowModal fills the fields from a starting pick through Show, runs Refresh, then holds the modal
 * loop; the window is unloaded and handed to the desktop after every showing. Read turns the
 * fields into a SpecialPick and asks calc::special_year_refusal about the stored year. Refresh
 * shows the monthly total and any refusal, and enables OK only when there is none. `filling_`
 * keeps Show's own writes from refreshing once per field.
 */
#include "app/for_special.h"

#include <string>
#include <string_view>

#include "app/for_main.h"
#include "app/for_year.h"
#include "calc/entry_rules.h"
#include "calc/number_text.h"
#include "platform/forms/events.h"
#include "platform/ui/desktop.h"
#include "widgets/button/kzbutton.h"
#include "widgets/fields/xp_checkbox.h"
#include "widgets/fields/xp_text.h"
#include "widgets/frame/kzforms.h"
#include "widgets/frame/program_frame.h"

namespace kes::app {

namespace {

using K = calc::SpecialKind;

// Digits only, with no sign or decimal point, so a field holding "-3" or "1.5" does not read.
constexpr std::string_view kWholeKeys = "0123456789";
// The count fields; Load gives each the digit filter and a change handler.
constexpr const char* kCounts[] = {"TextFrom", "TextTo", "TextChildren", "TextInfants", "TextShare"};
// A box of the helper and the part it stands for.
struct Box {
    // The control's name; rent is a control array, so one name stands for three boxes.
    const char* name;
    // The box's index in its control array; -1 for a box that is not part of one.
    int index;
    K kind;
    // The monthly amount the ticked box adds to its kind.
    int yuan;
};
// Show and Read both walk this table: Show ticks a box only when its kind's amount equals the
// box's yuan exactly, and Read adds the yuan of each ticked box.
constexpr Box kBoxes[] = {{"CheckDegree", -1, K::education, calc::kEducationYuan},
                          {"CheckCertificate", -1, K::certificate, calc::kCertificateYuan},
                          {"CheckLoan", -1, K::loan, calc::kLoanYuan},
                          {"CheckRent", 0, K::rent, calc::kRentYuan[0]},
                          {"CheckRent", 1, K::rent, calc::kRentYuan[1]},
                          {"CheckRent", 2, K::rent, calc::kRentYuan[2]},
                          {"CheckOnlyChild", -1, K::elderly, calc::kElderlyYuan}};

// Null when the form has no text field by that name; ReadWhole then reads it as empty.
fields::XpText* Field(const forms::Form& form, std::string_view name) { return form.FindAs<fields::XpText>(name); }

// A field of whole numbers of at most `digits` digits; nullopt for anything else.
std::optional<int> ReadWhole(const forms::Form& form, std::string_view name, std::size_t digits) {
    const fields::XpText* f = Field(form, name);
    const std::string text = f ? f->Text() : std::string();
    // The length check keeps std::stoi within range: "1500" with 5 digits gives 1500, "07" gives
    // 7, while "" or "123" with 2 digits gives nullopt.
    if (text.empty() || text.size() > digits || text.find_first_not_of(kWholeKeys) != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

void SetText(const forms::Form& form, std::string_view name, int value) {
    // A field that already shows the value is left untouched.
    if (fields::XpText* f = Field(form, name); f && f->Text() != std::to_string(value))
        f->SetText(std::to_string(value));
}

}  // namespace

// Built from for_special.design.
std::string_view ForSpecialDesignText();

forms::FormDesign ForSpecialDesign() { return frame::ReadProgramDesign(ForSpecialDesignText()); }

ForSpecial::ForSpecial(ui::Desktop& desktop, ForMain& main)
    : desktop_(desktop), main_(main), factory_(ProgramFactory()) {}

ForSpecial::~ForSpecial() {
    if (form_) {
        // Unloaded first, then handed to the desktop to delete later rather than destroyed here.
        form_->Unload();
        desktop_.DeleteLater(std::move(form_));
    }
}

services::Status ForSpecial::Load(ui::Hwnd owner) {
    // A new form on every Load; ShowModal drops it after each showing.
    form_ = std::make_unique<forms::Form>(desktop_, ForSpecialDesign(), owner);
    for (const char* name : kCounts) {
        form_->On(name, forms::kKeyPress, [this](forms::KeyPressArgs& a) {
            a.key_ascii = calc::KeyFilter(main_.view(), a.key_ascii, kWholeKeys, true);
        });
        form_->On(name, forms::kChange, [this] {
            // Show sets `filling_` while it writes the fields, so they do not refresh one by one.
            if (!filling_) Refresh();
        });
    }
    // A check box raises Click before its value changes: the pick is read once the click is done.
    const auto clicked = [this] {
        desktop_.PostTask([this] {
            // By the time the task runs, the window may have been closed and the form dropped, so
            // both are checked.
            if (form_ && desktop_.IsWindow(form_->hwnd())) Refresh();
        });
    };
    for (const char* name : {"CheckDegree", "CheckCertificate", "CheckLoan", "CheckOnlyChild"})
        form_->On(name, forms::kClick, clicked);
    // The rent boxes' handler gets the box's index, which is ignored because Refresh reads all
    // three.
    form_->On("CheckRent", forms::kClick, [clicked](int) { clicked(); });
    form_->On("ComOK", forms::kClick, [this] {
        std::string why;
        // OK takes the pick only when the fields read and the year raised no refusal; otherwise
        // the window stays open.
        if (std::optional<SpecialPick> pick = Read(why); pick && why.empty()) {
            taken_ = pick;
            form_->Hide();
        }
    });
    // Cancel leaves `taken_` empty, so ShowModal returns nullopt.
    form_->On("ComCancel", forms::kClick, [this] { form_->Hide(); });
    if (services::Status loaded = forms::LoadWindow(*form_, factory_, "kestrane: the deduction helper's design");
        !loaded)
        return loaded;
    const std::pair<const char*, const char*> names[] = {{"TextFrom", "起始月份"},
                                                         {"TextTo", "结束月份"},
                                                         {"TextChildren", "子女教育的子女人数"},
                                                         {"TextInfants", "婴幼儿照护的子女人数"},
                                                         {"TextShare", "赡养老人分摊金额"}};
    for (const auto& [name, text] : names)
        if (fields::XpText* f = Field(*form_, name)) f->SetAccessibleName(text);
    for (int i = 0; i < 3; ++i)
        if (auto* box = form_->FindAs<fields::XpCheckbox>("CheckRent", i))
            box->SetAccessibleName("住房租金每月" + std::to_string(calc::kRentYuan[static_cast<std::size_t>(i)]) +
                                   "元");
    frame::GiveProgramIcon(*form_);
    form_->SetEscapeCloses(true);
    return services::Status::success();
}

std::optional<SpecialPick> ForSpecial::ShowModal(ui::Hwnd owner, const SpecialPick& start,
                                                 const calc::SpecialYear& year) {
    // Stored before the window is filled, because Refresh's Read checks the pick against it.
    year_ = year;
    // Cleared so that a pick taken in an earlier showing is never returned.
    taken_.reset();
    if (!form_ || !form_->hwnd())
        if (const services::Status loaded = Load(owner); !loaded) {
            // A design that does not load is reported on the error output, and nothing is picked.
            std::fprintf(stderr, "%s\n", loaded.message().c_str());
            return std::nullopt;
        }
    Show(start);
    // The total, the note and OK's state match the starting pick before the user touches anything.
    Refresh();
    form_->ShowModal(0);
    form_->Unload();
    desktop_.DeleteLater(std::move(form_));
    return taken_;
}

void ForSpecial::Show(const SpecialPick& pick) {
    filling_ = true;
    SetText(*form_, "TextFrom", pick.from);
    SetText(*form_, "TextTo", pick.to);
    // Kept as yuan, so a child part of 2 × kChildYuan shows as 2.
    SetText(*form_, "TextChildren", calc::part_of(pick.parts, K::child) / calc::kChildYuan);
    SetText(*form_, "TextInfants", calc::part_of(pick.parts, K::infant) / calc::kChildYuan);
    SetText(*form_, "TextShare", calc::part_of(pick.parts, K::elderly_share));
    for (const Box& b : kBoxes)
        if (auto* c = form_->FindAs<fields::XpCheckbox>(b.name, b.index)) {
            const bool on = calc::part_of(pick.parts, b.kind) == b.yuan;
            if (c->Value() != (on ? 1 : 0)) c->SetValue(on);
        }
    filling_ = false;
}

std::optional<SpecialPick> ForSpecial::Read(std::string& why) const {
    SpecialPick pick;
    // Months only have to read as whole numbers of at most two digits here.
    const std::optional<int> from = ReadWhole(*form_, "TextFrom", 2), to = ReadWhole(*form_, "TextTo", 2);
    const std::optional<int> children = ReadWhole(*form_, "TextChildren", 2);
    const std::optional<int> infants = ReadWhole(*form_, "TextInfants", 2);
    const std::optional<int> share = ReadWhole(*form_, "TextShare", 5);
    // Only the first group that fails to read sets `why`.
    if (!from || !to) {
        why = "月份应为1至12,且起始月不晚于结束月。";
        return std::nullopt;
    }
    if (!children || !infants) {
        why = "子女人数应为0至99的整数。";
        return std::nullopt;
    }
    if (!share) {
        why = "分摊金额应为不超过1500的整数元。";
        return std::nullopt;
    }
    pick.from = *from;
    pick.to = *to;
    calc::part_of(pick.parts, K::child) = *children * calc::kChildYuan;
    calc::part_of(pick.parts, K::infant) = *infants * calc::kChildYuan;
    calc::part_of(pick.parts, K::elderly_share) = *share;
    // Two boxes of one kind add up, so the month's limits see two rent tiers as what they are.
    for (const Box& b : kBoxes)
        if (const auto* c = form_->FindAs<fields::XpCheckbox>(b.name, b.index); c && c->Value() == 1)
            calc::part_of(pick.parts, b.kind) += b.yuan;
    // The pick comes back even when refused, with `why` set, so Refresh can still show its total.
    why = calc::special_year_refusal(pick.parts, pick.from, pick.to, year_);
    return pick;
}

void ForSpecial::Refresh() {
    if (!form_) return;
    std::string why;
    const std::optional<SpecialPick> pick = Read(why);
    std::string total;
    if (pick)
        total = "每月合计: " + calc::fen_text(calc::Fen{calc::special_total(pick->parts)} * 100) + " 元, 用于" +
                std::to_string(pick->from) + "月至" + std::to_string(pick->to) + "月。";
    // The total is cleared when the fields do not read.
    SetCaption(*form_, "LabelTotal", -1, total);
    SetCaption(*form_, "LabelNote", -1, why, kRed);
    // SetEnabled runs only when the button's state has to change.
    if (auto* ok = form_->FindAs<button::KzButton>("ComOK"); ok && ok->Enabled() != why.empty())
        ok->SetEnabled(why.empty());
}

}  // namespace kes::app
