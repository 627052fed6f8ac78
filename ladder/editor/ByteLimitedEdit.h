#pragma once

#include <cstddef>

class QLineEdit;

namespace selvan {

// Keeps what the user types into an edit within the bytes its program field holds (UTF-8), so
// the edit never shows more than the field will keep: a character that does not fit is not
// taken, and none is cut in two.
void KeepWithinBytes(QLineEdit* edit, std::size_t maxBytes);

} // namespace selvan
