#pragma once
// Qt's own texts as a program shows them: the standard buttons of Qt's boxes, compared
// with what Qt's installed catalogue for a language says they are.
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTranslator>

#include <optional>
#include <ostream>

namespace lrt::test {

// The standard buttons' texts of Qt's boxes as they show now.
struct QtButtonTexts {
    QString ok;
    QString cancel;
    QString messageBoxOk;
};

inline QtButtonTexts ShownQtButtonTexts()
{
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok);
    return {buttons.button(QDialogButtonBox::Ok)->text(), buttons.button(QDialogButtonBox::Cancel)->text(),
            box.button(QMessageBox::Ok)->text()};
}

// The same texts as Qt's catalogue for `locale` ("zh_CN", "zh_TW") gives them; none when
// the catalogue is not installed (Debian's qt6-translations-l10n).
inline std::optional<QtButtonTexts> CatalogueQtButtonTexts(const QString& locale)
{
    QTranslator catalogue;
    if (!catalogue.load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return std::nullopt;
    const QString ok = catalogue.translate("QPlatformTheme", "OK");
    return QtButtonTexts{ok, catalogue.translate("QPlatformTheme", "Cancel"), ok};
}

inline bool operator==(const QtButtonTexts& a, const QtButtonTexts& b)
{
    return a.ok == b.ok && a.cancel == b.cancel && a.messageBoxOk == b.messageBoxOk;
}

inline std::ostream& operator<<(std::ostream& out, const QtButtonTexts& t)
{
    return out << '"' << t.ok.toStdString() << "\", \"" << t.cancel.toStdString() << "\", \""
               << t.messageBoxOk.toStdString() << '"';
}

} // namespace lrt::test
