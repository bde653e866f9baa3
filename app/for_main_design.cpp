// The main window as its design keeps it (for_main.design, built into the program so an
// installed copy needs no data file), and the notes its policy tab shows.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "app/for_main.h"
#include "calc/policy.h"
#include "widgets/frame/program_frame.h"

namespace kes::app {

// Built from for_main.design.
std::string_view ForMainDesignText();

// Start-up asks for it twice, for its fonts and for the window: the text is read only once.
const forms::FormDesign& ForMainDesign() {
    static const forms::FormDesign design = frame::ReadProgramDesign(ForMainDesignText());
    return design;
}

// The income-tax notes, one numbered line per bracket of the table the tax is computed by.
std::string TaxNotes(calc::TaxTableYear year) {
    std::string text;
    const std::span<const calc::TaxBracket> table = calc::TaxTable(year);
    double lower = 0;
    for (std::size_t k = 0; k < table.size(); ++k) {
        const calc::TaxBracket& b = table[k];
        const std::string n = std::to_string(k + 1) + ". ";
        const auto yuan = [](double v) { return std::to_string(static_cast<long long>(v)); };
        if (k == 0) {
            // Today's law reads 不超过: the bound itself is taxed at the lowest rate. The older
            // tables keep their notes as they were first written.
            text += n + (year == calc::TaxTableYear::y2019 ? "不超过" : "低于") + yuan(b.upper) + "元";
        } else if (k + 1 == table.size()) {
            text += n + "超过" + yuan(lower) + "元的部分";
        } else {
            text += n + "超过" + yuan(lower) + "元至" + yuan(b.upper) + "元的部分";
        }
        text += ",税率" + std::to_string(b.rate_percent) + "%,速算扣除数为" + std::to_string(b.deduction) + "\r\n";
        if (k == 1 || k == 3 || k == 5 || k == 7) text += "\r\n";
        lower = b.upper;
    }
    return text;
}

}  // namespace kes::app
