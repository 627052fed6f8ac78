#include "ladder/app/ClientArea.h"

#include "relaylink/qt/QtLineRunner.h"

#include "ladder/app/ClientKeys.h"
#include "ladder/app/CommandEnablers.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/MainMenu.h"
#include "ladder/app/MainWindow.h"
#include "ladder/app/QtVirtualKeys.h"
#include "ladder/app/SelvanApplication.h"
#include "ladder/app/ShellPictures.h"
#include "ladder/app/StartupFiles.h"
#include "ladder/app/Toolbars.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/QtDeviceUi.h"
#include "ladder/params/DisplayText.h"
#include "ladder/program/ShellText.h"
#include "platform/ResourcePaths.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMdiSubWindow>

#include <filesystem>
#include <optional>
#include <system_error>

namespace selvan {

namespace {

// Every command id that has an action (the menu's, the toolbar's and the palette's), with
// the shortcut that its menu item shows.
void collectMenuIds(const std::vector<MenuEntry>& entries, std::vector<std::pair<int, std::string_view>>& ids)
{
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
    return label + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
}

} // namespace

ClientArea::ClientArea(SelvanApplication& app, MainWindow& frame)
    : QMdiArea(&frame), app_(app), frame_(frame),
      installDir_(InstallDirFromSettings(app.settings(), platform::userDataDir().toStdString())),
      qtDialogs_(app.tables(), app.panelState(), app.strings(), app.messages(), &frame,
                 [&app](int model) { SetPanelLayoutOffsets(app.editorState().Layout, model); }),
      timers_(app.tables(), channel_, *this),
      simulation_(SimulationState{app.tables(), app.runTables(), app.panelState()},
                  static_cast<SimulationHost&>(*this))
{
    setObjectName(QStringLiteral("ClientArea"));
    setFocusPolicy(Qt::StrongFocus);
    setBackground(QColor(0x8f, 0x9b, 0xa8));
    files_ = std::make_unique<FileCommands>(app_.tables(), recent_, app_.strings(), app_.messages(),
                                            static_cast<FileCommandHost&>(*this),
                                            static_cast<FileCommandDialogs&>(*this), installDir_);
    createActions();
    createDevice();

    tickTimer_.setInterval(TickTimerMs);
    secondTimer_.setInterval(SecondTimerMs);
    minuteTimer_.setInterval(MinuteTimerMs);
    connect(&tickTimer_, &QTimer::timeout, this, [this] { EvTimer(TickTimerId); });
    connect(&secondTimer_, &QTimer::timeout, this, [this] { EvTimer(SecondTimerId); });
    connect(&minuteTimer_, &QTimer::timeout, this, [this] { EvTimer(MinuteTimerId); });

    // Menu items and buttons follow the program's state. Every change of that state is
    // made while an event is handled (a command, a key, a click in the editor or a
    // dialog, a timer tick, a request of the editor), so the states are brought up to
    // date once the event loop has handled what arrived, just before it waits again:
    // nothing runs while the program is idle. The menus update as they open, and
    // every command updates them when it ends.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        idleUpdate_ = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &ClientArea::updateCommandStates);

    connect(this, &QMdiArea::subWindowActivated, this, &ClientArea::onSubWindowActivated);
    qApp->installEventFilter(this);
}

ClientArea::~ClientArea()
{
    disconnect(idleUpdate_);   // nothing updates the actions of a client on its way out
    qApp->removeEventFilter(this);
    // The main window has closed the child windows already (closeChildWindows); one left
    // here would talk to a main window that is half gone.
    channel_.EditorHwnd = nullptr;
    serialLine_.close();
}

void ClientArea::createDevice()
{
    DeviceShellHooks hooks;
    hooks.showPane = [this](DevicePane pane, const std::string& text) {
        static constexpr StatusPanes::Pane panes[] = {StatusPanes::Station, StatusPanes::Link, StatusPanes::Mode,
                                                      StatusPanes::Version};
        frame_.statusPanes().setText(panes[static_cast<int>(pane)], QString::fromStdString(text));
    };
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
    device_ = std::make_unique<DeviceOperations>(
        DeviceContext{app_.tables(), app_.runTables(), app_.panelState(), app_.editorState(), linkState_,
                      app_.strings(), app_.messages(), *deviceUi_, serialLine_});
    // The monitor poll's exchanges run from the event loop, so that it never holds the window.
    device_->comm().SetRunner(std::make_shared<relaylink::QtLineRunner>(serialLine_));
}

QString ClientArea::text(int id) const { return shellText(app_.strings(), id); }

void ClientArea::createActions()
{
    std::vector<std::pair<int, std::string_view>> ids;
    for (const MenuDropDown& menu : MainMenu1000()) collectMenuIds(menu.entries, ids);
    for (const BarButton& b : MainToolbarButtons)
        if (!b.isSeparator()) ids.emplace_back(b.command, std::string_view());
    for (const BarButton& b : ElementPaletteButtons)
        if (!b.isSeparator()) ids.emplace_back(b.command, std::string_view());
    for (int id = cmd::RecentFileFirst; id <= cmd::RecentFileLast; ++id) ids.emplace_back(id, std::string_view());

    std::map<int, int> pictureOf;
    for (const BarButton& b : MainToolbarButtons) pictureOf[b.command] = b.bitmap;
    for (const BarButton& b : ElementPaletteButtons) pictureOf[b.command] = b.bitmap;

    for (const auto& [id, shortcut] : ids) {
        if (actions_.count(id)) continue;
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("Command%1").arg(id));
        if (!cmd::isRecentFile(id)) {
            a->setText(withShortcut(text(menuTextId(id)), shortcut));
            a->setToolTip(text(hintTextId(id)));
        }
        a->setIconVisibleInMenu(false);
        const auto picture = pictureOf.find(id);
        if (picture != pictureOf.end()) a->setIcon(pictureIcon(picture->second));
        a->setEnabled(false);   // the enablers switch them on
        // Captured by an init-capture: clang before 16 refuses to capture a structured
        // binding, and the fuzz tree builds this file with clang.
        connect(a, &QAction::triggered, this, [this, a, command = id] {
            // Qt turns a check mark over as its item is chosen, while the command may leave
            // the state as it was (chosen in the state its mark shows, or refused): the
            // states are set anew after it, even where nothing they follow has changed.
            if (a->isCheckable()) shownStates_.reset();
            runCommand(command);
        });
        actions_[id] = a;
    }
    for (int id : MenuCheckItems)
        if (QAction* a = action(id)) a->setCheckable(true);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    separator->setObjectName(QStringLiteral("Command%1").arg(cmd::RecentSeparator));
    actions_[cmd::RecentSeparator] = separator;
}

// ---- set-up -----------------------------------------------------------------------------

void ClientArea::SetupWindow()
{
    // The relay's refusal texts (3001..3008, 3023, 3024, 3027) are shown by number when
    // a refusal arrives, so they follow the loaded texts.
    linkOnText_ = text(1045);
    linkOffText_ = text(1044);

    // The recent lists as they stand, so that the hand-off program moves to their front.
    ReadRecentListsAtStart(installDir_, recent_);
    ProgramTables& t = app_.tables();
    std::optional<ProgramPath> atStart = ReadHandOffFile(installDir_);
    if (!app_.startProgram().empty()) {
        std::error_code error;
        const std::filesystem::path named = std::filesystem::absolute(app_.startProgram(), error);
        atStart = SplitProgramPath(error ? app_.startProgram() : named.lexically_normal().string());
    }
    if (atStart) {
        t.Mode.OpenAtStart = true;
        files_->OpenHandOffProgram(*atStart);
    }
    // The File menu's recent items from a fresh reading of the list files.
    ReadRecentLists(installDir_, recent_);
    const std::vector<RecentMenuItem> items = BuildRecentMenuItems(recent_, true);
    SetRecentMenuItems(items);
    updateCommandStates();
}

// ---- keys -------------------------------------------------------------------------------

void ClientArea::EvKeyDown(int key)
{
    ProgramTables& t = app_.tables();
    const KeyDownPlan plan = PlanKeyDown(t, key);
    if (plan.command != 0) runCommand(plan.command);
    if (plan.forwardToEditor) sendEditor(EditorCode::ecKeyDown);
    if (plan.previewCode != 0) sendPreview(static_cast<PreviewCode>(plan.previewCode));
    if (plan.help) {
        CmHelp();
        t.Mode.CtrlDown = false;
    }
    updateCommandStates();
}

void ClientArea::EvKeyUp(int key)
{
    if (NoteKeyUp(app_.tables(), key)) sendEditor(EditorCode::ecKeyUp);
}

bool ClientArea::isToolWindow(const QWidget* window) const
{
    // A dialog or tool window that is not modal and belongs to the main window; menus and
    // pop-ups are not.
    if (window == &frame_ || window->isModal()) return false;
    if (window->windowType() != Qt::Dialog && window->windowType() != Qt::Tool) return false;
    for (const QWidget* w = window->parentWidget(); w; w = w->parentWidget())
        if (w == &frame_) return true;
    return false;
}

bool ClientArea::toolWindowKey(const QKeyEvent& keyEvent)
{
    // Alt combinations are the tool window's own (its buttons' mnemonics).
    if (keyEvent.modifiers().testFlag(Qt::AltModifier)) return false;
    const int key = virtualKeyOf(keyEvent);
    if (key == 0) return false;
    ProgramTables& t = app_.tables();
    if (keyEvent.type() == QEvent::KeyRelease) {
        if (!keyEvent.isAutoRepeat()) NoteToolWindowKeyUp(t);
        return false;
    }
    const ToolWindowKeyPlan plan = PlanToolWindowKeyDown(t, key, keyEvent.modifiers().testFlag(Qt::ControlModifier));
    if (plan.command != 0) runCommand(plan.command);
    if (plan.help) {
        CmHelp();
        t.Mode.CtrlDown = false;
    }
    if (plan.taken) updateCommandStates();
    return plan.taken;
}

bool ClientArea::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys of the main window, and the shortcuts from the program's tool windows; modal
    // dialogs and menus keep theirs.
    if (!widget || QApplication::activeModalWidget()) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (widget->window() != &frame_) return isToolWindow(widget->window()) && toolWindowKey(*keyEvent);
    // Alt and Alt combinations belong to the menu bar.
    if (keyEvent->key() == Qt::Key_Alt || keyEvent->modifiers().testFlag(Qt::AltModifier)) return false;
    const int key = virtualKeyOf(*keyEvent);
    if (key == 0) return false;
    if (event->type() == QEvent::KeyPress) {
        EvKeyDown(key);
    } else if (!keyEvent->isAutoRepeat()) {
        EvKeyUp(key);   // a held key repeats its key-down only
    }
    return true;
}

// ---- timers -----------------------------------------------------------------------------

QTimer& ClientArea::timer(int id)
{
    switch (id) {
    case SecondTimerId: return secondTimer_;
    case MinuteTimerId: return minuteTimer_;
    default: return tickTimer_;
    }
}

void ClientArea::StartTickTimer()
{
    if (!tickTimer_.isActive()) tickTimer_.start();
}

void ClientArea::EvTimer(int id)
{
    // The ticks go to the child window activated last. While that is the preview (it
    // stays the active child until it closes: activating the editor closes it), they and
    // what the tick would send on reach no editor: the emulated clock, the simulation and
    // its seconds and minutes pause. The preview's Busy keeps the monitor poll idle.
    ticksPaused_ = app_.tables().Mode.PreviewOpen && preview_;
    aimEditorChannel();
    timers_.EvTimer(id);
    ticksPaused_ = false;
}

} // namespace selvan
