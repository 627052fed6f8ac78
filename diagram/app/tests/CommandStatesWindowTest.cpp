// The commands' enabled states and check marks through the real main window: each
// follows what it depends on as the user and the relay change it, the window setting
// them by itself.
#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/MonitorCommands.h"
#include "diagram/app/PanelController.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/link/Monitoring.h"
#include "diagram/model/Commands.h"
#include "diagram/view/DiagramWindow.h"
#include "tests/support/DorvikRelay.h"
#include "tests/support/VirtualRelay.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dorvik {
namespace {

// Runs the real main window against a virtual relay. The helpers take logical diagram points and
// turn them into mouse events on the view, so the tests go through the same input path as a user.
class CommandStates : public ShellFixture {
protected:
    relaytest::VirtualRelay relay;
    MainWindow* frame = nullptr;
    DiagramWindow* child = nullptr;

    void SetUp() override
    {
        ShellFixture::SetUp();
        // The relay's state has to be prepared before the program starts, because the start below
        // is given its device path.
        relay.with([](relaytest::RelayDevice& d) { relaytest::makeDiagramRelay(d.state, 0, 0x10); });
        StartWithCom1(relay.devicePath());
        // A fatal assertion inside the helper only leaves the helper, so SetUp has to check for it
        // before it uses the frame.
        if (HasFatalFailure()) return;
        frame = app->frame();
        frame->resize(1280, 900);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        // Relies on the program having opened a diagram window at start; front() on an empty list
        // would be undefined.
        child = frame->Children().front();
    }

    DiagramView& view() { return child->View(); }
    QPoint At(LogicalPoint p)
    {
        // The point is converted at each call with the port of that moment, so clicks still land
        // right after zooming.
        const LogicalPoint c = ToClient(view().Port(), p);
        return {c.x, c.y};
    }
    void Click(LogicalPoint p)
    {
        QTest::mouseMove(view().viewport(), At(p));
        QTest::mousePress(view().viewport(), Qt::LeftButton, {}, At(p));
        QTest::mouseRelease(view().viewport(), Qt::LeftButton, {}, At(p));
    }
    LogicalPoint PinOf(const std::string& label, bool output)
    {
        // Both label and direction must match, since a block may carry an input and an output pin
        // under one label.
        for (const CPin& p : view().GetDocument().m_diagram.m_linkList.Pins())
            if (p.m_strLabel == label && p.IsOutput() == output) return {p.m_x, p.m_y};
        // This failure is not fatal: the caller goes on with a default point, and the test is
        // still marked failed.
        ADD_FAILURE() << "no pin of " << label;
        return {};
    }
    LogicalPoint Inside(const std::string& label)
    {
        const Diagram& d = view().GetDocument().m_diagram;
        const CItemBase& b = *d.m_blockList.At(d.m_blockList.FindLabel(label));
        // The offset moves the point from the block's corner into its body, so block I01 placed at
        // (100, 100) is clicked near (120, 110). The label must exist, because the lookup result
        // is dereferenced unchecked.
        return {b.m_x + 20, b.m_y + 10};
    }
    void PanelKey(Qt::Key key)
    {
        // The controller is dereferenced at once, so this may run only after the panel view has
        // been opened for the window.
        QTest::keyClick(PanelController::Find(*child)->Widget(), key);
        QApplication::processEvents();
    }
};

// One step of the user's or the relay's, and the states the commands show after it.
struct Shown {
    int command;
    bool enabled;
    // Left empty, the check mark is not tested for this command; only the enabled state is.
    std::optional<bool> checked = std::nullopt;
};
// Steps build on each other: each starts from the state its predecessor left, so moving or
// dropping one can change what later ones should expect.
struct Step {
    std::string what;
    std::function<void()> act;
    std::vector<Shown> states;
};

TEST_F(CommandStates, EachCommandFollowsWhatItDependsOnAsItChanges)
{
    // An input I01 at (100, 100) wired to an output Q01 at (600, 300): fully linked.
    const auto place = [&](int type, LogicalPoint at) {
        // The block tool is set directly on the editor, the click drops the block, and choosing
        // the pointer afterwards keeps later clicks from placing another.
        view().Editor().OnBlockTool(type);
        Click(at);
        trigger(cmd::ToolSelect);
    };
    place(2, {100, 100});
    place(5, {600, 300});
    trigger(cmd::ToolConnect);
    // The wire is drawn from the output pin to the input pin, and the count below confirms it
    // before any step relies on the linked diagram.
    Click(PinOf("I01", true));
    Click(PinOf("Q01", false));
    trigger(cmd::ToolSelect);
    ASSERT_EQ(view().GetDocument().m_diagram.m_wireList.Count(), 1u);
    // The first tool of palette index 1 stands for the whole palette: the steps expect its mark to
    // come and go with PaletteB.
    const int paletteTool = PaletteTools(1).front().command;

    const std::vector<Step> steps = {
        {"a block selected by a click", [&] { Click(Inside("I01")); },
         {{cmd::Cut, true}, {cmd::Copy, true}, {cmd::Delete, true}}},
        {"the selection cleared by a click beside it", [&] { Click({350, 700}); },
         {{cmd::Cut, false}, {cmd::Copy, false}, {cmd::Delete, false}, {cmd::SelectAll, true}}},
        {"everything deleted",
         [&] {
             // Delete acts on the selection, so everything is selected first. The states then show
             // undo available and the commands that need blocks switched off.
             trigger(cmd::SelectAll);
             trigger(cmd::Delete);
         },
         {{cmd::Undo, true}, {cmd::Redo, false}, {cmd::BlockList, false}, {cmd::AutoArrange, false}, {cmd::Delete, false}}},
        {"the deletion undone", [&] { trigger(cmd::Undo); },
         {{cmd::Redo, true}, {cmd::BlockList, true}, {cmd::AutoArrange, true}}},
        {"zoomed in as far as it goes",
         [&] {
             // The loop ends when the command disables itself; the bound of 20 keeps a command
             // that never does so from hanging the test, and the enabled check then fails instead.
             for (int i = 0; i < 20 && frame->action(cmd::ZoomIn)->isEnabled(); ++i) trigger(cmd::ZoomIn);
         },
         {{cmd::ZoomIn, false}, {cmd::ZoomOut, true}}},
        {"the zoom reset", [&] { trigger(cmd::ZoomReset); }, {{cmd::ZoomIn, true}}},
        {"the text tool", [&] { trigger(cmd::ToolText); },
         {{cmd::ToolText, true, true}, {cmd::ToolSelect, true, false}}},
        {"the pointer", [&] { trigger(cmd::ToolSelect); },
         {{cmd::ToolText, true, false}, {cmd::ToolSelect, true, true}}},
        // Qt turns the mark over as the action is triggered; the pointer stays chosen.
        {"the pointer chosen again", [&] { trigger(cmd::ToolSelect); }, {{cmd::ToolSelect, true, true}}},
        {"a palette", [&] { trigger(cmd::PaletteB); },
         {{cmd::PaletteB, true, true}, {paletteTool, true, true}, {cmd::ToolSelect, true, false}}},
        {"the palette put away", [&] { trigger(cmd::PaletteB); },
         {{cmd::PaletteB, true, false}, {paletteTool, true, false}, {cmd::ToolSelect, true, true}}},
        // The language question answered No: the language stays, and its mark with it.
        {"another language refused",
         [&] {
             // The answer is queued before the trigger because the question is asked while the
             // command runs.
             messages.answers = {platform::MessageAnswer::No};
             trigger(cmd::LanguageSimplified);
         },
         {{cmd::LanguageSimplified, true, false}, {cmd::LanguageEnglish, true, true}}},
        {"the simulation", [&] { trigger(cmd::Simulation); },
         {{cmd::Simulation, true, true}, {cmd::SimIoPanel, true}, {cmd::ProgramInfo, false}, {cmd::FileSave, false}}},
        {"the simulation ended", [&] { trigger(cmd::Simulation); },
         {{cmd::Simulation, true, false}, {cmd::SimIoPanel, false}, {cmd::ProgramInfo, true}, {cmd::FileSave, true}}},
        {"the panel view", [&] { trigger(cmd::PanelView); },
         {{cmd::PanelView, true, true}, {cmd::DiagramView, true, false}, {cmd::PageCount, false}, {cmd::ChangeModel, true},
          {cmd::SelectAll, false}}},
        {"the panel's menu", [&] { PanelKey(Qt::Key_Escape); }, {{cmd::ChangeModel, false}}},
        {"the panel's home again", [&] { PanelKey(Qt::Key_Escape); }, {{cmd::ChangeModel, true}}},
        {"the diagram view", [&] { trigger(cmd::DiagramView); },
         {{cmd::PanelView, true, false}, {cmd::DiagramView, true, true}, {cmd::PageCount, true}, {cmd::SelectAll, true}}},
        {"connected to the relay",
         [&] {
             ConnectThroughPortDialog();
             frame->relay().monitorOf(*child).Monitor().uploadAvailable = false;
         },
         {{cmd::DeviceMonitor, true, false}, {cmd::DeviceWrite, true}, {cmd::DeviceRead, true}, {cmd::DeviceLanguage, true}}},
        {"monitoring the relay", [&] { trigger(cmd::DeviceMonitor); },
         {{cmd::DeviceMonitor, true, true}, {cmd::DeviceWrite, false}, {cmd::NewDiagram, false}, {cmd::ProgramInfo, false},
          {cmd::Undo, false}, {cmd::DeviceConnect, false}}},
        {"the relay stopped by hand",
         [&] {
             // The change is made on the device side alone, so the window has to notice it through
             // its own monitoring.
             relay.with([](relaytest::RelayDevice& d) { d.state.running = false; });
             // Monitoring ends some time later, so the step waits up to 5000 ms. A timeout leaves
             // only this lambda; the loop below stops the test.
             ASSERT_TRUE(QTest::qWaitFor([&] { return !child->Modes().monitoring; }, 5000));
         },
         {{cmd::DeviceMonitor, true, false}, {cmd::DeviceWrite, true}, {cmd::NewDiagram, true}, {cmd::ProgramInfo, true},
          {cmd::Undo, true}, {cmd::DeviceConnect, true}}},
        {"the window closed",
         [&] {
             // Answers No to the question that closing a changed diagram brings up.
             messages.answers = {platform::MessageAnswer::No};
             child->close();
             // Deferred deletes are delivered by hand here, so the window is really gone before
             // the states are read. The pointer is cleared because it would dangle.
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             child = nullptr;
         },
         {{cmd::FileClose, false}, {cmd::ProgramInfo, false}, {cmd::Cut, false}, {cmd::ZoomIn, false},
          {cmd::DeviceMonitor, false, false}, {cmd::PanelView, false, false}, {cmd::Simulation, false, false},
          {cmd::NewDiagram, true}}},
    };
    for (const Step& step : steps) {
        step.act();
        // An assertion failing inside a step returns from that step only, and the steps after it
        // would run on a state that was never reached.
        if (HasFatalFailure()) return;
        for (const Shown& s : step.states) {
            const QAction* a = frame->action(s.command);
            ASSERT_NE(a, nullptr) << s.command;
            // Expectations rather than assertions let one run report every wrong state, each named
            // by its step and command.
            EXPECT_EQ(a->isEnabled(), s.enabled) << step.what << ": command " << s.command << " enabled";
            if (s.checked) {
                EXPECT_EQ(a->isChecked(), *s.checked) << step.what << ": command " << s.command << " checked";
            }
        }
    }
}

} // namespace
} // namespace dorvik
