/*
 * Connects the user's commands, keys and timers with the parts that do the work: file commands,
 * device operations, simulation, editor and print preview. Menu, toolbar and key input meet in
 * runCommand, which checks that the command is enabled, passes it on and refreshes the command
 * states. The program tables are the shared state, above all the Mode flags, which the handlers
 * read to choose what to send. Editor and preview are reached by codes through sendEditor and
 * sendPreview, and requests from the editor come back through Post on a later turn of the event
 * loop. SetupWindow runs once construction is complete.
 */
#include "ladder/app/MyEditClient.h"

#include "ladder/app/AboutDialog.h"
#include "ladder/app/ClientKeys.h"
#include "ladder/app/CommandEnablers.h"
#include "ladder/app/CommandIds.h"
#include "ladder/editor/EditorGeometry.h"
#include "ladder/app/MainMenu.h"
#include "ladder/program/ModelGroups.h"
#include "ladder/app/MyApp.h"
#include "ladder/app/MyFrame.h"
#include "ladder/program/ProgramCheck.h"
#include "ladder/app/QtVirtualKeys.h"
#include "ladder/app/ShellPictures.h"
#include "ladder/program/ShellText.h"
#include "ladder/app/StartupFiles.h"
#include "ladder/program/TextScreenRender.h"
#include "ladder/app/Toolbars.h"
#include "ladder/app/MyEditChild.h"
#include "ladder/editor/PanelLayout.h"
#include "ladder/editor/SymbolList.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/QtDeviceUi.h"
#include "ladder/print/FilePrintTitleDialog.h"
#include "ladder/print/PreviewSteps.h"
#include "lcd/LcdGlyphPictures.h"
#include "ladder/params/DisplayText.h"
#include "platform/ResourcePaths.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QUrl>

namespace selvan {

namespace {

// The states are polled four times a second, so a flag changed outside a command shows in the
// menus after a quarter of a second at the latest while the event loop runs.
constexpr int EnablerPeriodMs = 250;

// Every command id that has an action (the menu's, the toolbar's and the palette's), with
// the shortcut that its menu item shows.
void collectMenuIds(const std::vector<MenuEntry>& entries, std::vector<std::pair<int, std::string_view>>& ids)
{
    // A sub-menu adds its children but not its own id, since it opens a menu and runs no command.
    // Separators and the recent-files marker add nothing.
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntryKind::Command) ids.emplace_back(e.id, e.shortcut);
        if (e.kind == MenuEntryKind::SubMenu) collectMenuIds(e.children, ids);
    }
}

// "&New" with "Ctrl+N" shown at the right edge of a menu.
QString withShortcut(const QString& label, std::string_view shortcut)
{
    if (shortcut.empty()) return label;
    const QKeySequence keys(QString::fromLatin1(shortcut.data(), static_cast<qsizetype>(shortcut.size())));
    // Qt shows the text after a tab in the shortcut column of a menu. No shortcut is registered
    // with the action; the keys themselves are handled by eventFilter and EvKeyDown.
    return label + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
}

} // namespace

MyEditClient::MyEditClient(MyApp& app, MyFrame& frame)
    : QMdiArea(&frame), app_(app), frame_(frame),
      installDir_(InstallDirFromSettings(app.settings(), platform::userDataDir().toStdString())),
      qtDialogs_(app.tables(), app.panelState(), app.strings(), app.messages(), &frame,
                 [&app](int model) { SetPanelLayoutOffsets(app.editorState().Layout, model); }),
      timers_(app.tables(), channel_, *this),
      simulation_(SimulationState{app.tables(), app.runTables(), app.panelState()},
                  static_cast<SimulationHost&>(*this))
{
    setObjectName(QStringLiteral("MyEditClient"));
    setFocusPolicy(Qt::StrongFocus);
    setBackground(QColor(0x8f, 0x9b, 0xa8));
    // FileCommands keeps references to the tables, to recent_ and to this client in both its host
    // and dialog roles, so it must not outlive them.
    files_ = std::make_unique<FileCommands>(app_.tables(), recent_, app_.strings(), app_.messages(),
                                            static_cast<FileCommandHost&>(*this),
                                            static_cast<FileCommandDialogs&>(*this), installDir_);
    createActions();
    createDevice();

    // The three timers get their intervals here but are not started; StartTickTimer starts the
    // first when it is needed.
    tickTimer_.setInterval(TickTimerMs);
    secondTimer_.setInterval(SecondTimerMs);
    minuteTimer_.setInterval(MinuteTimerMs);
    connect(&tickTimer_, &QTimer::timeout, this, [this] { EvTimer(TickTimerId); });
    connect(&secondTimer_, &QTimer::timeout, this, [this] { EvTimer(SecondTimerId); });
    connect(&minuteTimer_, &QTimer::timeout, this, [this] { EvTimer(MinuteTimerId); });

    // Menu items and buttons follow the program's state, as an idle-time enabler would.
    enablerTimer_.setInterval(EnablerPeriodMs);
    connect(&enablerTimer_, &QTimer::timeout, this, &MyEditClient::updateCommandStates);
    enablerTimer_.start();

    connect(this, &QMdiArea::subWindowActivated, this, &MyEditClient::onSubWindowActivated);
    // The filter sits on the application and so sees the events of every widget; eventFilter
    // narrows them down to keys of the main window.
    qApp->installEventFilter(this);
}

MyEditClient::~MyEditClient()
{
    // Removed first, so that no key is handled while the parts below are being taken down.
    qApp->removeEventFilter(this);
    // The preview's closing steps talk to this client: run them while it is whole.
    delete previewWindow_;
    // The editor is a child widget and is deleted by the base destructor, later than channel_, so
    // the channel lets go of it here.
    channel_.EditorHwnd = nullptr;
    serialLine_.close();
}

void MyEditClient::createDevice()
{
    // The hooks are how the device code reaches the panes, the editor, the preview and the file
    // commands without knowing this class. They capture this client, so the device objects must
    // not outlive it.
    DeviceShellHooks hooks;
    hooks.showPane = [this](DevicePane pane, const std::string& text) {
        // Indexed by the numeric value of DevicePane, so the order of this array has to follow
        // that enumeration.
        static constexpr StatusPanes::Pane panes[] = {StatusPanes::Station, StatusPanes::Link, StatusPanes::Mode,
                                                      StatusPanes::Version};
        frame_.statusPanes().setText(panes[static_cast<int>(pane)], QString::fromStdString(text));
    };
    // A model taken over from the device changes the panel layout as well as the status bar; doing
    // one without the other would leave them showing different models.
    hooks.adoptModel = [this](int model) {
        SetPanelLayoutOffsets(app_.editorState().Layout, model);
        files_->ShowModelName();
    };
    hooks.sendEditor = [this](EditorCode code) { sendEditor(code); };
    hooks.closePreview = [this] { sendPreview(PreviewCode::pvClose); };
    hooks.checkProgram = [this] { return CheckProgram(); };
    hooks.newProgram = [this] { files_->CmFileNew(); };
    hooks.stopSimulationTimers = [this] { StopSimulationTimers(); };
    deviceUi_ = std::make_unique<QtDeviceUi>(
        QtDeviceContext{&frame_, app_.tables(), app_.runTables(), linkState_, app_.strings(), app_.messages(),
                        app_.settings(), serialLine_},
        std::move(hooks));
    // Made after deviceUi_, to which it takes a reference. Both work on the same linkState_ and
    // serialLine_.
    device_ = std::make_unique<DeviceOperations>(
        DeviceContext{app_.tables(), app_.runTables(), app_.panelState(), app_.editorState(), linkState_,
                      app_.strings(), app_.messages(), *deviceUi_, serialLine_});
}

QString MyEditClient::text(int id) const { return shellText(app_.strings(), id); }

void MyEditClient::createActions()
{
    // The menu is collected before the bars. A command found in both places then keeps the
    // shortcut of its menu entry, because the first mention of an id wins below.
    std::vector<std::pair<int, std::string_view>> ids;
    for (const MenuDropDown& menu : MainMenu1000()) collectMenuIds(menu.entries, ids);
    for (const BarButton& b : MainToolbarButtons)
        if (!b.isSeparator()) ids.emplace_back(b.command, std::string_view());
    for (const BarButton& b : ElementPaletteButtons)
        if (!b.isSeparator()) ids.emplace_back(b.command, std::string_view());
    for (int id = cmd::RecentFileFirst; id <= cmd::RecentFileLast; ++id) ids.emplace_back(id, std::string_view());

    // Pictures are looked up by command id, so a menu command gets the picture of its bar button.
    // If both bars name a command, the palette's picture replaces the toolbar's.
    std::map<int, int> pictureOf;
    for (const BarButton& b : MainToolbarButtons) pictureOf[b.command] = b.bitmap;
    for (const BarButton& b : ElementPaletteButtons) pictureOf[b.command] = b.bitmap;

    for (const auto& [id, shortcut] : ids) {
        // One action per id: Save in the menu and Save on the toolbar are the same object, and
        // enabling it once serves both.
        if (actions_.count(id)) continue;
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("Command%1").arg(id));
        // Recent items have no fixed text in the string table; theirs is built from the recent
        // lists and handed to the frame by SetRecentMenuItems.
        if (!cmd::isRecentFile(id)) {
            a->setText(withShortcut(text(menuTextId(id)), shortcut));
            a->setToolTip(text(hintTextId(id)));
        }
        a->setIconVisibleInMenu(false);
        const auto picture = pictureOf.find(id);
        if (picture != pictureOf.end()) a->setIcon(pictureIcon(picture->second));
        a->setEnabled(false);   // the enablers switch them on
        // The id is captured by value, as the loop variable is gone when the action is triggered.
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
        actions_[id] = a;
    }
    for (int id : MenuCheckItems)
        if (QAction* a = action(id)) a->setCheckable(true);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    separator->setObjectName(QStringLiteral("Command%1").arg(cmd::RecentSeparator));
    // Kept in the same map so that the frame can find it by id, although it is no command.
    // updateCommandStates has to skip it for that reason.
    actions_[cmd::RecentSeparator] = separator;
}

// ---- set-up -----------------------------------------------------------------------------

void MyEditClient::SetupWindow()
{
    // The relay's refusal texts (3001..3008, 3023, 3024, 3027) are shown by number when
    // a refusal arrives, so they follow the loaded texts.
    linkOnText_ = text(1045);
    linkOffText_ = text(1044);

    // The recent lists as they stand, so that the hand-off program moves to their front.
    ReadRecentListsAtStart(installDir_, recent_);
    ProgramTables& t = app_.tables();
    if (const auto handOff = ReadHandOffFile(installDir_)) {
        t.Mode.OpenAtStart = true;
        files_->OpenHandOffProgram(*handOff);
    }
    // The File menu's recent items from a fresh reading of the list files.
    ReadRecentLists(installDir_, recent_);
    const std::vector<RecentMenuItem> items = BuildRecentMenuItems(recent_, true);
    SetRecentMenuItems(items);
    updateCommandStates();
}

// ---- commands ---------------------------------------------------------------------------

QAction* MyEditClient::action(int id) const
{
    // Null for an id without an action, which callers have to test.
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

bool MyEditClient::hasHandler(int id) const
{
    if (cmd::isRecentFile(id)) return true;
    // Commands that act through a part of the editor window wait for that part.
    const EditorFeatures none;
    // Before the editor exists a default set of features stands in for its parts, so the answers
    // below need no separate null test.
    const EditorFeatures& parts = editor_ ? editor_->features() : none;
    if (cmd::isTool(id)) return parts.mouseTools;
    switch (id) {
    case cmd::PanelView: return parts.panelView;
    case cmd::Find:
    case cmd::Replace: return parts.findReplace;
    case cmd::ViewSimIn:
    case cmd::ViewSimAnaIn:
    case cmd::ViewSimHighIn:
    case cmd::ViewSimExtAnaIn: return parts.simulationDialogs;
    default: break;
    }
    // Reached by the ids that the first switch does not answer. A new command has to be added here
    // as well as in runCommand: an id missing from this list stays disabled, and runCommand
    // refuses it.
    switch (id) {
    case cmd::FileNew:
    case cmd::FileOpen:
    case cmd::FileSave:
    case cmd::FileSaveAs:
    case cmd::Exit:
    case cmd::ModelType:
    case cmd::LadderView:
    case cmd::ClearComments:
    case cmd::SymbolList:
    case cmd::SimulationStart:
    case cmd::Run:
    case cmd::Stop:
    case cmd::EndMonitor:
    case cmd::ViewIoStatus:
    case cmd::ViewInfoBalloon:
    case cmd::ViewHeader:
    case cmd::ViewPalette:
    case cmd::TextScreens:
    case cmd::Help:
    case cmd::About:
    case cmd::Monitor:
    case cmd::ReadProgram:
    case cmd::WriteProgram:
    case cmd::DevicePassword:
    case cmd::Link:
    case cmd::DeviceId:
    case cmd::DeviceClock:
    case cmd::DeviceLanguage:
    case cmd::PrintTitle:
    case cmd::PageLayout:
    case cmd::Print:
        return true;
    default:
        return false;   // its subsystem is not part of this build yet
    }
}

bool MyEditClient::isCommandEnabled(int id) const
{
    // Two separate questions: whether something here can carry out the command, and whether the
    // program's present state allows it.
    return hasHandler(id) && IsCommandEnabled(id, app_.tables());
}

void MyEditClient::updateCommandStates()
{
    const ProgramTables& t = app_.tables();
    MenuCheckInputs checks;
    checks.paletteVisible = frame_.paletteVisible();
    checks.deviceRunning = t.Mode.DeviceRunning;
    for (const auto& [id, a] : actions_) {
        if (a->isSeparator()) continue;
        a->setEnabled(isCommandEnabled(id));
        // Qt flips the mark of a checkable action when it is triggered. Setting it from the
        // program's state overrides that flip when a command was refused or changed nothing.
        if (a->isCheckable()) a->setChecked(IsMenuItemChecked(id, t, checks));
    }
}

void MyEditClient::runCommand(int id)
{
    // Tested again because EvKeyDown calls this directly, without passing through an action that
    // could be disabled.
    if (!isCommandEnabled(id)) return;
    // Every relay and simulation command drops the panel view's keyboard focus.
    if (id >= cmd::Monitor && id <= cmd::DeviceId) ResetPanelFocus();
    if (cmd::isRecentFile(id)) {
        // Turns the id into a list position: 890 is entry 0 and 893 is entry 3.
        files_->CmRecentFile(id - cmd::RecentFileFirst);
    } else if (cmd::isTool(id)) {
        CmTool(id);
    } else if (cmd::isViewToggle(id)) {
        CmViewToggle(id);
    } else {
        switch (id) {
        case cmd::FileNew: files_->CmFileNew(); break;
        case cmd::FileOpen: files_->CmFileOpen(); break;
        case cmd::FileSave: files_->CmFileSave(); break;
        case cmd::FileSaveAs: files_->CmFileSaveAs(); break;
        case cmd::Exit: CmExit(); break;
        case cmd::ModelType: files_->CmModelType(); break;
        case cmd::PanelView: CmPanelView(); break;
        case cmd::LadderView: CmLadderView(); break;
        case cmd::ClearComments: files_->CmClearComments(); break;
        case cmd::SymbolList: CmSymbolList(); break;
        case cmd::SimulationStart: CmSimulationStart(); break;
        case cmd::Run: CmRun(); break;
        case cmd::Stop: CmStop(); break;
        case cmd::TextScreens: CmTextScreens(); break;
        case cmd::EndMonitor: CmEndMonitor(); break;
        case cmd::Monitor: device_->CmMonitor(); break;
        case cmd::ReadProgram: device_->CmReadProgram(); break;
        case cmd::WriteProgram: device_->CmWriteProgram(); break;
        case cmd::DevicePassword: device_->CmDevicePassword(); break;
        case cmd::Link: device_->CmLink(); break;
        case cmd::DeviceId: device_->CmDeviceId(); break;
        case cmd::DeviceClock: device_->CmDeviceClock(); break;
        case cmd::DeviceLanguage: device_->CmDeviceLanguage(); break;
        case cmd::Help: CmHelp(); break;
        case cmd::About: CmAbout(); break;
        case cmd::PrintTitle: CmPrintTitle(); break;
        case cmd::PageLayout: CmPageLayout(); break;
        case cmd::Print: CmPrint(); break;
        default: break;
        }
    }
    // A command may have changed the Mode flags, so menus and buttons follow at once instead of
    // waiting for the next enabler tick.
    updateCommandStates();
}

void MyEditClient::closeFind()
{
    // Find and Replace share one closing code. Handlers call this before they open a dialog or
    // change the view; with neither open it sends nothing.
    const ModeFlags& m = app_.tables().Mode;
    if (m.FindOpen || m.ReplaceOpen) sendEditor(EditorCode::ecCloseFind);
}

// ---- the client's own handlers ----------------------------------------------------------

void MyEditClient::CmExit()
{
    closeFind();
    frame_.close();   // asks CanClose
}

void MyEditClient::CmPanelView()
{
    ProgramTables& t = app_.tables();
    ModeFlags& m = t.Mode;
    if (m.PreviewOpen) sendPreview(PreviewCode::pvClose);
    // The program is checked just when leaving the ladder view. If the check fails, the view and
    // the palette stay as they are.
    if (m.LadderView && !CheckProgram()) return;
    if (frame_.paletteVisible()) frame_.setPaletteVisible(false);
    // Already in the panel view: hiding the palette was all there was to do.
    if (!m.LadderView) return;
    // The palette has just gone, so the editor is placed anew to use the room before its view
    // changes.
    placeEditor();
    closeFind();
    const bool monitoring = m.RunState && m.MonitorMode;
    const bool simulating = m.RunState && m.SimulationMode;
    // In the panel view the input dialog belongs to monitoring. In a simulation or with nothing
    // running it is closed if it was open.
    if (monitoring) {
        if (!m.SimInShown) sendEditor(EditorCode::ecSimInOpen);
    } else if (m.SimInShown) {
        sendEditor(EditorCode::ecSimInClose);
    }
    // On analog models the analog input dialog is closed in every case, while the high-speed one
    // stays open or is opened during a simulation and is closed otherwise.
    if (isAnalogModel(t.ModelCode())) {
        if (m.SimAnaInShown) sendEditor(EditorCode::ecSimAnaInClose);
        if (simulating) {
            if (!m.SimHighInShown) sendEditor(EditorCode::ecSimHighInOpen);
        } else if (m.SimHighInShown) {
            sendEditor(EditorCode::ecSimHighInClose);
        }
    }
    if (simulating) {
        if (!m.SimExtAnaInShown) sendEditor(EditorCode::ecSimExtAnaInOpen);
    } else if (m.SimExtAnaInShown) {
        sendEditor(EditorCode::ecSimExtAnaInClose);
    }
    sendEditor(EditorCode::ecPanelView);
    // Changed last, so the codes above are sent while the flag still names the ladder view.
    m.LadderView = false;
}

void MyEditClient::CmLadderView()
{
    ProgramTables& t = app_.tables();
    ModeFlags& m = t.Mode;
    if (m.PreviewOpen) sendPreview(PreviewCode::pvClose);
    // Done before the test for the ladder view, so choosing the command again brings back a
    // palette that was hidden.
    if (!frame_.paletteVisible()) frame_.setPaletteVisible(true);
    if (m.LadderView) return;
    placeEditor();
    // Opens the input dialogs that are not shown yet. Monitoring needs the first one alone; a
    // simulation adds the external analog dialog and, on analog models, two more, which makes up
    // to four. With nothing running none is opened.
    if (m.RunState) {
        if (!m.SimInShown) sendEditor(EditorCode::ecSimInOpen);
        if (!m.MonitorMode) {
            if (isAnalogModel(t.ModelCode())) {
                if (!m.SimAnaInShown) sendEditor(EditorCode::ecSimAnaInOpen);
                if (!m.SimHighInShown) sendEditor(EditorCode::ecSimHighInOpen);
            }
            if (!m.SimExtAnaInShown) sendEditor(EditorCode::ecSimExtAnaInOpen);
        }
    }
    sendEditor(EditorCode::ecLadderView);
    m.LadderView = true;
}

void MyEditClient::CmViewToggle(int id)
{
    const ProgramTables& t = app_.tables();
    ModeFlags& m = app_.tables().Mode;
    const bool analog = isAnalogModel(t.ModelCode());
    const bool findShown = m.FindOpen || m.ReplaceOpen;
    // Shows a simulation dialog that is hidden, hides one that is shown.
    const auto toggle = [this](bool shown, EditorCode open, EditorCode close) { sendEditor(shown ? close : open); };
    switch (id) {
    // The three display options are plain flags that the editor reads when it draws, so flipping
    // one takes effect with the repaint.
    case cmd::ViewIoStatus: m.ViewOption401 = !m.ViewOption401; sendEditor(EditorCode::ecRepaint); break;
    case cmd::ViewInfoBalloon: m.ViewOption402 = !m.ViewOption402; sendEditor(EditorCode::ecRepaint); break;
    case cmd::ViewHeader: m.ViewOption403 = !m.ViewOption403; sendEditor(EditorCode::ecRepaint); break;
    case cmd::Find:
        // Find and Replace exclude each other: while either is open, both commands do nothing.
        // They also need the ladder view.
        if (!findShown && m.LadderView) sendEditor(EditorCode::ecOpenFind);
        break;
    case cmd::Replace:
        if (!findShown && !m.RunState && !m.MonitorMode && m.LadderView) sendEditor(EditorCode::ecOpenReplace);
        break;
    case cmd::ViewPalette: CmPalette(); break;
    case cmd::ViewSimIn:
        // Follows the rule of the view changes: in the ladder view any run will do, in the panel
        // view it must be monitoring. A simulation in the panel view leaves this dialog alone.
        if ((m.LadderView && m.RunState) || (!m.LadderView && m.MonitorMode))
            toggle(m.SimInShown, EditorCode::ecSimInOpen, EditorCode::ecSimInClose);
        break;
    case cmd::ViewSimAnaIn:
        if (m.LadderView && m.RunState && analog)
            toggle(m.SimAnaInShown, EditorCode::ecSimAnaInOpen, EditorCode::ecSimAnaInClose);
        break;
    case cmd::ViewSimHighIn:
        if (m.RunState && analog) toggle(m.SimHighInShown, EditorCode::ecSimHighInOpen, EditorCode::ecSimHighInClose);
        break;
    case cmd::ViewSimExtAnaIn:
        if (m.RunState) toggle(m.SimExtAnaInShown, EditorCode::ecSimExtAnaInOpen, EditorCode::ecSimExtAnaInClose);
        break;
    default: break;
    }
}

void MyEditClient::CmTool(int id)
{
    // Tool ids and tool codes run in parallel: ToolFirst gives ecTool1, ToolFirst + 3 gives
    // ecTool1 + 3. Both ranges have to stay consecutive and in the same order.
    sendEditor(static_cast<EditorCode>(static_cast<int>(EditorCode::ecTool1) + (id - cmd::ToolFirst)));
}

void MyEditClient::CmPalette()
{
    frame_.setPaletteVisible(!frame_.paletteVisible());
    // The palette takes room from the client area, so the screen metrics and the editor's place
    // are worked out again before the view is refreshed.
    placeEditor();
    sendEditor(EditorCode::ecLadderView);
}

void MyEditClient::CmTextScreens()
{
    closeFind();
    ProgramTables& t = app_.tables();
    t.Mode.Busy = true;
    DisplayText editor(t, app_.strings(), app_.messages(),
                       t.Mode.LargeFonts ? DisplayText::TemplateLarge : DisplayText::TemplateNormal, &frame_);
    if (editor.exec() == DisplayText::ResultOk) {
        t.Mode.Modified = true;
        // The screens are rendered again before the editor and the preview are told, so that both
        // find the new texts.
        RenderTextScreens();
        if (app_.panelState().PanelEditActive) sendEditor(EditorCode::ecResetPanel);
        sendEditor(EditorCode::ecTextScreensChanged);
        sendPreview(PreviewCode::pvRebuildTexts);
    }
    // An open preview keeps Busy set.
    t.Mode.Busy = t.Mode.PreviewOpen;
}

void MyEditClient::CmHelp()
{
    closeFind();
    const QString file = platform::programResourceDir(QStringLiteral("selvan")) + QStringLiteral("/help/index.html");
    // With no help file on disk the command ends quietly.
    if (QFileInfo::exists(file)) app_.openUrl(QUrl::fromLocalFile(file));
    // The release of Ctrl may go to the window that has just opened and never reach eventFilter.
    // The flag would then stay set, so it is cleared by hand.
    app_.tables().Mode.CtrlDown = false;
}

void MyEditClient::CmAbout()
{
    closeFind();
    AboutDialog about(app_.strings(), [this](const QUrl& url) { return app_.openUrl(url); }, &frame_);
    about.exec();
}

void MyEditClient::CmEndMonitor()
{
    device_->CmEndMonitor();
}

void MyEditClient::PollMonitor()
{
    device_->PollMonitor();
}

void MyEditClient::CmSymbolList()
{
    ProgramTables& t = app_.tables();
    closeFind();
    t.Mode.Busy = true;
    SymbolList dialog(t, app_.messages(), app_.strings(), &frame_);
    if (dialog.exec() == QDialog::Accepted) {
        // Set on acceptance alone; a cancelled dialog leaves the program unmodified and needs no
        // repaint.
        t.Mode.Modified = true;
        if (t.Mode.PreviewOpen) PreviewRebuild();
        sendEditor(EditorCode::ecRepaint);
    }
    t.Mode.Busy = false;
}

// ---- printing and the print preview ---------------------------------------------------

void MyEditClient::sendPreview(PreviewCode code)
{
    // Codes are dropped unless the flag and the pointer agree that a preview is there. After
    // pvClose the pointer is null, so a second close does nothing.
    if (!app_.tables().Mode.PreviewOpen || !preview_) return;
    preview_->EvPreviewCode(static_cast<int>(code), PreviewCodeTag);
    if (code == PreviewCode::pvClose) {
        // The window is on its way out; a new preview may open before it is gone.
        preview_ = nullptr;
        previewWindow_ = nullptr;
    }
}

const LcdGlyphPictures& MyEditClient::glyphPictures()
{
    // Built at first use and kept as long as the client, because the print dialog and the preview
    // both work with the returned reference.
    if (!glyphPictures_) glyphPictures_ = std::make_unique<LcdGlyphPictures>();
    return *glyphPictures_;
}

int MyEditClient::runPrintDialog(QDialog& dialog)
{
    // A hook takes the place of the modal loop. It has to finish the dialog itself, since the
    // result is then read from the dialog.
    if (!printDialogHook_) return dialog.exec();
    printDialogHook_(dialog);
    return dialog.result();
}

void MyEditClient::CmPrintTitle()
{
    ProgramTables& t = app_.tables();
    closeFind();
    FilePrintTitleDialog dialog(t, app_.strings(), &frame_);
    if (runPrintDialog(dialog) == 1) {
        t.Mode.Modified = true;
        if (t.Mode.PreviewOpen) sendPreview(PreviewCode::pvRebuild);
    }
}

void MyEditClient::CmPrint()
{
    ProgramTables& t = app_.tables();
    t.Mode.Busy = true;
    closeFind();
    // Rendered before the dialog opens, so that printing from it uses the current texts.
    RenderTextScreens();
    const PrinterChooser chooser = printerChooser_ ? printerChooser_ : PrinterChooser(&ChoosePrinterWithDialog);
    FilePrintDialog dialog(t, app_.runTables().Clock, app_.strings(), glyphPictures(), chooser, &frame_);
    const int result = runPrintDialog(dialog);
    if (result == FilePrintDialog::ResultPreview) {
        // Keeps the line range chosen in the dialog. Called from the menu, CmPageLayout resets the
        // range to the whole program.
        CmPageLayout(true);
    } else if (result == FilePrintDialog::ResultPrint && t.Mode.PreviewOpen) {
        sendPreview(PreviewCode::pvRebuild);
    }
    // No window activation follows a dialog here, so Busy is cleared as the editor's
    // activation would clear it; an open preview keeps it set.
    if (!t.Mode.PreviewOpen) t.Mode.Busy = false;
    // Ctrl+P opens this dialog, and the release of Ctrl can go to the dialog instead of the main
    // window.
    t.Mode.CtrlDown = false;
}

void MyEditClient::CmPageLayout(bool keepRange)
{
    ProgramTables& t = app_.tables();
    // There is one preview at a time; the old one is told to close before the pointers are set to
    // the new one.
    if (t.Mode.PreviewOpen) sendPreview(PreviewCode::pvClose);
    t.Mode.Busy = true;
    constexpr int SmallScreenHeight = 600;
    // At a stored screen height of 600 or less the palette gives way to the preview; at 768 it
    // stays. RestorePalette brings it back.
    if (frame_.paletteVisible() && t.setting(Setting::ScreenHeight) <= SmallScreenHeight) {
        frame_.setPaletteVisible(false);
        placeEditor();
    }
    for (EditorCode code : PreviewOpeningCodes(t)) sendEditor(code);
    if (!keepRange) {
        t.setting(Setting::PrintFirstLine) = 1;
        t.setting(Setting::PrintLastLine) = DisplayRowCount;
    }
    const int height = t.Mode.LargeFonts ? MyEditChild3::WindowHeightLargeFonts : MyEditChild3::WindowHeight;
    // From here on activating the editor closes the preview. Until preview_ is set a few lines
    // below, sendPreview still ignores every code.
    t.Mode.PreviewOpen = true;
    auto* preview = new MyEditChild3(t, app_.runTables().Clock, app_.strings(), glyphPictures(),
                                     static_cast<PreviewServices&>(*this));
    QMdiSubWindow* window = addSubWindow(preview, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("PreviewWindow"));
    window->setWindowTitle(text(1034));
    window->setWindowIcon(frame_.windowIcon());
    window->setOption(QMdiSubWindow::RubberBandResize, false);
    preview_ = preview;
    previewWindow_ = window;
    connect(window, &QObject::destroyed, this, [this, window] {
        // A closed window may be destroyed after its successor has opened. Its address then no
        // longer matches, and the pointers to the new preview are left alone.
        if (previewWindow_ != window) return;
        preview_ = nullptr;
        previewWindow_ = nullptr;
    });
    // Called when preview_ and previewWindow_ are set, so that requests the preview makes of this
    // client find them in place.
    preview->SetupWindow();
    window->setGeometry(2, 2, MyEditChild3::WindowWidth, height);
    window->setFixedSize(MyEditChild3::WindowWidth, height);
    window->show();
    setActiveSubWindow(window);
    preview->setFocus();
    RenderTextScreens();
}

void MyEditClient::RestorePalette()
{
    // Does nothing when the palette was never hidden, which spares the editor a needless new
    // placement.
    if (!frame_.paletteVisible()) {
        frame_.setPaletteVisible(true);
        placeEditor();
    }
}

void MyEditClient::onSubWindowActivated(QMdiSubWindow* window)
{
    // Qt reports a null window when no sub-window is active any more; the preview stays open then.
    if (!window) return;
    // Going back to the editor ends the preview, so the two are not worked with side by side.
    if (window == editorWindow_ && app_.tables().Mode.PreviewOpen) {
        sendPreview(PreviewCode::pvClose);
    } else if (window == previewWindow_ && preview_) {
        preview_->EvMDIActivate();
    }
}

// ---- keys -------------------------------------------------------------------------------

void MyEditClient::EvKeyDown(int key)
{
    ProgramTables& t = app_.tables();
    // The plan is made once from the state at the key press. One key may ask for several things,
    // carried out in this order: command, editor, preview, help.
    const KeyDownPlan plan = PlanKeyDown(t, key);
    if (plan.command != 0) runCommand(plan.command);
    // The code carries no key value with it.
    if (plan.forwardToEditor) sendEditor(EditorCode::ecKeyDown);
    if (plan.previewCode != 0) sendPreview(static_cast<PreviewCode>(plan.previewCode));
    if (plan.help) {
        CmHelp();
        t.Mode.CtrlDown = false;
    }
    updateCommandStates();
}

void MyEditClient::EvKeyUp(int key)
{
    NoteKeyUp(app_.tables(), key);
    sendEditor(EditorCode::ecKeyUp);
}

bool MyEditClient::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false passes an event on untouched; true ends its delivery.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    // Qt offers a key press to the native window object before the widget. The cast gives null for
    // the former, so a key is handled once.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys of the main window only; dialogs and menus keep theirs.
    if (!widget || widget->window() != &frame_ || QApplication::activeModalWidget()) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // Alt and Alt combinations belong to the menu bar.
    if (keyEvent->key() == Qt::Key_Alt || keyEvent->modifiers().testFlag(Qt::AltModifier)) return false;
    const int key = virtualKeyOf(*keyEvent);
    // Keys without a virtual key code go on to the widgets in the usual way.
    if (key == 0) return false;
    if (event->type() == QEvent::KeyPress) {
        EvKeyDown(key);
    } else if (!keyEvent->isAutoRepeat()) {
        EvKeyUp(key);   // a held key repeats its key-down only
    }
    // A translated key is used up here, and no widget of the main window sees it.
    return true;
}

// ---- timers -----------------------------------------------------------------------------

QTimer& MyEditClient::timer(int id)
{
    switch (id) {
    case SecondTimerId: return secondTimer_;
    case MinuteTimerId: return minuteTimer_;
    default: return tickTimer_;
    }
}

void MyEditClient::StartTickTimer()
{
    // Starting a running timer again would begin its interval afresh, and frequent calls could
    // keep putting the tick off.
    if (!tickTimer_.isActive()) tickTimer_.start();
}

void MyEditClient::EvTimer(int id)
{
    timers_.EvTimer(id);
}

// ---- editor -----------------------------------------------------------------------------

void MyEditClient::sendEditor(EditorCode code)
{
    channel_.Send(code);
}

void MyEditClient::CreateEditor()
{
    ProgramTables& t = app_.tables();
    // The editor receives references to the application's state, not copies, and posts its
    // requests back through this client.
    auto* child = new MyEditChild(EditorContext{t, app_.editorState(), app_.runTables(), app_.panelState(),
                                                static_cast<ClientRequestPoster&>(*this), app_.messages(),
                                                app_.strings(), &linkState_,
                                                [this](int stringId) { ShowRunModeText(stringId); }});
    child->setViewTexts(LoadEditorViewTexts(app_.strings()));
    // No caption, no sizing frame, no maximize box: the editor fills the client area.
    editorWindow_ = addSubWindow(child, Qt::SubWindow | Qt::FramelessWindowHint);
    editorWindow_->setObjectName(QStringLiteral("EditorWindow"));
    editorWindow_->setWindowTitle(QStringLiteral("Editor"));
    editorWindow_->setOption(QMdiSubWindow::RubberBandResize, false);
    editor_ = child;
    // Clears the pointers however the window comes to its end; from then on hasHandler and
    // placeEditor treat the editor as absent.
    connect(editorWindow_, &QObject::destroyed, this, [this] {
        channel_.EditorHwnd = nullptr;
        editor_ = nullptr;
        editorWindow_ = nullptr;
    });
    placeEditor();
    // Reads the metrics that placeEditor has just stored, so the two lines cannot change places.
    t.setting(Setting::RowsPerPage) = RowsPerPageFor(StoredScreenMetrics(t));
    editorWindow_->show();
    // The channel gets its target after the window is shown and before the first code that the
    // editor must not miss, ecNewProgram.
    channel_.EditorHwnd = editor_;
    // The editor's own set-up: the model layout and the new program's defaults.
    sendEditor(EditorCode::ecNewProgram);
    // The view that LadderView names; here it only shows or hides the element palette.
    frame_.setPaletteVisible(t.Mode.LadderView);
    // Placed a second time because the palette may have appeared or gone since the first.
    placeEditor();
}

void MyEditClient::ResetEditor()
{
    // Uses the existing editor window again for a new program, where CreateEditor makes one.
    placeEditor();
    sendEditor(EditorCode::ecNewProgram);
}

void MyEditClient::placeEditor()
{
    ProgramTables& t = app_.tables();
    const bool palette = frame_.paletteVisible();
    const QSize area = viewport()->size();
    const ScreenMetrics screen = ScreenMetricsForClient(area.width(), area.height(), t.Mode.LargeFonts, palette);
    // Stored even without an editor, so that the metrics are current when one is created.
    StoreScreenMetrics(t, screen);
    if (!editorWindow_) return;
    // A page that the window no longer holds (or has room to grow) keeps its top row.
    if (t.Mode.LadderView && palette) FitRowsPerPage(t, app_.editorState(), RowsPerPageFor(screen));
    // The position depends on whether the palette is shown, which is why each change of the
    // palette is followed by this method.
    const EditorRect r = EditorPlacement(screen, palette);
    editorWindow_->setGeometry(r.x, r.y, r.width, r.height);
}

void MyEditClient::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    // The editor window has no frame of its own to drag, so it has to be fitted to each new size
    // of the client area.
    placeEditor();
    sendEditor(EditorCode::ecRefresh);
}

void MyEditClient::focusInEvent(QFocusEvent* event)
{
    QMdiArea::focusInEvent(event);
    sendEditor(EditorCode::ecRefresh);
}

// ---- file command host ------------------------------------------------------------------

bool MyEditClient::CheckProgram()
{
    // The free function returns 0 for a program that passes. It needs the selvan:: prefix because
    // this method hides it by name.
    return selvan::CheckProgram(app_.tables(), app_.messages()) == 0;
}

void MyEditClient::RenderTextScreens() { selvan::RenderTextScreens(app_.tables()); }

void MyEditClient::ResetRunStates()
{
    linkState_.ClearInsteadChosen = false;     // the password dialog's clear-instead choice
    app_.panelState().PanelOverlayTicks = 0;   // the emulated panel's notice counter
}

void MyEditClient::ShowFileName(const std::string& name)
{
    frame_.statusPanes().setText(StatusPanes::FileName, QString::fromStdString(name));
}

void MyEditClient::ShowModeText(const std::string& mode)
{
    frame_.statusPanes().setText(StatusPanes::Mode, QString::fromStdString(mode));
}

void MyEditClient::ShowModelText(const std::string& model)
{
    frame_.statusPanes().setText(StatusPanes::Model, QString::fromStdString(model));
}

void MyEditClient::SetRecentMenuItems(std::span<const RecentMenuItem> items)
{
    QStringList texts;
    // The order is kept, since the position of a text decides which recent-file command it belongs
    // to.
    for (const RecentMenuItem& item : items) texts << QString::fromStdString(item.text);
    frame_.setRecentItems(texts);
}

// ---- requests of the editor -------------------------------------------------------------

void MyEditClient::Post(ClientRequest request)
{
    // Queued, so that the editor's handler returns before the request is carried out; a request
    // may open a dialog or change the editor itself. Qt drops the call if this client is deleted
    // first.
    QMetaObject::invokeMethod(this, [this, request] { EvEditorRequest(request); }, Qt::QueuedConnection);
}

void MyEditClient::ResetPanelFocus()
{
    // Zero stands for no panel key having the focus. Without an editor there is nothing to reset.
    if (editor_) editor_->panelInput().FocusPanelKey = 0;
}

void MyEditClient::EvEditorRequest(ClientRequest request)
{
    // A request that arrives while a device operation shows a box waits for nothing: it
    // is left out, so that one exchange at a time is on the line.
    if (device_->Exchanging()) return;
    // Run and stop go to the relay while linked and to the simulation otherwise.
    switch (request) {
    // The request pairs for run and for stop end in the same handlers as the menu commands, but do
    // not pass the enabled test of runCommand.
    case ClientRequest::crRun:
    case ClientRequest::crRun2: ResetPanelFocus(); CmRun(); break;
    case ClientRequest::crStop:
    case ClientRequest::crStop2: ResetPanelFocus(); CmStop(); break;
    default: device_->EvEditorRequest(request); break;
    }
    updateCommandStates();
}

// ---- closing ----------------------------------------------------------------------------

bool MyEditClient::CanClose()
{
    // The order of the closing steps is decided there; this client supplies them through the four
    // methods that follow.
    return CanCloseApplication(app_.tables(), app_.messages(), *this);
}

// Turned round on purpose: true means that the check found something and the program is refused.
bool MyEditClient::checkProgramRefuses() { return !CheckProgram(); }

void MyEditClient::saveProgram() { files_->CmFileSave(); }

void MyEditClient::closeEditor()
{
    // A window made by addSubWindow deletes itself when closed, and the handler set in
    // CreateEditor then clears the pointers.
    if (editorWindow_) editorWindow_->close();
}

void MyEditClient::stopTimers()
{
    // The enabler timer is not among these and goes on refreshing the command states.
    tickTimer_.stop();
    secondTimer_.stop();
    minuteTimer_.stop();
    // The flag mirrors a timer in the file commands' state, so it has to be cleared along with the
    // timers.
    files_->Timer9104Running = false;
}

} // namespace selvan
