// The main menu's shortcuts from Selvan's own tool windows: the simulation input windows
// (while simulating or monitoring the virtual relay) and find and replace. A user clicks
// an input of the window, which takes the focus, then presses the key there.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/link/DeviceOperations.h"
#include "ShellFixture.h"
#include "tests/support/VirtualRelay.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace selvan;
using namespace selvan::test;

namespace {

// A tool window, the state in which it is open, and the input a user clicks in it.
struct ToolWindow {
    const char* name;          // the window's object name
    enum class While { Simulating, Monitoring, Editing } state;
    const char* input;         // the object name of the input clicked
};

const ToolWindow ToolWindows[] = {
    {"SimInDialog", ToolWindow::While::Simulating, "Box101"},
    {"SimAnaInDialog", ToolWindow::While::Simulating, "Box142"},
    {"SimHighInDialog", ToolWindow::While::Simulating, "Edit101"},
    {"SimExtAnaInDialog", ToolWindow::While::Simulating, "Button118"},
    {"SimInDialog", ToolWindow::While::Monitoring, "Box101"},
    {"LadderFindDialog", ToolWindow::While::Editing, "Edit107"},
    {"LadderReplaceDialog", ToolWindow::While::Editing, "Edit107"},
};

void PrintTo(const ToolWindow& tool, std::ostream* out) { *out << tool.name; }

struct ToolWindowShell : ShellTest {
    relaytest::VirtualRelay relay;
    int printDialogs = 0;

    void SetUp() override
    {
        ShellTest::SetUp();
        start();
        app->settings().setValue("SerialPorts/COM1", relay.devicePath());
        client().setPrintDialogHook([this](QDialog& d) {
            ++printDialogs;
            d.reject();
        });
        client().runCommand(cmd::FileNew);
        relay.with([](relaytest::RelayDevice& d) {
            d.state.station = 0;
            d.state.modelCode = "00";   // every simulation input window
            d.state.settings = "01100";
        });
        tables().setting(Setting::PortNumber) = 1;
        client().device().Connect();
        ASSERT_TRUE(tables().Mode.Linked);
    }

    static QWidget* shownWindow(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
        return nullptr;
    }

    // Brings the program into the window's state with the window open, and clicks its
    // input as a user does: the window becomes the active one and has the focus.
    QWidget* openAndClick(const ToolWindow& tool)
    {
        ModeFlags& m = tables().Mode;
        if (m.RunState || m.DeviceRunning) client().runCommand(cmd::EndMonitor);
        m.Modified = false;
        switch (tool.state) {
        case ToolWindow::While::Simulating: client().runCommand(cmd::SimulationStart); break;
        case ToolWindow::While::Monitoring:
            messages.answers = {platform::MessageAnswer::No};   // no program read first
            client().runCommand(cmd::Monitor);
            break;
        case ToolWindow::While::Editing:
            client().runCommand(tool.name == std::string("LadderFindDialog") ? cmd::Find : cmd::Replace);
            break;
        }
        QApplication::processEvents();
        QWidget* window = shownWindow(tool.name);
        if (!window) return nullptr;
        auto* input = window->findChild<QWidget*>(QLatin1String(tool.input));
        if (!input || !input->isEnabled()) return nullptr;
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) return nullptr;
        QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, QPoint(4, input->height() / 2));
        QApplication::processEvents();
        // The input, or the window's control that keeps the focus where a button does
        // not take it on a click.
        QWidget* focus = QApplication::focusWidget();
        return focus && focus->window() == window ? focus : nullptr;
    }

    bool relayGot(const char* letters)
    {
        const std::vector<std::string> got = relay.receivedCommands();
        return std::find(got.begin(), got.end(), letters) != got.end();
    }
};

struct ToolWindowKeys : ToolWindowShell, ::testing::WithParamInterface<ToolWindow> {};

// Each shortcut of the main menu, and what shows that its command ran.
struct Shortcut {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::function<void()> before;   // makes the command's effect visible
    std::function<bool()> ran;      // after the key: the command ran
};

struct Counts {
    int modelRuns, openAsked, saveAsked, printDialogs, helpOpened;
};

} // namespace

TEST_P(ToolWindowKeys, EveryShortcutOfTheMainMenuRunsItsCommandFromTheWindow)
{
    const ToolWindow& tool = GetParam();
    Counts was{};
    const auto counts = [this] {
        return Counts{dialogs.modelRuns, dialogs.openAsked, dialogs.saveAsked, printDialogs,
                      static_cast<int>(opened.size())};
    };
    const Shortcut shortcuts[] = {
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, nullptr,
         [&] { return counts().modelRuns == was.modelRuns + 1; }},
        {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, nullptr,
         [&] { return counts().openAsked == was.openAsked + 1; }},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, [this] { tables().Mode.Modified = true; },
         [&] { return counts().saveAsked == was.saveAsked + 1; }},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, nullptr,
         [&] { return counts().printDialogs == was.printDialogs + 1; }},
        {"Ctrl+R", Qt::Key_R, Qt::ControlModifier,
         [this] { messages.answers = {platform::MessageAnswer::No}; },
         [this] { return relayGot("RU"); }},
        {"Ctrl+T", Qt::Key_T, Qt::ControlModifier, nullptr,
         [this] { return relayGot("ST") && !relay.state().running && !tables().Mode.RunState; }},
        // While editing, the relay runs as far as Selvan knows (as after a monitoring
        // left with Ctrl+Q): ending it clears that.
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier,
         [this] { tables().Mode.DeviceRunning = true; },
         [this] {
             const ModeFlags& m = tables().Mode;
             return !m.RunState && !m.DeviceRunning && !m.SimulationMode && !m.MonitorMode && !relayGot("ST");
         }},
        {"F1", Qt::Key_F1, Qt::NoModifier, nullptr,
         [&] { return counts().helpOpened == was.helpOpened + 1; }},
    };
    for (const Shortcut& s : shortcuts) {
        SCOPED_TRACE(s.name);
        QWidget* input = openAndClick(tool);
        ASSERT_NE(input, nullptr) << "the window is open and has the focus";
        if (s.before) s.before();
        relay.clearRecording();
        was = counts();
        QTest::keyClick(QApplication::focusWidget(), s.key, s.modifiers);
        QApplication::processEvents();
        EXPECT_TRUE(s.ran());
        messages.answers.clear();
        EXPECT_FALSE(tables().Mode.CtrlDown);
    }
}

// A command that its menu would not offer does nothing from the window either: Save of
// an unchanged program.
TEST_P(ToolWindowKeys, ADisabledCommandDoesNothingFromTheWindow)
{
    const ToolWindow& tool = GetParam();
    QWidget* input = openAndClick(tool);
    ASSERT_NE(input, nullptr);
    ASSERT_FALSE(tables().Mode.Modified);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.saveAsked, 0);
    EXPECT_EQ(shownWindow(tool.name), input->window()) << "the window stays, with the focus";
    EXPECT_EQ(QApplication::focusWidget(), input);
}

INSTANTIATE_TEST_SUITE_P(ShellTest, ToolWindowKeys, ::testing::ValuesIn(ToolWindows),
                         [](const ::testing::TestParamInfo<ToolWindow>& p) {
                             return std::string(p.param.name)
                                 + (p.param.state == ToolWindow::While::Monitoring ? "WhileMonitoring" : "");
                         });

// What the windows did with their keys before still holds: typing in a field, Ctrl keys
// of the field's own, Escape; the editor behind sees none of these keys; a shortcut runs
// once, and again only after Ctrl is pressed again, as in the main window, where the
// shortcuts go on working once each.
TEST_F(ToolWindowShell, TheWindowsKeepTheirOwnKeys)
{
    const ToolWindow find{"LadderFindDialog", ToolWindow::While::Editing, "Edit107"};
    ASSERT_NE(openAndClick(find), nullptr);
    LadderFindDialog* dialog = client().editor()->findReplace().findDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->radio(LadderFindDialog::BySymbolId), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QLineEdit* symbol = dialog->symbolEdit();
    QTest::mouseClick(symbol, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), symbol);
    const int lastKey = tables().LastKey;
    const int dialogsAsked = dialogs.openAsked + dialogs.saveAsked + dialogs.modelRuns;
    relay.clearRecording();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Run Stop Q"));
    EXPECT_EQ(symbol->text(), QStringLiteral("Run Stop Q"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);   // the field's own
    EXPECT_EQ(symbol->selectedText(), symbol->text());
    EXPECT_EQ(tables().LastKey, lastKey) << "the editor saw a key of the find window";
    EXPECT_TRUE(relay.receivedCommands().empty());
    EXPECT_EQ(dialogs.openAsked + dialogs.saveAsked + dialogs.modelRuns, dialogsAsked);
    EXPECT_FALSE(tables().Mode.RunState);

    // Ctrl held: O runs Open once; O again needs Ctrl pressed again.
    QWidget* focus = QApplication::focusWidget();
    const auto key = [focus](QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers modifiers) {
        QKeyEvent e(type, k, modifiers, k == Qt::Key_O ? QStringLiteral("o") : QString());
        QApplication::sendEvent(focus, &e);
    };
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    for (int i = 0; i < 2; ++i) {
        key(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
        key(QEvent::KeyRelease, Qt::Key_O, Qt::ControlModifier);
    }
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(dialogs.openAsked, 1);
    QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.openAsked, 2);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(shownWindow("LadderFindDialog"), nullptr);
    EXPECT_FALSE(tables().Mode.FindOpen);

    // A simulation input window closes with Escape as before.
    const ToolWindow simIn{"SimInDialog", ToolWindow::While::Simulating, "Box101"};
    ASSERT_NE(openAndClick(simIn), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(tables().Mode.SimInShown);
    EXPECT_TRUE(tables().Mode.SimulationMode);

    // The main window's shortcuts, once each.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    client().setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &client());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.openAsked, 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(tables().Mode.SimulationMode);
}
