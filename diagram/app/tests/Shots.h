#pragma once
// Saves a picture of a widget as PNG when LRT_SHOT_DIR names a folder, so that windows
// can be looked at after a test run.
#include <QByteArray>
#include <QString>
#include <QWidget>

namespace dorvik {

inline void SaveShot(QWidget& w, const char* name)
{
    const QByteArray dir = qgetenv("LRT_SHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

} // namespace dorvik
