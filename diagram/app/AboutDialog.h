#pragma once
// Dorvik's About box: the program's picture, name and version.
#include "platform/StringTable.h"

#include <QDialog>

namespace dorvik {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(const platform::StringTable& strings, QWidget* parent = nullptr);
};

} // namespace dorvik
