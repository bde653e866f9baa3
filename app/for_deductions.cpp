/*
 * Runs the deduction helper as a modal window. ShowModal loads the design, then Show writes a
 * starting pick into the month, count and share fields and the seven check boxes. After every
 * edit, Refresh re-reads them through Read to show the monthly total, the refusal note and whether
 * 确定 is enabled. Read turns the controls back into a SpecialPick and checks it with
 * calc::special_year_refusal against the year given to ShowModal. The filling_ flag keeps Show's
 * own writes from triggering Refresh, and parts_ holds control pointers that are set by Load and
 * cleared when the window unloads.
 */
#include "app/for_deductions.h"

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

constexpr std::string_view kWholeKeys = "0123456789";
// These text fields accept only digits and recompute the total on every change.
constexpr const char* kCounts[] = {"TextFrom", "TextTo", "TextChildren", "TextInfants", "TextShare"};
// A box of the helper and the part it stands for.
struct Box {
    const char* name;
    int index;
    K kind;
    int yuan;
};
// Order matters: entry i drives parts_.boxes[i] in Show, Read and Load's naming. The three
// CheckRent entries are indexes of one control array; the others are single controls, marked -1.
constexpr Box kBoxes[] = {{"CheckDegree", -1, K::education, calc::kEducationYuan},
                          {"CheckCertificate", -1, K::certificate, calc::kCertificateYuan},
                          {"CheckLoan", -1, K::loan, calc::kLoanYuan},
                          {"CheckRent", 0, K::rent, calc::kRentYuan[0]},
                          {"CheckRent", 1, K::rent, calc::kRentYuan[1]},
                          {"CheckRent", 2, K::rent, calc::kRentYuan[2]},
                          {"CheckOnlyChild", -1, K::elderly, calc::kElderlyYuan}};

// A field of whole numbers of at most `digits` digits; nullopt for anything else.
std::optional<int> ReadWhole(const fields::XpText& field, std::size_t digits) {
    const std::string text = field.Text();
    // The length limit keeps stoi inside int and keeps it from throwing. With two digits allowed,
    // "12" gives 12, while "123" or " 1" gives nullopt; leading zeros pass, so "05" reads as 5.
    if (text.empty() || text.size() > digits || text.find_first_not_of(kWholeKeys) != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

void SetText(fields::XpText& field, int value) {
    // Writes only a different text, so a field already showing the value is left untouched.
    if (field.Text() != std::to_string(value)) field.SetText(std::to_string(value));
}

}  // namespace

// Built from for_deductions.design.
std::string_view ForDeductionsDesignText();

forms::FormDesign ForDeductionsDesign() { return frame::ReadProgramDesign(ForDeductionsDesignText()); }

ForDeductions::ForDeductions(ui::Desktop& desktop, ForMain& main)
    : desktop_(desktop), main_(main), factory_(ProgramFactory()) {}

ForDeductions::~ForDeductions() { forms::ReleaseWindow(desktop_, form_); }

services::Status ForDeductions::Load(ui::Hwnd owner) {
    form_ = std::make_unique<forms::Form>(desktop_, ForDeductionsDesign(), owner);
    for (const char* name : kCounts) {
        form_->On(name, forms::kKeyPress, [this](forms::KeyPressArgs& a) {
            a.key_ascii = calc::KeyFilter(main_.view(), a.key_ascii, kWholeKeys, true);
        });
        form_->On(name, forms::kChange, [this] {
            // Skipped while Show fills the fields, so Refresh never reads a half-written pick.
            if (!filling_) Refresh();
        });
    }
    // A check box raises Click before its value changes: the pick is read once the click is done.
    const auto clicked = [this] {
        desktop_.PostTask([this] {
            // The task may run after the window was released, so it checks that the form still
            // exists and is a live window.
            if (form_ && desktop_.IsWindow(form_->hwnd())) Refresh();
        });
    };
    for (const char* name : {"CheckDegree", "CheckCertificate", "CheckLoan", "CheckOnlyChild"})
        form_->On(name, forms::kClick, clicked);
    // CheckRent is a control array, so its click carries an index. The index is not needed,
    // because Refresh reads every box.
    form_->On("CheckRent", forms::kClick, [clicked](int) { clicked(); });
    form_->On("ComOK", forms::kClick, [this] {
        std::string why;
        // Read returns a pick even when it is refused, so only a pick with no refusal is taken.
        if (std::optional<SpecialPick> pick = Read(why); pick && why.empty()) {
            taken_ = pick;
            form_->Hide();
        }
    });
    form_->On("ComCancel", forms::kClick, [this] { form_->Hide(); });
    // What the window was given goes with its controls, however it is closed.
    form_->On("ForDeductions", forms::kUnload, [this] { parts_ = {}; });
    if (services::Status loaded = forms::LoadWindow(*form_, factory_, "kestrane: the deduction helper's design");
        !loaded)
        return loaded;
    forms::PartFinder find(*form_);
    find(parts_.from, "TextFrom");
    find(parts_.to, "TextTo");
    find(parts_.children, "TextChildren");
    find(parts_.infants, "TextInfants");
    find(parts_.share, "TextShare");
    // The number of entries in kBoxes must match Parts::boxes, so adding a box means changing
    // both.
    static_assert(std::size(kBoxes) == std::tuple_size_v<decltype(Parts::boxes)>);
    for (std::size_t i = 0; i < std::size(kBoxes); ++i) find(parts_.boxes[i], kBoxes[i].name, kBoxes[i].index);
    find(parts_.total, "LabelTotal");
    find(parts_.note, "LabelNote");
    find(parts_.ok, "ComOK");
    if (services::Status found = find.Done("kestrane: the deduction helper's design"); !found) return found;
    const std::pair<fields::XpText*, const char*> names[] = {{parts_.from, "起始月份"},
                                                             {parts_.to, "结束月份"},
                                                             {parts_.children, "子女教育的子女人数"},
                                                             {parts_.infants, "婴幼儿照护的子女人数"},
                                                             {parts_.share, "赡养老人分摊金额"}};
    for (const auto& [field, text] : names) field->SetAccessibleName(text);
    // The three rent boxes are told apart for a listener by their monthly amount.
    for (std::size_t i = 0; i < std::size(kBoxes); ++i)
        if (kBoxes[i].kind == K::rent)
            parts_.boxes[i]->SetAccessibleName("住房租金每月" + std::to_string(kBoxes[i].yuan) + "元");
    frame::GiveProgramIcon(*form_);
    form_->SetEscapeCloses(true);
    return services::Status::success();
}

std::optional<SpecialPick> ForDeductions::ShowModal(ui::Hwnd owner, const SpecialPick& start,
                                                    const calc::SpecialYear& year) {
    year_ = year;
    // Cleared first, so a pick taken in an earlier showing is not returned again when this one is
    // closed without 确定.
    taken_.reset();
    if (!form_ || !form_->hwnd())
        if (const services::Status loaded = Load(owner); !loaded) return std::nullopt;
    Show(start);
    Refresh();
    form_->ShowModal(0);
    // The window is released after every showing, so the next ShowModal loads a fresh one.
    forms::ReleaseWindow(desktop_, form_);
    return taken_;
}

void ForDeductions::Show(const SpecialPick& pick) {
    filling_ = true;
    SetText(*parts_.from, pick.from);
    SetText(*parts_.to, pick.to);
    // Child and infant parts are stored in yuan and shown as counts: a part of three times
    // kChildYuan shows 3.
    SetText(*parts_.children, calc::part_of(pick.parts, K::child) / calc::kChildYuan);
    SetText(*parts_.infants, calc::part_of(pick.parts, K::infant) / calc::kChildYuan);
    SetText(*parts_.share, calc::part_of(pick.parts, K::elderly_share));
    for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
        // A box is ticked only when its kind's part equals that box's amount exactly.
        const bool on = calc::part_of(pick.parts, kBoxes[i].kind) == kBoxes[i].yuan;
        if (fields::XpCheckbox* c = parts_.boxes[i]; c->Value() != (on ? 1 : 0)) c->SetValue(on);
    }
    filling_ = false;
}

std::optional<SpecialPick> ForDeductions::Read(std::string& why) const {
    SpecialPick pick;
    // Only digits and length are checked here: months and children take at most two digits, the
    // share at most five. Anything further is judged by special_year_refusal.
    const std::optional<int> from = ReadWhole(*parts_.from, 2), to = ReadWhole(*parts_.to, 2);
    const std::optional<int> children = ReadWhole(*parts_.children, 2);
    const std::optional<int> infants = ReadWhole(*parts_.infants, 2);
    const std::optional<int> share = ReadWhole(*parts_.share, 5);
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
    for (std::size_t i = 0; i < std::size(kBoxes); ++i)
        if (parts_.boxes[i]->Value() == 1) calc::part_of(pick.parts, kBoxes[i].kind) += kBoxes[i].yuan;
    // The pick is returned even with a refusal in why, so Refresh can still show its total beside
    // the reason.
    why = calc::special_year_refusal(pick.parts, pick.from, pick.to, year_);
    return pick;
}

void ForDeductions::Refresh() {
    // Not before the helper's controls are found.
    if (!form_ || !parts_.ok) return;
    std::string why;
    const std::optional<SpecialPick> pick = Read(why);
    std::string total;
    if (pick)
        total = "每月合计: " + calc::fen_text(calc::Fen{calc::special_total(pick->parts)} * 100) + " 元, 用于" +
                std::to_string(pick->from) + "月至" + std::to_string(pick->to) + "月。";
    SetCaption(*parts_.total, total);
    SetCaption(*parts_.note, why, kRed);
    // 确定 is enabled exactly when there is no refusal, and it is touched only when that state
    // changes.
    if (parts_.ok->Enabled() != why.empty()) parts_.ok->SetEnabled(why.empty());
}

}  // namespace kes::app
