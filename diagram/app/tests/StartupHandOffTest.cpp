/*
 * Runs a whole application start through ShellFixture and checks which diagrams end up open,
 * whether named by curfile.ini in the user directory, by the command line or by the open command.
 * A hand-off file or diagram format that a test needs is put in place before InitInstance, because
 * the start itself uses them. The outcome is read from the paths the recording format was asked
 * for, the messages shown and the child windows of the frame.
 */
#include "ShellFixture.h"

#include "diagram/view/DiagramWindow.h"
#include "diagram/app/MainWindow.h"
#include "diagram/model/Commands.h"
#include "diagram/model/StringIds.h"

#include <QAction>
#include <QFile>

#include <fstream>

using namespace dorvik;

namespace {
void writeHandOff(const QTemporaryDir& dir, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // InitInstance looks for it. Binary mode keeps the line ends exactly as given.
    std::ofstream(dir.filePath(QStringLiteral("curfile.ini")).toStdString(), std::ios::binary) << text;
}
} // namespace

TEST_F(ShellFixture, HandOffFileOpensItsDiagramAndIsDeleted)
{
    RecordingFileFormat format;
    format.modelDir = app->modelDir();
    app->setDiagramFileFormat(&format);
    writeHandOff(userDir, "1\n/plant/press.vfx\n");
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_FALSE(QFile::exists(userDir.filePath(QStringLiteral("curfile.ini"))));
    ASSERT_EQ(format.reads, std::vector<std::string>{"/plant/press.vfx"});
    // The new diagram of the command line comes first, the hand-off's diagram last.
    ASSERT_EQ(app->frame()->Children().size(), 2u);
    DiagramWindow& opened = *app->frame()->Children().back();
    EXPECT_EQ(opened.Document().m_strTitle, "press.vfx");
    EXPECT_EQ(opened.Document().m_nModelIndex, 4);
    EXPECT_EQ(app->frame()->ActiveChild(), &opened);
    EXPECT_TRUE(app->frame()->action(cmd::FileOpen)->isEnabled());
    // Opening the same path again only brings its window up.
    app->OpenDocumentFile("/plant/press.vfx");
    // Still one read: the second open found the existing window and did not load the file again.
    EXPECT_EQ(format.reads.size(), 1u);
    EXPECT_EQ(app->frame()->paneText(0), QStringLiteral("press.vfx"));
}

TEST_F(ShellFixture, HandOffThatNamesNothingIsDeletedAllTheSame)
{
    RecordingFileFormat format;
    app->setDiagramFileFormat(&format);
    // The space after the 1 spoils the first line, so the path below it is ignored and only the
    // new diagram opens.
    writeHandOff(userDir, "1 \n/plant/press.vfx\n");
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_FALSE(QFile::exists(userDir.filePath(QStringLiteral("curfile.ini"))));
    EXPECT_TRUE(format.reads.empty());
    EXPECT_EQ(app->frame()->Children().size(), 1u);
}

TEST_F(ShellFixture, UnreadableHandOffDiagramIsReportedAndNothingOpens)
{
    writeHandOff(userDir, "1\n/plant/press.vfx\n");
    ASSERT_TRUE(app->InitInstance({})); // no diagram file form
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrDiagramUnreadable);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{"/plant/press.vfx"});
    // The one child is the new diagram; the failed load adds no window, and the hand-off file is
    // still used up.
    EXPECT_EQ(app->frame()->Children().size(), 1u);
    EXPECT_FALSE(QFile::exists(userDir.filePath(QStringLiteral("curfile.ini"))));
}

TEST_F(ShellFixture, CommandLineFileIsOpenedInsteadOfANewDiagram)
{
    RecordingFileFormat format;
    format.modelDir = app->modelDir();
    app->setDiagramFileFormat(&format);
    ASSERT_TRUE(app->InitInstance({"/plant/line.vfx"}));
    EXPECT_EQ(modelQuestions, 0);
    EXPECT_EQ(format.reads, std::vector<std::string>{"/plant/line.vfx"});
}

TEST_F(ShellFixture, OpenChecksTheExtension)
{
    RecordingFileFormat format;
    format.modelDir = app->modelDir();
    app->setDiagramFileFormat(&format);
    ASSERT_TRUE(app->InitInstance({}));
    // Only the last suffix counts: .vfx in the middle of the name does not help a file ending in
    // .bak.
    app->setFileChooser([] { return QStringLiteral("/plant/a.vfx.bak"); });
    app->OnFileOpen();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrNotDiagramFile);
    EXPECT_EQ(messages.shown[0].captionId, StrNotDiagramCaption);
    app->setFileChooser([] { return QStringLiteral("/plant/Mixed.VfX"); });
    app->OnFileOpen();
    // The suffix matches in any letter case and the path is passed on unchanged. A single entry
    // also shows that the refused .bak file never reached the format.
    EXPECT_EQ(format.reads, std::vector<std::string>{"/plant/Mixed.VfX"});
}
