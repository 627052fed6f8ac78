#pragma once
// Page units to device units on a canvas (see PageCanvas.h).
#include "ladder/print/PageCanvas.h"

namespace selvan {

inline double ColumnUnits(float columns) { return 24.0 * static_cast<double>(columns); }

// Line form: lines and most texts.
inline int LineX(const PageCanvas& c, double xu)
{
    return TruncDevice((ColumnUnits(c.PageColumnOffset) + xu) * static_cast<double>(c.PageScale) + 5.0);
}
// Text form: title block and ladder-row texts.
inline int TextX(const PageCanvas& c, double xu)
{
    return TruncDevice((ColumnUnits(c.TextColumnOffset) + xu) * static_cast<double>(c.PageScale));
}
inline int PageY(const PageCanvas& c, double base, double yu)
{
    return TruncDevice(base + 120.0 + yu * static_cast<double>(c.PageScale));
}

} // namespace selvan
