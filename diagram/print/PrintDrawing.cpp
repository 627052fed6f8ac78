/*
 * Searches a page's operations in drawing order; the returned pointers refer into `ops` and last
 * only while it is unchanged.
 */
#include "diagram/print/PrintDrawing.h"

namespace dorvik {

std::vector<const PrintText*> PrintPageDrawing::texts() const { return all<PrintText>(); }

const PrintText* PrintPageDrawing::findText(std::string_view s) const
{
    for (const PrintOp& op : ops)
        if (const auto* t = std::get_if<PrintText>(&op); t && t->text == s) return t;
    return nullptr;
}

} // namespace dorvik
