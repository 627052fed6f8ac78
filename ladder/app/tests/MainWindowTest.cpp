/*
 * Builds the whole application in a temporary home directory and checks its window, its first
 * menu, a message text and Qt's own button texts in several languages. Each test or round points
 * the XDG variables at a new directory, writes the language name into the settings file there if
 * it has one, and only then constructs the application, whose texts are checked from that moment
 * on. The last test needs no application: it works on settings in memory and on bare string
 * tables.
 */
#include "ladder/app/MainWindow.h"
#include "ladder/app/SelvanApplication.h"
#include "platform/ResourcePaths.h"
#include "platform/SettingsStore.h"
#include "tests/support/QtOwnTexts.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace selvan;

TEST(MainWindow, BuildsShowsAndClosesOffscreen)
{
    // Declared before the application, so the directory is removed only after the application has
    // been destroyed.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    SelvanApplication app;
    MainWindow& frame = app.InitMainWindow();
    frame.show();
    EXPECT_TRUE(frame.isVisible());
    ASSERT_NE(frame.client(), nullptr);
    EXPECT_TRUE(frame.client()->subWindowList().isEmpty()); // no editor before New or Open
    EXPECT_TRUE(frame.close());
}

// Selvan follows the installation's language setting, which Dorvik's language menu writes.
TEST(MainWindow, StartsInEachLanguageWithItsTexts)
{
    struct Case {
        QString languageName;
        QString fileMenu;
        std::string saveQuestion;
    };
    // The empty name stands for an installation where no language was ever chosen: nothing is
    // written to the settings and the English texts are expected.
    const Case cases[] = {
        {QString(), QStringLiteral("&File"), "The program has been changed.\nDo you want to save your changes first?"},
        {QStringLiteral("Hurvel_Simplified.dll"), QStringLiteral("文件(&F)"), "程序已更改。\n是否先保存更改？"},
        {QStringLiteral("Hurvel_Traditional.dll"), QStringLiteral("檔案(&F)"), "程式已更改。\n是否先儲存更改？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageName.toStdString());
        QTemporaryDir home;
        // These must be set before settingsFile() is asked for its path, or the language would be
        // written outside this round's directory.
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        if (!c.languageName.isEmpty()) {
            // The block ends before the application is built: QSettings writes its changes to the
            // file at the latest when it is destroyed.
            QSettings ini(platform::settingsFile(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Selvan/LanguageName"), c.languageName);
        }
        SelvanApplication app;
        EXPECT_EQ(app.strings().text(1002), c.saveQuestion);
        MainWindow& frame = app.InitMainWindow();
        EXPECT_EQ(frame.menuBar()->actions().front()->text(), c.fileMenu);
        // A picture of the window when LRT_SHOT_DIR names a folder.
        const QString shots = qEnvironmentVariable("LRT_SHOT_DIR");
        if (!shots.isEmpty()) {
            frame.resize(1024, 700);
            frame.show();
            frame.grab().save(shots + QStringLiteral("/selvan-language-") + (c.languageName.isEmpty() ? QStringLiteral("en") : c.languageName) + QStringLiteral(".png"));
        }
        EXPECT_TRUE(frame.close());
    }
}

// Qt's own texts (the standard buttons of its boxes, its file and print dialogs) follow
// the language too, from Qt's catalogue for it, while the application lives.
TEST(MainWindow, QtsOwnTextsFollowTheLanguage)
{
    const std::pair<QString, QString> cases[] = {{QStringLiteral("Hurvel_Simplified.dll"), QStringLiteral("zh_CN")},
                                                 {QStringLiteral("Hurvel_Traditional.dll"), QStringLiteral("zh_TW")},
                                                 {QStringLiteral("Hurvel.dll"), QString()}};
    const lrt::test::QtButtonTexts english{QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("OK")};
    for (const auto& [languageName, locale] : cases) {
        SCOPED_TRACE(languageName.toStdString());
        // Without a value when Qt's catalogue for the locale is not installed. The skip below then
        // leaves the whole test, so the languages after it are not tried either.
        const std::optional<lrt::test::QtButtonTexts> expected =
            locale.isEmpty() ? english : lrt::test::CatalogueQtButtonTexts(locale);
        if (!expected) {
            GTEST_SKIP() << "Qt's catalogue qtbase_" << locale.toStdString() << " is not installed (qt6-translations-l10n)";
        }
        // If the catalogue also said "OK", the comparison below would pass without any translation
        // loaded.
        if (!locale.isEmpty()) {
            ASSERT_NE(expected->ok, english.ok) << "the catalogue has no Chinese for OK";
        }
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        // The temporary QSettings dies at the end of this statement, so the file is written before
        // the application starts.
        QSettings(platform::settingsFile(), QSettings::IniFormat).setValue(QStringLiteral("Selvan/LanguageName"), languageName);
        {
            SelvanApplication app;
            EXPECT_EQ(lrt::test::ShownQtButtonTexts(), *expected);
        }
        // Gone with the application.
        EXPECT_EQ(lrt::test::ShownQtButtonTexts(), english);
    }
}

TEST(MainWindow, TextsTheLanguageLacksStayEnglish)
{
    platform::MemorySettingsStore settings;
    settings.setValue("LanguageName", "Hurvel_Simplified.dll");
    EXPECT_EQ(SelvanLanguageOf(settings), QStringLiteral("zh-CN"));
    // A language name that has no texts here leads to English, not to an error.
    settings.setValue("LanguageName", "Hurvel_Korean.dll");
    EXPECT_EQ(SelvanLanguageOf(settings), QStringLiteral("en"));

    platform::StringTable strings;
    // A number outside the loaded texts shows that loading adds to the table and does not clear it
    // first.
    strings.set(99999, "kept");
    LoadSelvanStrings(strings, QStringLiteral("zh-CN"));
    EXPECT_EQ(strings.text(1014), "错误");
    EXPECT_EQ(strings.text(99999), "kept");
    // A language without a table of its own keeps the English texts.
    platform::StringTable fallback;
    LoadSelvanStrings(fallback, QStringLiteral("xx"));
    EXPECT_EQ(fallback.text(1014), "Error");
}
