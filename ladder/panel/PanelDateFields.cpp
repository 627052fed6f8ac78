// Date fields of the panel's clock-switch values.
#include "ladder/panel/PanelDateFields.h"

#include <algorithm>

namespace selvan {

namespace {

// Row and column are clamped separately, so a column past the end lands on the row's last cell,
// not on the next row.
std::size_t cellIndex(int row, int column)
{
    return static_cast<std::size_t>(std::clamp(row, 0, LcdRows - 1) * LcdColumns + std::clamp(column, 0, LcdColumns - 1));
}

} // namespace

int LcdTwoDigits(const LcdScreenBuffer& screen, int row, int column)
{
    const auto digit = [&](int col) {
        const std::uint8_t c = screen[cellIndex(row, col)];
        return c >= '0' && c <= '9' ? c - '0' : 0;
    };
    // A field that starts in the last column reads that cell twice, so a '7' there gives 77.
    return digit(column) * 10 + digit(column + 1);
}

void PutLcdTwoDigits(LcdScreenBuffer& screen, int row, int column, int value)
{
    // The remainder drops the hundreds: 123 is written as 23.
    screen[cellIndex(row, column)] = static_cast<std::uint8_t>('0' + value / 10 % 10);
    screen[cellIndex(row, column + 1)] = static_cast<std::uint8_t>('0' + value % 10);
}

int PanelMonthLastDay(int month, int year)
{
    if (month == 2) return year % 4 == 0 ? 29 : 28;
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    return month >= 1 && month <= 12 ? 31 : 30;
}

int StepPanelMonth(int month, bool up)
{
    if (up) return month >= 12 || month < 1 ? 1 : month + 1;
    return month <= 1 || month > 12 ? 12 : month - 1;
}

int StepPanelDay(int day, int last, bool up)
{
    if (up) return day >= last || day < 1 ? 1 : day + 1;
    // If the month has just changed under day 31 and `last` is 30, down gives 30 and up gives 1.
    return day <= 1 || day > last ? last : day - 1;
}

} // namespace selvan
