// ForDeductions: the year plan's deduction helper. The user picks a stretch of months and the
// special additional deductions taken in them, kind by kind; the helper keeps to each month's
// limits and to the year's (housing loan interest and rent never both, the certificate once),
// saying why it will not take a pick.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "calc/added_deductions.h"

#include "platform/forms/control_factory.h"
#include "platform/forms/design.h"
#include "platform/forms/form.h"
#include "platform/services/status.h"

namespace kes::ui {
class Desktop;
}
namespace kes::forms {
class Label;
}
namespace kes::fields {
class XpCheckbox;
class XpText;
}  // namespace kes::fields
namespace kes::button {
class KzButton;
}

namespace kes::app {

class ForMain;

forms::FormDesign ForDeductionsDesign();

// What the user took: these parts in months `from` to `to`.
struct SpecialPick {
    calc::SpecialParts parts{};
    int from = 1;
    int to = 12;
};

class ForDeductions {
public:
    ForDeductions(ui::Desktop& desktop, ForMain& main);
    ~ForDeductions();
    ForDeductions(const ForDeductions&) = delete;
    ForDeductions& operator=(const ForDeductions&) = delete;

    // Shows the helper modal over `owner`, filled with `start` (the months and the parts the
    // first of them has), the other months as `year` holds them. Returns the pick once the user
    // takes it with 确定; nullopt when the window is closed otherwise or does not load.
    std::optional<SpecialPick> ShowModal(ui::Hwnd owner, const SpecialPick& start, const calc::SpecialYear& year);
    forms::Form* form() const { return form_.get(); }

private:
    // The controls the helper fills and reads, found once it is loaded and forgotten as it goes.
    struct Parts {
        fields::XpText* from = nullptr;              // TextFrom
        fields::XpText* to = nullptr;                // TextTo
        fields::XpText* children = nullptr;          // TextChildren
        fields::XpText* infants = nullptr;           // TextInfants
        fields::XpText* share = nullptr;             // TextShare
        std::array<fields::XpCheckbox*, 7> boxes{};  // the parts' boxes, as the helper lists them
        forms::Label* total = nullptr;               // LabelTotal
        forms::Label* note = nullptr;                // LabelNote
        button::KzButton* ok = nullptr;              // ComOK
    };
    services::Status Load(ui::Hwnd owner);
    void Show(const SpecialPick& pick);
    // The pick as the controls read, the total and why it cannot be taken in the note; 确定 only
    // for a pick that can.
    void Refresh();
    std::optional<SpecialPick> Read(std::string& why) const;

    ui::Desktop& desktop_;
    ForMain& main_;
    forms::ControlFactory factory_;
    std::unique_ptr<forms::Form> form_;
    Parts parts_;
    calc::SpecialYear year_{};
    std::optional<SpecialPick> taken_;
    bool filling_ = false;
};

}  // namespace kes::app
