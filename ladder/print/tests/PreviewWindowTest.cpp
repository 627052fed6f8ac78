// The preview window on its own: page plan, paging, PreviewCode messages, closing steps,
// and the page it paints.
#include "ladder/print/PrintPreviewWindow.h"
#include "ladder/print/tests/PrintTestPrograms.h"
#include "lcd/LcdGlyphPictures.h"

#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <filesystem>

using namespace selvan;
using namespace selvan::printtest;

namespace {

// Stands in for the editor. It keeps the codes in the order they were sent, so a test can compare
// the whole sequence, and counts the palette restores.
struct RecordingServices : PreviewServices {
    void SendEditor(EditorCode code) override { sent.push_back(code); }
    void RestorePalette() override { ++paletteRestores; }
    std::vector<EditorCode> sent;
    int paletteRestores = 0;
};

class PreviewWindowTest : public ::testing::Test {
protected:
    // Prepares the window in the order it needs: screen size and open flag in the tables, then the
    // strings, then the window itself with its size, and SetupWindow last. A test must set its
    // range and options before calling this, because the page plan is made from them here.
    void open(std::unique_ptr<ProgramTables> tables)
    {
        t = std::move(tables);
        t->setting(Setting::ScreenWidth) = 1024;
        t->setting(Setting::ScreenHeight) = 768;
        t->Mode.PreviewOpen = true;
        strings.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/selvan/strings-en.txt");
        preview = std::make_unique<PrintPreviewWindow>(*t, clock, strings, pictures, services);
        preview->resize(PrintPreviewWindow::WindowWidth, PrintPreviewWindow::WindowHeight);
        preview->SetupWindow();
    }

    std::unique_ptr<ProgramTables> t;
    SimClock clock{0.0f, 1, 8, 0, 5, 9, 3, 7};
    platform::StringTable strings;
    lcd::LcdGlyphPictures pictures;
    RecordingServices services;
    // Declared last so that it is destroyed first: the window is built on the tables, strings,
    // pictures and services above, and its destructor may still need them.
    std::unique_ptr<PrintPreviewWindow> preview;
};

} // namespace

TEST_F(PreviewWindowTest, PagesOfTheRangeAndPaging)
{
    auto tables = EmptyProgram(10);
    SetLine(*tables, 44, "I1-      7Q1");
    tables->PrintOptions.TwelveRungsPerPage = 0;
    tables->setting(Setting::PrintFirstLine) = 1;
    tables->setting(Setting::PrintLastLine) = 800;
    open(std::move(tables));
    EXPECT_EQ(t->setting(Setting::PrintLastLine), 45);   // clamped and written back
    // 45 lines at 16 a page make three ladder pages. With the block page there are four, and the
    // scroll bar counts them from 0 to 3.
    EXPECT_EQ(preview->plan().LadderPageCount, 3);
    EXPECT_EQ(preview->PreviewPageCount(), 4);           // and block page 1 (T, C, R)
    EXPECT_EQ(preview->scrollBar()->maximum(), 3);

    preview->EvPreviewCode(static_cast<int>(PreviewCode::pvPrevPage), PreviewCodeTag);
    EXPECT_EQ(preview->currentPage(), 0);                // nothing before the first page
    preview->EvPreviewCode(static_cast<int>(PreviewCode::pvNextPage), PreviewCodeTag);
    preview->EvPreviewCode(static_cast<int>(PreviewCode::pvNextPage), PreviewCodeTag);
    // Two steps from the first page lead to index 2, which starts after 32 lines. Its lines are
    // given as 33 to 45, counted from 1.
    EXPECT_EQ(preview->PreviewPageLines(), std::make_pair(33, 45));
    EXPECT_EQ(preview->scrollBar()->value(), 2);
    preview->EvVScroll(7, 0);                            // bottom
    EXPECT_EQ(preview->currentPage(), 3);
    preview->EvPreviewCode(static_cast<int>(PreviewCode::pvNextPage), PreviewCodeTag);
    EXPECT_EQ(preview->currentPage(), 3);                // nothing after the last page
    preview->EvVScroll(5, 1);                            // thumb dragged
    EXPECT_EQ(preview->currentPage(), 1);
    preview->EvVScroll(4, 99);                           // a position beyond the pages is held
    EXPECT_EQ(preview->currentPage(), 3);
    // The tag tells whose code a message carries. A rebuild would go back to page 0, so staying on
    // page 3 shows that the message was ignored, and the same code with the right tag does go back
    // below.
    preview->EvPreviewCode(static_cast<int>(PreviewCode::pvRebuild), EditorCodeTag);   // foreign tag
    EXPECT_EQ(preview->currentPage(), 3);
    preview->EvPreviewCode(9, PreviewCodeTag);           // unknown code
    EXPECT_EQ(preview->currentPage(), 3);
    preview->EvPreviewCode(static_cast<int>(PreviewCode::pvRebuild), PreviewCodeTag);
    EXPECT_EQ(preview->currentPage(), 0);
}

TEST_F(PreviewWindowTest, ClosingShowsTheSimulationDialogsAgain)
{
    auto tables = DemoProgram(52);
    tables->Mode.LadderView = true;
    tables->Mode.SimulationMode = true;
    tables->Mode.RunState = true;
    // The three dialogs marked as not shown are the ones that get an open message on closing. The
    // fourth is already marked as shown and gets none.
    tables->Mode.SimInShown = false;
    tables->Mode.SimAnaInShown = false;
    tables->Mode.SimHighInShown = false;
    tables->Mode.SimExtAnaInShown = true;
    open(std::move(tables));
    // Activating the window sets Busy, and closing has to clear it again.
    preview->EvMDIActivate();
    EXPECT_TRUE(t->Mode.Busy);
    preview->EvPreviewCode(static_cast<int>(PreviewCode::pvClose), PreviewCodeTag);
    EXPECT_FALSE(t->Mode.Busy);
    // The order matters in this comparison: the dialogs are opened first and the refresh comes
    // last.
    EXPECT_FALSE(t->Mode.PreviewOpen);
    EXPECT_EQ(services.sent, (std::vector<EditorCode>{EditorCode::ecSimInOpen, EditorCode::ecSimAnaInOpen,
                                                      EditorCode::ecSimHighInOpen, EditorCode::ecRefresh}));
    EXPECT_EQ(services.paletteRestores, 1);
    preview.reset();                                     // the destructor does not repeat them
    EXPECT_EQ(services.sent.size(), 4u);
}

TEST_F(PreviewWindowTest, PaintsTheSheetAndThePage)
{
    auto tables = DemoProgram(52);
    tables->PrintOptions.TwelveRungsPerPage = 1;
    open(std::move(tables));
    // Grabbing the widget makes it paint, which is why the paint count is above 0 afterwards. If
    // the environment variable LRT_PRINT_LOOK names a directory, the picture is also saved there
    // for viewing; the checks do not depend on it.
    const auto look = [&](const char* name) {
        const QImage image = preview->grab().toImage();
        if (const QByteArray dir = qgetenv("LRT_PRINT_LOOK"); !dir.isEmpty())
            image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/preview-%1.png").arg(QLatin1String(name)));
        return image;
    };
    const QImage ladder = look("ladder");
    EXPECT_EQ(ladder.pixelColor(20, 20), QColor(128, 128, 128));   // grey around the sheet
    EXPECT_EQ(ladder.pixelColor(125, 460), QColor(Qt::white));     // the sheet
    EXPECT_GT(preview->paintCount(), 0);
    preview->EvVScroll(7, 0);
    const QImage screens = look("screens");
    // The last page holds HF alone: ink in its first cell (x 236..240, y 375..382).
    bool ink = false;
    for (int y = 375; y < 383; ++y)
        for (int x = 236; x < 241; ++x) ink = ink || screens.pixelColor(x, y) == QColor(Qt::black);
    EXPECT_TRUE(ink);
    // Two steps back from the last page pass over the text screens and reach a block parameter
    // page.
    preview->EvVScroll(0, 0);
    preview->EvVScroll(0, 0);
    look("blocks");
}
