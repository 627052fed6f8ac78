/*
 * Sorts model codes into feature groups using inclusive ranges and explicit lists; some groups are
 * built from others, so changing one list can shift several answers.
 */
#include "ladder/program/ModelGroups.h"

#include <algorithm>
#include <initializer_list>

namespace selvan {

namespace {
bool in(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }
bool between(int v, int lo, int hi) { return v >= lo && v <= hi; }
} // namespace

bool isKnownModel(int m)
{
    return between(m, 0, 11) || between(m, 16, 27) || in(m, {48, 52, 64, 66, 67, 80, 82, 83});
}

bool isNoDisplayModel(int m)
{
    return in(m, {2, 3, 6, 7, 10, 11, 18, 19, 22, 23, 26, 27, 66, 67, 82, 83});
}

bool isAnalogModel(int m)
{
    // The known-model test is needed because the rest only excludes codes: without it, code 12
    // would count as analog.
    return isKnownModel(m) && !between(m, 8, 11) && !between(m, 24, 27);
}

bool isFourAnalogModel(int m)
{
    return between(m, 16, 23) || in(m, {48, 52, 80, 82, 83});
}

bool isWideModel(int m)
{
    return between(m, 16, 27) || in(m, {48, 52, 80, 82, 83});
}

bool isWideAnalogModel(int m)
{
    // Leaves 16..23, 48, 52, 80, 82 and 83, the same set that isFourAnalogModel spells out.
    return isWideModel(m) && !between(m, 24, 27);
}

bool isSmallModel(int m) { return between(m, 8, 11); }

bool isPwmModel(int m) { return between(m, 4, 7) || between(m, 20, 23) || m == 52; }

bool isDataLinkModel(int m) { return m == 48 || m == 52; }

} // namespace selvan
