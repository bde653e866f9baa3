#include "tools/kestrane-calc/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kes::calc {
namespace {

struct ScriptResult {
    int status;
    std::string out;
    std::string err;
};

ScriptResult run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_calc_script(in, out, err);
    return {status, out.str(), err.str()};
}

TEST(ScriptRunner, RefusesLinesItCannotRunNamingTheLine) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"compute now", "unknown command"},
        {"Compute", "unknown command"},
        {"leave TextPerMes(12)", "no such field"},
        {"leave CheckOld", "no such field"},
        {"type Foo(1)=1", "no such field"},
        {"TextPerJia(7)=1", "no such field"},
        {"WarnSet=yes", "value must be 0 or 1"},
        {"CheckJi=", "value must be 0 or 1"},
        {"ComSave=1", "no such field"},
        {"TextPerMes(1=1", "no such field"},
        {"TextOld(0)=1", "no such field"},
        {"TextPerMes=1", "no such field"},
    };
    for (const Case& c : cases) {
        const ScriptResult r = run(std::string("# first\n\nTextPerMes(3)=1\n") + c.line + "\ncompute\n");
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.err, std::string("kestrane-calc: line 4: ") + c.reason + ": " + c.line + "\n");
        EXPECT_EQ(r.out, "") << c.line;  // the compute after it never ran
    }
}

TEST(ScriptRunner, TypedKeysAreCharactersNotBytes) {
    struct Case {
        const char* keys;
        const char* out;
    };
    const Case cases[] = {
        {"中", "beep\n"},           // one key, one beep
        {"\\\\", "beep\n"},         // an escaped backslash is one key
        {"a\\bb", "beep\nbeep\n"},  // letters beep; the backspace between them passes
        {"\xff"
         "5",
         "beep\n"},  // a stray byte is one refused key
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(std::string("type TextPerMes(3)=") + c.keys + "\n").out, c.out) << c.keys;
    }
}

TEST(ScriptRunner, ReadsWindowsLineEndingsAndStopsAtClose) {
    const ScriptResult r = run("TextPerMes(0)=100001\r\ncompute\r\nnot a command\r\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "message 限制提示|高工资人群,软件不欢迎您使用,请退出...\nclose\n");
    EXPECT_EQ(r.err, "");
}

TEST(ScriptRunner, FieldTextsAreTakenAsWritten) {
    const ScriptResult r = run("TextZhenCe(0)= 98 00\ncompute\n");
    EXPECT_NE(r.out.find("\nTextZhenCe(0)= 98 00\n"), std::string::npos);
}

}  // namespace
}  // namespace kes::calc

namespace kes::calc {
namespace {

TEST(ScriptRunner, YearCsvIsTheSpreadsheetOfThePlanAlone) {
    std::istringstream in("TaxTable=2019\nTextPerMes(0)=20000\ncompute\nMonth(3).Labour=2000\nyear\n");
    std::ostringstream out, err;
    EXPECT_EQ(run_calc_script(in, out, err, nullptr, true), 0) << err.str();
    const std::string csv = out.str();
    // A spreadsheet reads UTF-8 only after the byte-order mark; nothing but the plan is printed.
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF月份,本月应付,社保公积金,应税工资,")) << csv;
    std::istringstream lines(csv);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line)) rows.push_back(line);
    ASSERT_EQ(rows.size(), 15u);  // the head, twelve months, the year, the settlement
    EXPECT_EQ(rows[3],
              "3,20000.00,2244.21,17755.79,0.00,0.00,2000.00,38267.37,1306.74,541.39,240.00,0.00,0.00,"
              "18974.40\r");
    EXPECT_TRUE(rows[14].starts_with("年度汇算,收入,242000.00,")) << rows[14];
}

// The slip as CSV: only the slip, its figures shown as on the slip, a cell with a comma or a quote
// quoted so that a spreadsheet keeps it in one cell.
TEST(ScriptRunner, StatementCsvIsTheSlipAlone) {
    const std::vector<StatementGroup> groups = {
        {"个人, \"资料\" ", {{TextPerMes(0), "设定工资", "元"}, {TextPerMes(2), "用餐补贴", "元"}}},
        {"结果", {{TextFinall(6), "最后到手", "元"}}}};
    std::istringstream in("TextPerMes(0)=8000\ncompute\n");
    std::ostringstream out, err;
    EXPECT_EQ(run_calc_script(in, out, err, &groups, false, true), 0) << err.str();
    const std::string csv = out.str();
    EXPECT_TRUE(
        csv.starts_with("\xEF\xBB\xBF分组,项目,金额,单位\r\n\"个人, \"\"资料\"\"\",设定工资,8000,元\r\n结果,最后到手,"))
        << csv;
    EXPECT_EQ(csv.find("用餐补贴"), std::string::npos) << csv;  // a typed 0 is not on the slip
    EXPECT_TRUE(csv.ends_with(",元\r\n")) << csv;
}

}  // namespace
}  // namespace kes::calc
