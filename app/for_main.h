// ForMain: the calculator's main window. It loads its design, fills its fields from the settings
// store, hands the field and check-box events to the pay engine, and runs the window's own
// commands (save, restore defaults, reset, cancel, exit, help, about). The engine sees the
// window through its view (main_view.h).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_view.h"
#include "calc/added_deductions.h"
#include "calc/pay_engine.h"
#include "platform/forms/control_factory.h"
#include "platform/forms/design.h"
#include "platform/forms/form.h"
#include "platform/services/settings_store.h"

namespace kes::ui {
class Desktop;
}
namespace kes::services {
class SingleCopy;
}
namespace kes::forms {
class Label;
class TextBox;
}  // namespace kes::forms
namespace kes::button {
class KzButton;
}
namespace kes::tabstrip {
class UcXTab;
}

namespace kes::app {

inline constexpr const char* kMainCaption = "Kestrane v5.0.0914";

// The main window's design, every control in creation order; read once, when first asked for.
const forms::FormDesign& ForMainDesign();
// The income-tax notes of the policy tab for a table.
std::string TaxNotes(calc::TaxTableYear table);

// The buttons that choose the tax table, ComShuiBiao(k).
struct TaxTableChoice {
    calc::TaxTableYear table;
    const char* caption;
};
inline constexpr int kTaxTableChoices = 3;
inline const TaxTableChoice* TaxTableChoices() {
    static constexpr TaxTableChoice kChoices[kTaxTableChoices] = {{calc::TaxTableYear::y2008, "2008年3月起"},
                                                                  {calc::TaxTableYear::y2011, "2011年9月起"},
                                                                  {calc::TaxTableYear::y2019, "2019年1月起"}};
    return kChoices;
}

// The buttons that add a standard monthly special deduction, ComZhuanXiang(k), each of a kind
// whose monthly limit the helper keeps to; the item of 0 yuan (item 6) clears.
struct SpecialItem {
    const char* caption;
    int yuan;  // 0: clears the field
    calc::SpecialKind kind;
};
inline constexpr int kSpecialItems = 9;
inline const SpecialItem* SpecialItems() {
    using K = calc::SpecialKind;
    static constexpr SpecialItem kItems[kSpecialItems] = {{"子女教育 +2000", calc::kChildYuan, K::child},
                                                          {"婴幼儿照护 +2000", calc::kChildYuan, K::infant},
                                                          {"继续教育 +400", calc::kEducationYuan, K::education},
                                                          {"住房贷款利息 +1000", calc::kLoanYuan, K::loan},
                                                          {"住房租金 +1500", calc::kRentYuan[0], K::rent},
                                                          {"赡养老人 +3000", calc::kElderlyYuan, K::elderly},
                                                          {"清零", 0, K::child},
                                                          {"住房租金 +1100", calc::kRentYuan[1], K::rent},
                                                          {"住房租金 +800", calc::kRentYuan[2], K::rent}};
    return kItems;
}
// Whether the helper may add `item` on top of what it added of each kind: the month's limits.
bool SpecialItemAllowed(int item, const calc::SpecialParts& added);

// The settings of today's tax, in the policy group; a store without them is the 2008 table.
inline constexpr const char* kTaxTableKey = "ShuiBiao";
inline constexpr const char* kSpecialKey = "ZhuanXiang";
// The kinds the program's windows are made of, on top of the built-in ones.
forms::ControlFactory ProgramFactory();

class ForHelp;
class ForPlan;
class ForYear;

// Wraps the window's own view in another that the engine and the commands then see.
using ViewDecoration = std::function<std::unique_ptr<MainView>(MainView& window_view)>;

class ForMain final {
public:
    ForMain(ui::Desktop& desktop, services::SettingsStore& store, const ViewDecoration& decorate = {});
    ~ForMain();
    ForMain(const ForMain&) = delete;
    ForMain& operator=(const ForMain&) = delete;

    // Makes the window from its design, hidden, without reading a setting (nothing when made).
    // False, with DesignError() said on the error output, when the design or a handler does not fit.
    bool Build();
    // Loads the window without showing it: Build, then with `copy` the single-copy check, then
    // the settings. When another copy runs, the notice is shown, that copy is asked to the
    // front, and false comes back with the window unloaded; the caller ends the process. False
    // too, with nothing loaded, when Build failed.
    bool Load(services::SingleCopy* copy);
    // Shows the loaded window centred, the focus in TextPerMes(0).
    void Show();
    // Unloads the window, as the exit button does (nothing when it is not loaded).
    void Unload();
    bool Loaded() const;

    forms::Form* form() const { return form_.get(); }
    // The window as the engine sees it, decorated when the caller asked.
    MainView& view() const { return *view_; }
    // The control the pay engine names (a field, a check box, Label37, ComSave); nullptr when
    // the window is not loaded.
    forms::Control* ControlFor(calc::ControlId id) const { return table_.ControlFor(id); }
    // What the design's loading could not make or bind; empty when all went in (else nothing is loaded).
    const std::string& DesignError() const { return design_error_; }
    calc::PayEngine& engine() { return engine_; }
    ForHelp* help() const { return help_.get(); }
    ForYear* year_view() const { return year_.get(); }
    ForPlan* plan_view() const { return plan_.get(); }

    // Tells the user, once, what loading found wrong with the settings file (set aside, not a
    // settings file, unreadable); call once the window shows.
    void TellStoreTrouble();
    // Tells the user, once, which of the designs' fonts are missing and logs them; call once the
    // window shows (it is drawn with the faces that stand in for them).
    void TellMissingFonts();

    // The commands, as their buttons' Click runs them.
    void Compute();
    void Save();
    void RestoreDefaults();
    void Reset();
    void Cancel();
    void Exit();
    void Help();
    void About();
    // Today's tax: the table (its threshold into TextZhenCe(3), its brackets into the notes),
    // the special deductions' text, and the year view of the last computed month.
    void ChooseTaxTable(calc::TaxTableYear table);
    void SetSpecialText(std::string_view text);
    void YearView();
    // The year planned month by month, modal over `owner` (the year view).
    void PlanView(ui::Hwnd owner);

private:
    // The controls the commands use besides the engine's table, found once the window is made
    // and forgotten as it goes: no command looks a control up by name.
    struct Parts {
        tabstrip::UcXTab* pages = nullptr;                             // ucXTab1: pay, policy
        tabstrip::UcXTab* policy_pages = nullptr;                      // ucXTab2
        fields::XpCheckbox* check_ji = nullptr;                        // CheckJi
        std::array<button::KzButton*, kTaxTableChoices> tax_tables{};  // ComShuiBiao(k)
        forms::TextBox* tax_notes = nullptr;                           // Text1
        forms::Label* tax_caption = nullptr;                           // Label12
        forms::Label* today_note = nullptr;                            // Label105
        fields::XpText* special = nullptr;                             // TextZhuanXiang
        std::array<button::KzButton*, kSpecialItems> special_items{};  // ComZhuanXiang(k)
    };
    // Fills parts_ from the made window; a design that lacks one fails, naming it (the window unloaded).
    services::Status FindParts();
    void Bind();
    void LoadSteps();
    std::string ReadSetting(std::string_view section, std::string_view key, std::string_view default_text) const;
    // Tells the user once, after a command, that some of its settings could not be written.
    void ReportFailedWrites();
    void TabSwitched();
    // The table's button pressed and its notes shown.
    void ShowTaxTable();
    void SpecialChanged();
    void AddSpecialItem(int item);
    // The helper's buttons enabled as SpecialItemAllowed says.
    void ShowSpecialLimits();
    void SaveTodaysTax();
    // The old wage when the old-wage option is ticked, else the set wage.
    void FocusPayStart();

    ui::Desktop& desktop_;
    services::SettingsStore& store_;
    forms::ControlFactory factory_;
    std::unique_ptr<forms::Form> form_;
    ControlTableView table_;
    Parts parts_;
    std::unique_ptr<MainView> decorated_;
    MainView* view_;  // the decorated view, else the table
    calc::PayEngine engine_;
    std::unique_ptr<ForHelp> help_;
    std::unique_ptr<ForYear> year_;
    std::unique_ptr<ForPlan> plan_;
    // What the deduction helper added of each kind, and the text it last wrote; a text typed or
    // loaded since then starts the count afresh.
    calc::SpecialParts special_added_{};
    std::string special_written_;
    services::StoreTrouble store_trouble_;
    // The store as read once at load, while loading reads it.
    std::optional<services::SettingsSnapshot> start_values_;
    std::string design_error_;
};

}  // namespace kes::app
