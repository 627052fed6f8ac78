#pragma once
// Qt's own texts in the program's language: the standard buttons of Qt's boxes (OK,
// Cancel, Yes, No), its file and print dialogs. They come from Qt's installed catalogue
// for the language ("qtbase_zh_CN.qm" in Qt's translations folder, Debian's
// qt6-translations-l10n); English needs none.
#include <QString>
#include <QTranslator>

#include <memory>

namespace platform {

// The Qt locale name of a program language ("zh-CN" -> "zh_CN", "zh-TW" -> "zh_TW");
// empty for English and for a language Qt's texts are not translated to here.
QString QtLocaleOf(const QString& language);

// Installs Qt's catalogue for `language` ("en", "zh-CN", "zh-TW") into the application
// and returns it; it stays installed while the returned object lives. Null for English,
// and (with a warning) when the catalogue is not installed: Qt's texts stay English.
std::unique_ptr<QTranslator> InstallQtTranslations(const QString& language);

} // namespace platform
