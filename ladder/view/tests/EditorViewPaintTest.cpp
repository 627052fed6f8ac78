// The ladder view as the editor window paints it, in the whole Selvan window.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/app/tests/ShellFixture.h"
#include "ladder/editor/EditorGeometry.h"
#include "ladder/editor/LadderGeometry.h"
#include "ladder/panel/PanelGeometry.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/VirtualKeys.h"

#include <QMouseEvent>

#include <QImage>

using namespace selvan;
using selvan::test::ShellTest;
namespace g = selvan::ladder_geometry;

TEST_F(ShellTest, TheEditorWindowPaintsTheLadderView)
{
    start();
    client().runCommand(cmd::FileNew);
    EditorWindow* editor = client().editor();
    ASSERT_NE(editor, nullptr);
    ProgramTables& t = tables();
    auto put = [&](int offset, const char* bytes) {
        for (int i = 0; bytes[i] != '\0'; ++i) t.LadderGrid[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(bytes[i]);
    };
    put(ProgramTables::cellOffset(0, 0), "I1");
    put(ProgramTables::cellOffset(0, 3), "i2");
    // The name follows a byte 7 in the same cell. Columns given to cellOffset are not those given
    // to CellLeft: what is stored at 3 is looked for at 2 below, and what is stored at 9 at 6.
    put(ProgramTables::cellOffset(0, 9), "\x07Q1");
    put(ProgramTables::cellOffset(1, 0), "Q1");
    // The link is written straight into the plane, past the editor's commands, so the junctions
    // have to be rebuilt by hand before the paint.
    t.LinkPlane[static_cast<std::size_t>(ProgramTables::cellOffset(1, JunctionColumn[0]))] = LinkStored;
    RebuildJunctions(t);
    t.symbol(SymbolKind::I, 1) = "Start";

    // grab renders the widget through its own paint event, so the pixels checked below come from a
    // real paint of the window.
    const QImage image = editor->grab().toImage();
    if (qEnvironmentVariableIsSet("LRT_PICTURE_DIR"))
        image.save(qEnvironmentVariable("LRT_PICTURE_DIR") + "/editor-window.png");
    const int X = LadderOriginXFor(StoredScreenMetrics(t));
    EXPECT_EQ(image.pixel(g::LeftRailX(X), 60), qRgb(0, 0, 0)) << "the left rail";
    // The cursor darkens the blue: 128 here against 255 for i2. The two checks together also pin
    // the cursor to the first cell after FileNew.
    EXPECT_EQ(image.pixel(g::CellLeft(X, 0) + 25, g::RowCentre(0) - 10), qRgb(0, 0, 128))
        << "the contact I1 under the cursor";
    EXPECT_EQ(image.pixel(g::CellLeft(X, 2) + 35, g::RowCentre(0) - 10), qRgb(0, 0, 255)) << "the contact i2";
    EXPECT_EQ(image.pixel(g::CellLeft(X, 6) + 60, g::RowCentre(0)), qRgb(0, 0, 255)) << "the coil Q1";
}

TEST_F(ShellTest, TheEditorWindowShowsAndOperatesTheDevicePanel)
{
    start();
    client().runCommand(cmd::FileNew);
    EditorWindow* editor = client().editor();
    ASSERT_NE(editor, nullptr);
    ProgramTables& t = tables();
    client().runCommand(cmd::PanelView);
    ASSERT_FALSE(t.Mode.LadderView);
    // The tick is sent by hand, so the test does not have to wait for a timer.
    editor->EditorCommand(static_cast<int>(EditorCode::ecTick), EditorCodeTag);

    const QImage image = editor->grab().toImage();
    if (qEnvironmentVariableIsSet("LRT_PICTURE_DIR"))
        image.save(qEnvironmentVariable("LRT_PICTURE_DIR") + "/editor-panel.png");
    const ScreenMetrics screen = StoredScreenMetrics(t);
    const PanelFrame f = MakePanelFrame(t, app->editorState().Layout, PanelOriginXFor(screen), PanelOriginYFor(screen));
    // The "1" of the home screen's second row is drawn in LCD ink.
    int ink = 0;
    // Counts dark pixels in a box of 10 by 16 instead of testing single ones, so the exact shape
    // of the digit does not matter.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 10; ++x)
            if (qGray(image.pixel(f.KX + 216 + x, f.KY + 148 + 18 + y)) < 100) ++ink;
    EXPECT_GT(ink, 5);

    // The OK key under the pointer is armed; the numeric pad's 3 chooses it as well.
    const PanelPoint ok = KeyPointerTarget(f, PanelItem::Ok);
    QMouseEvent move(QEvent::MouseMove, QPointF(ok.x, ok.y), editor->mapToGlobal(QPointF(ok.x, ok.y)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent returns after the editor has handled the move, so its state can be checked at
    // once. No button is held: pointing alone arms the key.
    QApplication::sendEvent(editor, &move);
    EXPECT_EQ(app->editorState().PanelKey, PanelItem::Ok);
    EXPECT_TRUE(app->editorState().PanelKeyArmed);
    // The command carries only its code and tag, so the key has to be in LastKey first. Numpad0 +
    // 8 moves the choice from Ok to Up and presses it in one step.
    t.LastKey = vk::Numpad0 + 8;
    editor->EditorCommand(static_cast<int>(EditorCode::ecKeyDown), EditorCodeTag);
    EXPECT_EQ(app->editorState().PanelKey, PanelItem::Up);
    EXPECT_TRUE(app->editorState().PanelKeyPressed);
    // Letting go ends the press.
    editor->EditorCommand(static_cast<int>(EditorCode::ecKeyUp), EditorCodeTag);
    EXPECT_FALSE(app->editorState().PanelKeyPressed);
}

TEST_F(ShellTest, SimulationCommandsDropThePanelsKeyboardFocus)
{
    start();
    client().runCommand(cmd::FileNew);
    EditorWindow* editor = client().editor();
    ASSERT_NE(editor, nullptr);
    // The focus is set directly to a nonzero value, so the 0 at the end shows that starting the
    // simulation cleared it.
    editor->panelInput().FocusPanelKey = PanelItem::InputFirst + 2;
    client().runCommand(cmd::SimulationStart);
    EXPECT_EQ(editor->panelInput().FocusPanelKey, 0);
}
