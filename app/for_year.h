// ForYear: the 2019 tax year of the month last computed on the pay tab, framed like the help
// window: the twelve months of cumulative withholding, the year's totals, and an annual bonus
// taxed alone and merged into the year, the lower of the two marked and taken into the year's totals.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "calc/year_plan.h"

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
class XpText;
}

namespace kes::app {

class ForMain;

forms::FormDesign ForYearDesign();

// A label of the year's windows given its caption and colour, and the name a listener hears
// when the caption carries a mark for the eye.
inline constexpr forms::OleColor kBlack = 0x00000000;
inline constexpr forms::OleColor kRed = 0x000000FF;
void SetCaption(forms::Label& label, const std::string& caption, forms::OleColor color = kBlack,
                const std::string& accessible_name = {});

// The bonus taxed alone and merged, the lower marked, and the advice with the dead-zone warning;
// `red` marks the lines drawn in red.
struct BonusLines {
    std::array<std::string, 3> text;
    std::array<std::string, 3> name;  // the text without its arrow, as a listener hears it
    std::array<bool, 3> red{};
};
BonusLines BonusComparison(const calc::BonusTax& tax, calc::Fen bonus);

class ForYear {
public:
    ForYear(ui::Desktop& desktop, ForMain& main);
    ~ForYear();
    ForYear(const ForYear&) = delete;
    ForYear& operator=(const ForYear&) = delete;

    // Loads the window if it is not loaded, fills it from the last computed month, shows it
    // centred on the screen, modal over `owner`, and returns when it has been closed. A window
    // whose design does not load is not shown: the failure goes to the error output and comes back.
    services::Status ShowModal(ui::Hwnd owner);
    void Unload();
    // The window while it is loaded; nullptr otherwise.
    forms::Form* form() const { return form_.get(); }
    // Fills the months and the bonus from the last computed month and the bonus field.
    void Refresh();

private:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 13;  // twelve months and the year
    // The controls the window fills and reads, found once it is loaded and forgotten as it goes.
    struct Parts {
        fields::XpText* bonus = nullptr;                      // TextJiangJin
        forms::Label* note = nullptr;                         // LabelMonth
        std::array<forms::Label*, kRows * kColumns> cells{};  // LabelCell(row * kColumns + column)
        std::array<forms::Label*, 3> bonus_lines{};           // LabelBonus(i)
    };
    services::Status Load(ui::Hwnd owner);
    void ShowBonus(const std::optional<calc::PlanResult>& year, std::optional<calc::Fen> bonus);

    ui::Desktop& desktop_;
    ForMain& main_;
    forms::ControlFactory factory_;
    std::unique_ptr<forms::Form> form_;
    Parts parts_;
};

}  // namespace kes::app
