#pragma once
// A text of the string table as a QString, for the windows of the shell.
#include "platform/StringTable.h"

#include <QString>

namespace selvan {

inline QString shellText(const platform::StringTable& strings, int id)
{
    return QString::fromStdString(strings.text(id));
}

} // namespace selvan
