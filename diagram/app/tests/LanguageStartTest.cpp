// Dorvik starts in each of its languages with that language's texts and model
// descriptions, and opens the glyph font; without the font the start goes on.
#include "ShellFixture.h"
#include "Shots.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/Startup.h"
#include "diagram/model/Commands.h"
#include "diagram/model/StringIds.h"
#include "diagram/view/DiagramWindow.h"
#include "tests/support/QtOwnTexts.h"

#include <QAction>
#include <QMenuBar>
#include <QTemporaryDir>

#include <filesystem>

using namespace dorvik;

namespace {

std::unique_ptr<DorvikApplication> StartWithFirstModel(platform::SettingsStore& settings, platform::MessageSink& messages)
{
    auto app = std::make_unique<DorvikApplication>(&settings);
    app->setMessageSink(&messages);
    app->setModelChooser([](const ModelChoice& choice) { return choice.ModelAt(0); });
    return app;
}

} // namespace

TEST_F(ShellFixture, StartsInEachLanguageWithItsTexts)
{
    struct Case {
        const char* library;
        int command;
        QString fileMenu;
        std::string newDiagram;
        std::string modelLine; // the second line of the first model's description
    };
    const Case cases[] = {
        {"Hurvel.dll", cmd::LanguageEnglish, QStringLiteral("&File"), "&New Diagram...\tCtrl+N",
         "Base unit, 12 I/O points, 24 V DC supply"},
        {"Hurvel_Simplified.dll", cmd::LanguageSimplified, QStringLiteral("文件(&F)"), "新建图表(&N)...\tCtrl+N",
         "基本单元，12点I/O，DC 24V供电"},
        {"Hurvel_Traditional.dll", cmd::LanguageTraditional, QStringLiteral("檔案(&F)"), "新增圖表(&N)...\tCtrl+N",
         "基本單元，12點I/O，DC 24V供電"},
    };
    app.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        settings.setValue("LanguageName", c.library);
        messages.shown.clear();
        auto started = StartWithFirstModel(settings, messages);
        ASSERT_TRUE(started->InitInstance({}));
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(started->strings().text(cmd::NewDiagram), c.newDiagram);
        MainWindow& frame = *started->frame();
        EXPECT_EQ(frame.menuBar()->actions().front()->text(), c.fileMenu);
        for (const Language& l : Languages()) {
            EXPECT_TRUE(frame.action(l.command)->isEnabled()) << l.library;
            EXPECT_EQ(frame.action(l.command)->isChecked(), l.command == c.command) << l.library;
        }
        // The new diagram was made with the language's model descriptions.
        ASSERT_EQ(frame.Children().size(), 1u);
        const std::string& description = frame.Children().front()->Document().Tables().texts.at(0);
        EXPECT_NE(description.find(c.modelLine), std::string::npos) << description;
        frame.resize(1024, 700);
        frame.show();
        SaveShot(frame, (std::string("dorvik-language-") + c.library).c_str());
        EXPECT_TRUE(frame.close());
    }
}

// Qt's own texts (the standard buttons of its boxes, its file and print dialogs) follow
// the language too, from Qt's catalogue for it, while the application lives.
TEST_F(ShellFixture, QtsOwnTextsFollowTheLanguage)
{
    const std::pair<const char*, QString> cases[] = {
        {"Hurvel_Simplified.dll", QStringLiteral("zh_CN")},
        {"Hurvel_Traditional.dll", QStringLiteral("zh_TW")},
        {"Hurvel.dll", QString()},
    };
    const lrt::test::QtButtonTexts english{QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("OK")};
    app.reset();
    for (const auto& [library, locale] : cases) {
        SCOPED_TRACE(library);
        const std::optional<lrt::test::QtButtonTexts> expected =
            locale.isEmpty() ? english : lrt::test::CatalogueQtButtonTexts(locale);
        if (!expected) {
            GTEST_SKIP() << "Qt's catalogue qtbase_" << locale.toStdString() << " is not installed (qt6-translations-l10n)";
        }
        if (!locale.isEmpty()) {
            ASSERT_NE(expected->ok, english.ok) << "the catalogue has no Chinese for OK";
        }
        settings.setValue("LanguageName", library);
        {
            auto started = StartWithFirstModel(settings, messages);
            ASSERT_TRUE(started->InitInstance({}));
            EXPECT_EQ(lrt::test::ShownQtButtonTexts(), *expected);
            EXPECT_TRUE(started->frame()->close());
        }
        // Gone with the application.
        EXPECT_EQ(lrt::test::ShownQtButtonTexts(), english);
    }
}

TEST_F(ShellFixture, GlyphFontOpensAtStartAndFillsTheBuiltinGlyphs)
{
    ASSERT_TRUE(app->InitInstance({}));
    ASSERT_NE(app->glyphFont(), nullptr);
    EXPECT_TRUE(messages.shown.empty());
    // Slot 0 is the first character of the first row; slots after row 5's nine stay blank.
    EXPECT_EQ(app->builtinGlyphs()[0], app->glyphFont()->Glyph(BuiltinGlyphCodes(0)[0]));
    EXPECT_NE(app->builtinGlyphs()[0], UserGlyph{});
    EXPECT_EQ(app->builtinGlyphs()[BuiltinGlyphCount - 1], UserGlyph{});
}

TEST_F(ShellFixture, MissingGlyphFontIsReportedOnceAndTheStartGoesOn)
{
    // The shipped texts and model files without the glyph font.
    QTemporaryDir shipped;
    const std::filesystem::path from = app->modelDir();
    const std::filesystem::path to = shipped.path().toStdString();
    for (const char* file : {"strings-en.txt", "KDV.spe", "KDV.typ"}) std::filesystem::copy_file(from / file, to / file);
    app->setModelDir(to);
    ASSERT_TRUE(app->InitInstance({}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrFileMissing);
    EXPECT_EQ(app->glyphFont(), nullptr);
    EXPECT_EQ(app->builtinGlyphs()[0], UserGlyph{});
    EXPECT_EQ(app->frame()->Children().size(), 1u);
}
