/*
 * Sizes the diagram view and finds the page under a y coordinate, after limiting the page count to
 * 1 to 8.
 */
#include "diagram/model/ViewGeometry.h"

#include <algorithm>

namespace dorvik {

ScrollSize DiagramScrollSize(int pages, float zoom)
{
    pages = std::clamp(pages, MinPages, MaxPages);
    return {static_cast<int>(static_cast<float>(PageWidth) * zoom),
            static_cast<int>(static_cast<float>(PageHeight * pages) * zoom)};
}

int PageAt(int logicalY, int pages)
{
    pages = std::clamp(pages, MinPages, MaxPages);
    if (logicalY < 0) return 1;
    // With 3 pages, y 680 gives page 2 and y 5000 page 3.
    return std::min(logicalY / PageHeight + 1, pages);
}

} // namespace dorvik
