/*
 * Loads the Qt base catalogue that matches a program language and registers it with the
 * application, leaving its ownership to the caller.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace platform {

QString QtLocaleOf(const QString& language)
{
    if (language == QStringLiteral("zh-CN")) return QStringLiteral("zh_CN");
    if (language == QStringLiteral("zh-TW")) return QStringLiteral("zh_TW");
    return {};
}

std::unique_ptr<QTranslator> InstallQtTranslations(const QString& language)
{
    const QString locale = QtLocaleOf(language);
    if (locale.isEmpty()) return nullptr;
    auto catalogue = std::make_unique<QTranslator>();
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString name = QStringLiteral("qtbase_") + locale;
    if (!catalogue->load(name, dir)) {
        qWarning("Qt's texts stay English: %s not found in %s", qPrintable(name), qPrintable(dir));
        return nullptr;
    }
    // The application keeps only a pointer and does not own the catalogue. Destroying the returned
    // object takes its texts out of use again.
    if (!QCoreApplication::installTranslator(catalogue.get())) return nullptr;
    return catalogue;
}

} // namespace platform
