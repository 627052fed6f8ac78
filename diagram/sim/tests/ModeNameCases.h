/*
 * Lists the expected texts as compile-time data without any logic. The mode name test goes through
 * the rows in step with its own list of simulated rules, row i against row i, and compares each
 * text with the string table of its language.
 */
#pragma once
// The name every mode of the blocks with settings shows, in the three shipped languages:
// each names what the mode's rule does in a simulation.
#include <array>
#include <string_view>

namespace dorvik::test {

struct ModeName {
    int type;
    int mode;
    std::string_view en, zhCN, zhTW;
};

// Rows go by type, then by mode from 0 without a gap. The test counts a type's rows to find the
// first mode that must have no name: seven rows of type 20 make that mode 7. A new mode needs its
// row here, a rule at the same position and a larger array size, now 7 + 8 + 3 + 5 = 23.
inline constexpr std::array<ModeName, 23> ModeNames{{
    {20, 0, "on delay", "接通延时", "接通延時"},
    {20, 1, "retentive on delay", "保持型接通延时", "保持型接通延時"},
    {20, 2, "off delay", "断开延时", "斷開延時"},
    {20, 3, "pulse after release", "断开后脉冲", "斷開後脈衝"},
    {20, 4, "flasher", "闪烁", "閃爍"},
    {20, 5, "flasher started by input 1, stopped by input 2", "闪烁，输入1启动，输入2停止", "閃爍，輸入1啟動，輸入2停止"},
    {20, 6, "flasher with on and off times", "通断时间闪烁", "通斷時間閃爍"},
    {21, 0, "up/down counter, stops at the preset", "加/减计数，到设定值停止", "加/減計數，到設定值停止"},
    {21, 1, "up/down counter, counts past the preset", "加/减计数，超过设定值继续", "加/減計數，超過設定值繼續"},
    {21, 2, "retentive up/down counter, stops at the preset", "保持型加/减计数，到设定值停止",
     "保持型加/減計數，到設定值停止"},
    {21, 3, "retentive up/down counter, counts past the preset", "保持型加/减计数，超过设定值继续",
     "保持型加/減計數，超過設定值繼續"},
    {21, 4, "up/down counter, on at or above the preset", "加/减计数，不小于设定值时接通",
     "加/減計數，不小於設定值時接通"},
    {21, 5, "retentive up/down counter, on at or above the preset", "保持型加/减计数，不小于设定值时接通",
     "保持型加/減計數，不小於設定值時接通"},
    {21, 6, "high-speed counter", "高速计数", "高速計數"},
    {21, 7, "frequency window over a gate time", "闸门时间内的频率区间", "閘門時間內的頻率區間"},
    {22, 0, "daily window on a range of weekdays", "星期范围内的每日时段", "星期範圍內的每日時段"},
    {22, 1, "weekly window from day and time to day and time", "每周时段，从星期和时间到星期和时间",
     "每週時段，從星期和時間到星期和時間"},
    {22, 2, "date window from one date to another", "日期区间，从起始日期到结束日期", "日期區間，從起始日期到結束日期"},
    {23, 0, "|Ax - Ay| <= R", "|Ax - Ay| <= R", "|Ax - Ay| <= R"},
    {23, 1, "Ax <= Ay", "Ax <= Ay", "Ax <= Ay"},
    {23, 2, "Ax >= Ay", "Ax >= Ay", "Ax >= Ay"},
    {23, 3, "Ax <= R", "Ax <= R", "Ax <= R"},
    {23, 4, "Ax >= R", "Ax >= R", "Ax >= R"},
}};

} // namespace dorvik::test
