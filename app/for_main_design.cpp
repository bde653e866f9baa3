// The main window as its design keeps it: built into the program, so an installed copy needs
// no data file. Positions are in twips inside each control's container.
#include <string>
#include <vector>

#include "app/for_main.h"
#include "calc/policy.h"

namespace kes::app {

namespace {

using forms::ControlDesign;
using forms::FontSpec;
using forms::OleColor;

constexpr OleColor kWhite = 0x00FFFFFF;
constexpr OleColor kBlue = 0x00C00000;  // captions of fields the user types into
constexpr OleColor kRed = 0x000000FF;   // captions of totals and key results
constexpr OleColor kBlack = 0x00000000;
// Both strips are narrower than 10000 twips, so a page lies 10000 twips beside the next.
constexpr double kPagePitch = 10000;

// The order Tab visits the controls in; every other control comes after these.
const std::vector<std::string>& TabOrderNames() {
    static const std::vector<std::string> order = [] {
        std::vector<std::string> o;
        for (int i = 0; i <= 9; ++i) o.push_back("TextPerMes(" + std::to_string(i) + ")");
        for (const char* n :
             {"TextPerJia(4)", "TextFinall(1)", "TextFinall(2)", "TextFinall(5)", "TextFinall(4)", "ucXTab1"})
            o.push_back(n);
        for (int i = 0; i <= 4; ++i) o.push_back("TextXiShus(" + std::to_string(i) + ")");
        for (int i = 0; i <= 4; ++i) o.push_back("TextZhenCe(" + std::to_string(i) + ")");
        for (const char* n : {"ComReset", "ComComputer", "ComExit", "ComSave", "ComCancel"}) o.push_back(n);
        for (int i = 5; i <= 9; ++i) o.push_back("TextXiShus(" + std::to_string(i) + ")");
        for (const char* n : {"ComAbout", "ComDefult", "ucXTab2", "CheckOld", "TextZhenCe(5)", "TextOld",
                              "TextJiaBan(0)", "TextJiaBan(4)", "TextJiaBan(8)", "CheckJi", "ComHelp"})
            o.push_back(n);
        return o;
    }();
    return order;
}

class Builder {
public:
    explicit Builder(forms::FormDesign& design) : design_(design) {}

    ControlDesign& Add(const char* kind, std::string name, int index, std::string container, forms::TwipsRect rect) {
        ControlDesign d;
        d.kind = kind;
        d.name = std::move(name);
        d.index = index;
        d.container = std::move(container);
        d.rect = rect;
        const std::string display = d.display_name();
        const auto& order = TabOrderNames();
        int tab = static_cast<int>(order.size()) + others_++;
        for (std::size_t k = 0; k < order.size(); ++k)
            if (order[k] == display) tab = static_cast<int>(k);
        d.tab_index = tab;
        design_.controls.push_back(std::move(d));
        return design_.controls.back();
    }

    // A caption or unit label: transparent, in the window's font unless given one.
    ControlDesign& Label(std::string name, int index, const std::string& container, forms::TwipsRect rect,
                         const std::string& caption, OleColor color = kBlack, const FontSpec* font = nullptr) {
        ControlDesign& d = Add("Label", std::move(name), index, container, rect);
        d.settings.set("Caption", caption);
        d.settings.set("BackStyle", std::int64_t{0});
        d.settings.set("ForeColor", color);
        d.settings.set("Font", font ? *font : design_.font);
        return d;
    }

    ControlDesign& Field(std::string name, int index, const std::string& container, forms::TwipsRect rect,
                         bool result) {
        ControlDesign& d = Add("xpText", std::move(name), index, container, rect);
        d.settings.set("Text", std::string());
        d.settings.set("Font", forms::tahoma_font(8.25));
        if (result) d.settings.set("Enabled", false);
        return d;
    }

    ControlDesign& Group(std::string name, const std::string& container, forms::TwipsRect rect,
                         const std::string& caption) {
        ControlDesign& d = Add("Frame", std::move(name), -1, container, rect);
        d.tab_stop = false;
        d.settings.set("Caption", caption);
        d.settings.set("BackColor", kWhite);
        d.settings.set("ForeColor", kBlack);
        d.settings.set("Font", forms::song_font(9, 700));
        return d;
    }

    ControlDesign& Button(std::string name, const std::string& container, forms::TwipsRect rect,
                          const std::string& caption, bool focus_rect) {
        ControlDesign& d = Add("kzbutton", std::move(name), -1, container, rect);
        d.settings.set("Caption", caption);
        d.settings.set("ButtonStyle", std::int64_t{5});
        d.settings.set("BackColor", OleColor{0x00404040});
        d.settings.set("ForeColor", kWhite);
        d.settings.set("Font", forms::song_font(9));
        if (focus_rect) d.settings.set("ShowFocusRect", true);
        return d;
    }

    ControlDesign& Check(std::string name, const std::string& container, forms::TwipsRect rect,
                         const std::string& caption, int value) {
        ControlDesign& d = Add("xpCheckbox", std::move(name), -1, container, rect);
        d.settings.set("Caption", caption);
        d.settings.set("Value", std::int64_t{value});
        d.settings.set("Font", forms::song_font(9));
        d.settings.set("BackColor", kWhite);
        return d;
    }

private:
    forms::FormDesign& design_;
    int others_ = 0;
};

// One field of a group with its caption and unit label, in a column's grid.
struct Row {
    const char* field;
    int index;
    const char* caption_name;
    int caption_index;
    const char* caption;
    OleColor color;
    bool result;
    const char* unit_name;
    int unit_index;
    const char* unit;
};

struct Column {
    double caption_left, caption_width, field_left, field_width, unit_left;
};

constexpr double kRowTops[] = {300, 660, 1020, 1380, 1740, 2100, 2460};

void GridRow(Builder& b, const std::string& group, const Column& c, int row, const Row& r) {
    const double top = kRowTops[row];
    b.Label(r.caption_name, r.caption_index, group, {c.caption_left, top + 60, c.caption_width, 255}, r.caption,
            r.color);
    b.Field(r.field, r.index, group, {c.field_left, top, c.field_width, 330}, r.result);
    b.Label(r.unit_name, r.unit_index, group, {c.unit_left, top + 60, 255, 255}, r.unit);
}

void PayTab(Builder& b) {
    const std::string strip = "ucXTab1";
    // Personal data.
    b.Group("Frame1", strip, {120, 450, 6975, 1850}, "个人相关资料 ");
    b.Check("CheckJi", strip, {1560, 420, 1680, 255}, "是否保存本次记录", 1);
    {
        const Column cols[] = {{120, 855, 960, 975, 2040}, {2400, 855, 3240, 975, 4320}, {4680, 735, 5520, 975, 6600}};
        const char* captions[12][2] = {{"Label1", "设定工资"},  {"Label2", "年度奖金"},  {"Label47", "交通补贴"},
                                       {"Label45", "用餐补贴"}, {"Label73", "通讯补贴"}, {"Label74", "班值补贴"},
                                       {"Label76", "月度考核"}, {"Label77", "全勤奖金"}, {"Label75", "其他补贴"},
                                       {"Label23", "本月扣除"}, {"Label10", "加班总计"}, {"Label15", "本月应付"}};
        for (int i = 0; i < 12; ++i) {
            const bool result = i >= 10;
            GridRow(
                b, "Frame1", cols[i / 4], i % 4,
                {"TextPerMes", i, captions[i][0], -1, captions[i][1], result ? kRed : kBlue, result, "Label", i, "元"});
        }
    }
    // Overtime.
    b.Group("Frame2", strip, {120, 2400, 6975, 1850}, "加班情况汇总 ");
    b.Check("CheckOld", strip, {1560, 2355, 1800, 255}, "按老工资计算加班", 0);
    b.Field("TextOld", -1, strip, {3360, 2340, 975, 330}, false);
    {
        const Column cols[] = {{120, 735, 960, 975, 2040}, {2400, 735, 3240, 975, 4320}, {4680, 735, 5520, 975, 6600}};
        const Row rows[12] = {
            {"TextJiaBan", 0, "Label3", -1, "平时加班", kBlue, false, "Label8", -1, "时"},
            {"TextJiaBan", 1, "Label18", -1, "平时费用", kBlack, true, "Label20", -1, "元 /时"},
            {"TextJiaBan", 2, "Label33", -1, "平时实拿", kBlack, true, "Label35", -1, "元/时"},
            {"TextJiaBan", 3, "Label11", -1, "平时总计", kBlack, true, "Label21", 5, "元"},
            {"TextJiaBan", 4, "Label4", -1, "周末加班", kBlue, false, "Label7", 0, "时"},
            {"TextJiaBan", 5, "Label19", -1, "周末费用", kBlack, true, "Label21", 0, "元/时"},
            {"TextJiaBan", 6, "Label34", -1, "周末实拿", kBlack, true, "Label36", -1, "元/时"},
            {"TextJiaBan", 7, "Label24", -1, "周末总计", kBlack, true, "Label21", 4, "元"},
            {"TextJiaBan", 8, "Label78", -1, "节日加班", kBlue, false, "Label7", 1, "时"},
            {"TextJiaBan", 9, "Label87", -1, "节日费用", kBlack, true, "Label21", 1, "元/时"},
            {"TextJiaBan", 10, "Label88", -1, "节日实拿", kBlack, true, "Label21", 2, "元/时"},
            {"TextJiaBan", 11, "Label25", -1, "节日总计", kBlack, true, "Label21", 3, "元"},
        };
        const FontSpec small = forms::song_font(7.5);
        for (int i = 0; i < 12; ++i) {
            const Row& r = rows[i];
            const Column& c = cols[i / 4];
            const int row = i % 4;
            if (row == 1 || row == 2) {
                // "元/时" in a smaller face, wrapping to two lines beside the field, at the tops the
                // design keeps for the two rows.
                const double top = kRowTops[row];
                b.Label(r.caption_name, r.caption_index, "Frame2", {c.caption_left, top + 60, c.caption_width, 255},
                        r.caption, r.color);
                b.Field(r.field, r.index, "Frame2", {c.field_left, top, c.field_width, 330}, r.result);
                ControlDesign& unit =
                    b.Label(r.unit_name, r.unit_index, "Frame2", {c.unit_left, row == 1 ? 675.0 : 1005.0, 255, 375},
                            r.unit, kBlack, &small);
                unit.settings.set("WordWrap", true);
            } else {
                GridRow(b, "Frame2", c, row, r);
            }
        }
        // Shows "元" just right of TextOld when the old-wage option is on.
        ControlDesign& l37 = b.Add("Label", "Label37", -1, "Frame2", {3060, 0, 1260, 180});
        l37.settings.set("Caption", std::string(14, ' ') + "元 ");
        l37.settings.set("AutoSize", true);
        l37.settings.set("BackStyle", std::int64_t{1});
        l37.settings.set("BackColor", kWhite);
        l37.settings.set("ForeColor", kBlack);
        l37.settings.set("Font", forms::song_font(9));
    }
    // Employee deductions and employer contributions.
    b.Group("Frame3", strip, {120, 4350, 3435, 1850}, "个人扣缴部分");
    b.Group("Frame4", strip, {3660, 4350, 3435, 1850}, "公司扣缴部分");
    {
        struct Small {
            const char* group;
            const char* field;
            int index;
            int column;
            int row;
            const char* caption_name;
            const char* caption;
            double caption_width;
            OleColor color;
            bool result;
            const char* unit_name;
            int unit_index;
        };
        const Small rows[] = {
            {"Frame3", "TextPerJia", 0, 0, 0, "Label56", "养老金", 615, kBlack, true, "Label98", -1},
            {"Frame3", "TextPerJia", 1, 0, 1, "Label57", "医疗金", 615, kBlack, true, "Label92", 8},
            {"Frame3", "TextPerJia", 2, 0, 2, "Label58", "失业金", 735, kBlack, true, "Label92", 7},
            {"Frame3", "TextPerJia", 3, 0, 3, "Label59", "公积金", 615, kBlack, true, "Label92", 6},
            {"Frame3", "TextPerJia", 4, 1, 0, "Label60", "其它类", 615, kBlue, false, "Label92", 5},
            {"Frame3", "TextPerJia", 5, 1, 1, "Label61", "个人税", 615, kBlack, true, "Label92", 4},
            {"Frame3", "TextPerJia", 6, 1, 3, "Label62", "合  计", 735, kRed, true, "Label92", 3},
            {"Frame4", "TextComJia", 0, 0, 0, "Label50", "养老金", 855, kBlack, true, "Label99", 0},
            {"Frame4", "TextComJia", 1, 0, 1, "Label51", "医疗金", 615, kBlack, true, "Label99", 6},
            {"Frame4", "TextComJia", 2, 0, 2, "Label52", "失业金", 615, kBlack, true, "Label99", 5},
            {"Frame4", "TextComJia", 3, 0, 3, "Label53", "公积金", 615, kBlack, true, "Label99", 4},
            {"Frame4", "TextComJia", 4, 1, 0, "Label54", "工伤金", 615, kBlack, true, "Label99", 3},
            {"Frame4", "TextComJia", 5, 1, 1, "Label55", "生育金", 615, kBlack, true, "Label99", 2},
            {"Frame4", "TextComJia", 6, 1, 3, "Label63", "合  计", 615, kRed, true, "Label99", 1},
        };
        for (const Small& s : rows) {
            const bool employee = std::string(s.group) == "Frame3";
            const Column c = s.column == 0 ? Column{120, s.caption_width, 720, 735, 1480}
                                           : Column{1800, s.caption_width, 2400, 735, employee ? 3165.0 : 3160.0};
            GridRow(
                b, s.group, c, s.row,
                {s.field, s.index, s.caption_name, -1, s.caption, s.color, s.result, s.unit_name, s.unit_index, "元"});
        }
    }
    // Settlement.
    b.Group("Frame5", strip, {7200, 450, 2400, 2920}, "工资最后结算");
    {
        const Row rows[] = {
            {"TextFinall", 0, "Label9", -1, "应付工资", kBlack, true, "Label31", -1, "元"},
            {"TextFinall", 1, "Label42", -1, "税前调整", kBlue, false, "Label27", -1, "元"},
            {"TextFinall", 2, "Label16", -1, "其它调整", kBlue, false, "Label17", -1, "元"},
            {"TextFinall", 3, "Label13", -1, "应税工资", kBlack, true, "Label28", -1, "元"},
            {"TextFinall", 4, "Label12", -1, "个人缴税", kBlack, false, "Label29", -1, "元"},
            {"TextFinall", 5, "Label39", -1, "税后调整", kBlue, false, "Label41", -1, "元"},
            {"TextFinall", 6, "Label30", -1, "最后到手", kBlack, true, "Label32", -1, "元"},
        };
        for (int i = 0; i < 7; ++i) {
            const double width = (i == 2 || i == 6) ? 735 : 855;
            GridRow(b, "Frame5", {120, width, 960, 975, 2040}, i, rows[i]);
        }
    }
    // Take-home.
    b.Group("Frame6", strip, {7200, 3480, 2400, 1485}, "最后到手工资");
    {
        const FontSpec western{"宋体", 9, 400, 0};
        struct Home {
            int index;
            const char* caption_name;
            const char* caption;
            double caption_width;
            OleColor color;
            int unit_index;
        };
        const Home rows[] = {{7, "Label5", "最后到手", 1215, kRed, 1},
                             {8, "Label6", "最基本时", 1335, kBlack, 2},
                             {9, "Label14", "额外增加", 1215, kBlack, 9}};
        const double caption_tops[] = {380, 750, 1110};
        for (int k = 0; k < 3; ++k) {
            const Home& h = rows[k];
            const double top = kRowTops[k];
            b.Label(h.caption_name, -1, "Frame6", {120, caption_tops[k], h.caption_width, 255}, h.caption, h.color,
                    &western);
            b.Field("TextFinall", h.index, "Frame6", {960, top, 975, 330}, true);
            b.Label("Label92", h.unit_index, "Frame6", {2040, top + 60, 255, 255}, "元", kBlack, &western);
        }
    }
    // They overlap by 25 twips; a later one lies over an earlier one, and compute is on top.
    b.Button("ComExit", strip, {7200, 5820, 2445, 405}, "退  出", true);
    b.Button("ComReset", strip, {7200, 5440, 2445, 405}, "复  位", true);
    b.Button("ComComputer", strip, {7200, 5060, 2445, 405}, "计  算", true);
}

}  // namespace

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
            text += n + "低于" + yuan(b.upper) + "元";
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

namespace {

std::string InsuranceNotes() {
    const char* lines[] = {"1. 基本养老保险28%(其中个人8%)",
                           "2. 医疗保险11.2%(其中个人2%)",
                           "3. 失业保险3%(其中个人1%，外省农合工个人不缴纳)",
                           "4. 工伤按企业类别分为0.3%、0.6%、1.2%",
                           "5. 生育0.9%",
                           "6. 公积金16%(其中个人8%)"};
    std::string text;
    for (int k = 0; k < 6; ++k) {
        text += std::string(lines[k]) + "\r\n";
        if (k < 5) text += "\r\n";
    }
    return text;
}

// The third page of the inner strip: today's tax tables, the special additional deductions with
// their standard monthly amounts to add, and the way into the year view.
void TodaysTaxPage(Builder& b, double off) {
    const std::string page = "ucXTab2";
    const auto button = [&](const char* name, int index, forms::TwipsRect rect, const char* caption) -> ControlDesign& {
        ControlDesign& d = b.Add("kzbutton", name, index, page, rect);
        d.settings.set("Caption", std::string(caption));
        d.settings.set("ButtonStyle", std::int64_t{5});
        d.settings.set("BackColor", OleColor{0x00404040});
        d.settings.set("ForeColor", kWhite);
        d.settings.set("Font", forms::song_font(9));
        return d;
    };
    b.Label("Label100", -1, page, {240 + off, 540, 1200, 180}, "个税税表:", kBlue);
    const TaxTableChoice* choices = TaxTableChoices();
    for (int k = 0; k < kTaxTableChoices; ++k) {
        ControlDesign& d = button("ComShuiBiao", k, {1440 + 1620.0 * k + off, 480, 1560, 330}, choices[k].caption);
        d.settings.set("CheckBoxMode", true);
        d.settings.set("Value", k == 0);
    }
    b.Label("Label101", -1, page, {6360 + off, 540, 2900, 180}, "(起征点写入\"个人所得税.基数\")");
    b.Label("Label102", -1, page, {240 + off, 1020, 1200, 180}, "专项附加扣除:", kBlue);
    b.Field("TextZhuanXiang", -1, page, {1440 + off, 960, 1560, 330}, false);
    b.Label("Label103", -1, page, {3060 + off, 1020, 5000, 180}, "元/月 (只在2019税表下扣除)");
    b.Label("Label104", -1, page, {240 + off, 1500, 1200, 180}, "每月标准额:");
    const SpecialItem* items = SpecialItems();
    for (int k = 0; k < kSpecialItems; ++k) {
        const int row = k / 4, column = k % 4;
        button("ComZhuanXiang", k, {1440 + 1950.0 * column + off, 1440 + 420.0 * row, 1890, 330}, items[k].caption);
    }
    button("ComNianDu", -1, {240 + off, 2340, 3000, 375}, "2019年度预扣及年终奖...");
}

void PolicyTab(Builder& b) {
    const std::string strip = "ucXTab1";
    // Stored with the pay tab shown: this page lies one pitch to the left.
    const double off = -kPagePitch;
    b.Group("Frame7", strip, {120 + off, 450, 3975, 2200}, "国家相关政策");
    {
        struct Policy {
            int index;
            const char* caption_name;
            const char* caption;
            const char* unit_name;
            int unit_index;
            const char* unit;
        };
        const Policy rows[] = {{0, "Label89", "公积金基数.上限", "Label92", 0, "元/月"},
                               {1, "Label66", "社保基数上/下限", "Label94", -1, "元/月"},
                               {3, "Label64", "个人所得税.基数", "Label93", -1, "元"},
                               {4, "Label91", "法定工作...天数", "Label95", -1, "天/月"},
                               {5, "Label65", "现最低工资.标准", "Label96", -1, "元/月"}};
        for (int row = 0; row < 5; ++row) {
            const Policy& p = rows[row];
            const double top = kRowTops[row];
            ControlDesign& caption = b.Label(p.caption_name, -1, "Frame7", {120, top + 60, 1350, 180}, p.caption);
            caption.settings.set("AutoSize", true);
            if (row == 1) {
                b.Field("TextZhenCe", 1, "Frame7", {1560, top, 705, 330}, false);
                b.Label("Label38", -1, "Frame7", {2340, top + 60, 180, 180}, "/").settings.set("AutoSize", true);
                b.Field("TextZhenCe", 2, "Frame7", {2520, top, 705, 330}, false);
            } else {
                b.Field("TextZhenCe", p.index, "Frame7", {1560, top, 1665, 330}, false);
            }
            ControlDesign& unit = b.Label(p.unit_name, p.unit_index, "Frame7", {3360, top + 60, 540, 180}, p.unit);
            unit.settings.set("AutoSize", true);
        }
    }
    b.Group("Frame8", strip, {4200 + off, 450, 5400, 2200}, "相关缴纳系数");
    {
        const char* captions[10][2] = {
            {"0", "个人养老金"}, {"1", "个人医疗金"}, {"2", "个人失业金"}, {"3", "个人公积金"}, {"9", "公司生育金"},
            {"4", "公司养老金"}, {"5", "公司医疗金"}, {"6", "公司失业金"}, {"7", "公司公积金"}, {"8", "公司工伤金"}};
        for (int i = 0; i < 10; ++i) {
            const bool second = i >= 5;
            const double top = kRowTops[i % 5];
            const double caption_left = second ? 2820 : 120, field_left = second ? 3780 : 1080,
                         percent_left = second ? 5100 : 2400;
            ControlDesign& caption = b.Label("Label22", std::stoi(captions[i][0]), "Frame8",
                                             {caption_left, top + 60, 900, 180}, captions[i][1]);
            caption.settings.set("AutoSize", true);
            b.Field("TextXiShus", i, "Frame8", {field_left, top, 1245, 330}, false);
            ControlDesign& percent = b.Label("Label26", i, "Frame8", {percent_left, top + 60, 90, 180}, "%");
            percent.settings.set("AutoSize", true);
            percent.settings.set("BackStyle", std::int64_t{1});
            percent.settings.set("BackColor", kWhite);
        }
    }
    // The notes, on the inner strip; stored with its second tab shown, so the first page lies
    // one pitch to the right.
    ControlDesign& inner = b.Add("ucXTab", "ucXTab2", -1, strip, {120 + off, 2760, 9465, 2925});
    {
        forms::PropertyBag& s = inner.settings;
        s.set("TabCount", std::int64_t{3});
        s.set("ActiveTab", std::int64_t{1});
        s.set("TabStyle", std::int64_t{1});
        s.set("TabTheme", std::int64_t{2});
        s.set("ShowFocusRect", false);
        s.set("ActiveTabFont", forms::song_font(9, 700));
        s.set("InActiveTabFont", forms::song_font(9));
        s.set("InActiveTabForeColor", OleColor{0x00808080});
        for (const char* key : {"BackColor", "TabStripBackColor", "ActiveTabBackStartColor", "ActiveTabBackEndColor",
                                "InActiveTabBackStartColor", "InActiveTabBackEndColor"})
            s.set(key, kWhite);
        s.set("BottomRightInnerBorderColor", OleColor{0x00A0A0A0});
        s.set("OuterBorderColor", OleColor{0x00A0A0A0});
        s.set("HoverColor", OleColor{0x00EBDDCF});
        s.set("FocusedColor", OleColor{0x00CBBDAF});
        s.set("DisabledTabBackColor", OleColor{0x8000000F});
        s.set("DisabledTabForeColor", OleColor{0x80000015});
        s.set("PictureMaskColor", OleColor{0x00FF00FF});
        s.set("ForeColor", OleColor{0x80000012});
    }
    const auto notes = [&](const char* name, double left, double height, const std::string& text) {
        ControlDesign& d = b.Add("TextBox", name, -1, "ucXTab2", {left, 480, 9015, height});
        d.tab_stop = false;
        d.settings.set("Text", text);
    };
    notes("Text1", 240 + kPagePitch, 2175, TaxNotes(calc::TaxTableYear::y2008));
    notes("Text2", 240, 2295, InsuranceNotes());
    TodaysTaxPage(b, -kPagePitch);
    b.Button("ComDefult", strip, {120 + off, 5820, 1215, 375}, "初始值", false);
    b.Button("ComSave", strip, {7080 + off, 5820, 1215, 375}, "保  存", false);
    b.Button("ComCancel", strip, {8430 + off, 5820, 1215, 375}, "取  消", false);
}

}  // namespace

void SetProgramFrame(forms::PropertyBag& s) {
    s.set("ThemeColor", std::int64_t{5});
    s.set("Style", std::int64_t{5});
    s.set("BorderStyle", std::int64_t{0});
    s.set("MaxButton", false);
    s.set("ColorFrom", OleColor{0x00404040});
    s.set("ColorTo", kWhite);
    s.set("CustomBackColor", OleColor{0x00E0E0E0});
}

forms::FormDesign ForMainDesign() {
    forms::FormDesign design;
    design.name = "ForMain";
    design.caption = "ForMain";
    design.client_width = 9990;
    design.client_height = 7065;
    // The desktop's own user-interface font for a Chinese interface.
    design.font = forms::song_font(9);
    Builder b(design);

    ControlDesign& frame = b.Add("kzForms", "kzForms1", -1, "", {0, 0, 9990, 7065});
    frame.tab_stop = false;
    SetProgramFrame(frame.settings);

    // Everything else sits on the frame, which keeps it below its title bar.
    ControlDesign& outer = b.Add("ucXTab", "ucXTab1", -1, "kzForms1", {120, 600, 9705, 6300});
    {
        forms::PropertyBag& s = outer.settings;
        s.set("TabCount", std::int64_t{2});
        s.set("TabStyle", std::int64_t{1});
        s.set("TabTheme", std::int64_t{1});
        s.set("ShowFocusRect", false);
        s.set("ActiveTabFont", forms::song_font(9, 700));
        s.set("InActiveTabFont", forms::song_font(9));
        for (const char* key : {"BackColor", "ActiveTabBackStartColor", "ActiveTabBackEndColor",
                                "InActiveTabBackStartColor", "TopLeftInnerBorderColor"})
            s.set(key, kWhite);
        s.set("InActiveTabBackEndColor", OleColor{0x00EAF0F0});
        s.set("BottomRightInnerBorderColor", OleColor{0x00A0A0A0});
        s.set("OuterBorderColor", OleColor{0x009B9C91});
        s.set("HoverColor", OleColor{0x00C0C0C0});
        s.set("FocusedColor", OleColor{0x00404040});
        s.set("DisabledTabBackColor", OleColor{0x8000000F});
        s.set("DisabledTabForeColor", OleColor{0x00A0A0A0});
        s.set("ForeColor", OleColor{0x80000012});
    }
    for (const auto& [name, rect, caption] : {std::tuple{"ComHelp", forms::TwipsRect{8160, 600, 795, 285}, "帮助"},
                                              std::tuple{"ComAbout", forms::TwipsRect{9020, 600, 800, 280}, "关于"}}) {
        ControlDesign& d = b.Add("kzbutton", name, -1, "kzForms1", rect);
        d.settings.set("Caption", std::string(caption));
        d.settings.set("ButtonStyle", std::int64_t{8});
        d.settings.set("Font", forms::song_font(9, 700));
        d.settings.set("MaskColor", OleColor{0x00A36B22});
    }
    PayTab(b);
    PolicyTab(b);
    return design;
}

}  // namespace kes::app
