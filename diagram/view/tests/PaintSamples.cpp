/*
 * Builds a dense paint sample by laying block comments and a grid of free comments over the full
 * transfer document.
 */
#include "PaintSamples.h"

#include "diagram/link/tests/TransferSamples.h"

#include <string>

namespace dorvik::painttest {

std::unique_ptr<CMirelPCDoc> AnnotatedFullDocument()
{
    auto doc = transfertest::FullDocument();
    Diagram& d = doc->m_diagram;
    for (std::size_t i = 0; i < d.m_blockList.Count(); i += 4)
        d.m_blockList.At(static_cast<std::ptrdiff_t>(i))->SetComment("step " + std::to_string(i));
    for (int k = 0; k < 24; ++k) {
        CTextLabel c;
        // Every third text has two lines, eight of the 24.
        c.m_strText = k % 3 == 0 ? "pump " + std::to_string(k) + "\nstarts at dawn" : "line " + std::to_string(k);
        // Six columns by four rows: k = 23 lands at (910, 940).
        c.m_x = 60 + 170 * (k % 6);
        c.m_y = 100 + 280 * (k / 6);
        d.m_commentList.Append(c);
    }
    d.m_nPages = d.HighestUsedPage();
    return doc;
}

} // namespace dorvik::painttest
