// What the help window's picture says: its size and its five callouts' words, in their order.
// The build draws the words onto the picture (tools/kestrane-help-picture) and the window gives
// them to a listener as the picture's description, so the two cannot differ.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kes::app {

inline constexpr int kHelpPictureWidth = 456;
inline constexpr int kHelpPictureHeight = 343;

// Beside CheckJi, TextPerMes(0), CheckOld and ComComputer, then a note that points at nothing.
inline constexpr std::array<std::string_view, 5> kHelpCallouts{
    "勾选后，系统保存本次输入的数据，下次启动时自动填回。",
    "① 工资数据填入标题为蓝色的输入框。",
    "勾选后，按老工资计算本次加班费：调薪后结算上月加班时用。",
    "② 按“计算”按钮开始计算。",
    "初始值：定薪 5600 元，个税起征点 2000 元，最低工资 1200 元，每月 21.75 个工作日。"
    "可在“国家政策”页按“初始值”恢复。",
};

// The callouts' words, one a line: the picture said in words.
inline std::string HelpPictureText() {
    std::string text;
    for (const std::string_view words : kHelpCallouts) {
        if (!text.empty()) text += '\n';
        text += words;
    }
    return text;
}

}  // namespace kes::app
