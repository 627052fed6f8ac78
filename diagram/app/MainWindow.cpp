#include "diagram/app/MainWindow.h"

#include "diagram/view/DiagramWindow.h"
#include "diagram/view/Junctions.h"
#include "diagram/app/SimulationController.h"
#include "diagram/view/FindBlockDialog.h"
#include "diagram/app/DorvikApplication.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/app/PanelController.h"
#include "diagram/model/Commands.h"
#include "diagram/model/DorvikPictures.h"
#include "diagram/app/Startup.h"
#include "diagram/app/CommandRules.h"
#include "diagram/editor/DiagramEditor.h"
#include "diagram/model/StringIds.h"
#include "diagram/print/DiagramPrinter.h"
#include "diagram/app/ScreenBinding.h"

#include <QFile>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <set>

namespace dorvik {

namespace {

// Commands that this version carries out; every other command is shown disabled until
// the part of the program that carries it out exists.
const std::set<int> Implemented = {
    cmd::NewDiagram, cmd::FileOpen,  cmd::FileClose, cmd::CloseAll,  cmd::FileSave,   cmd::FileSaveAs,
    cmd::Exit,       cmd::About,     cmd::Help,      cmd::ZoomIn,    cmd::ZoomOut,    cmd::ZoomReset,
    cmd::ChangeModel, cmd::ShowToolbars, cmd::ShowStatusBar, cmd::PaletteA, cmd::PaletteB, cmd::PaletteC,
    cmd::LanguageEnglish, cmd::LanguageSimplified, cmd::LanguageTraditional, cmd::WindowCascade, cmd::WindowTile,
    cmd::PageCount, cmd::ProgramInfo, cmd::Undo, cmd::Redo, cmd::ScreenEditor, cmd::ToolSelect, cmd::ToolText,
    cmd::ToolConnect, cmd::ToolSplit, cmd::Delete, cmd::SelectAll, cmd::Find, cmd::DeleteAllTexts,
    cmd::BlockList, cmd::NameTable, cmd::PrintSetup, cmd::Print, cmd::PrintPreview,
    cmd::Simulation, cmd::DeviceStop, cmd::SimIoPanel, cmd::AnalogSliders, cmd::SimAnalogPanel,
    cmd::SimHsFreqPanel, cmd::SimLinkPanel,
    cmd::Cut,        cmd::Copy,      cmd::Paste,     cmd::PasteHere, cmd::AlignTop, cmd::AlignBottom,
    cmd::AlignLeft,  cmd::AlignRight, cmd::AutoArrange,
};

constexpr std::array<int, 5> SimulationPanelCommands = {cmd::SimIoPanel, cmd::AnalogSliders, cmd::SimAnalogPanel,
                                                         cmd::SimHsFreqPanel, cmd::SimLinkPanel};

bool IsSimulationPanelCommand(int command) { return std::ranges::find(SimulationPanelCommands, command) != SimulationPanelCommands.end(); }

// The edit commands the diagram view carries out and enables.
constexpr std::array<int, 10> ViewEditCommands = {cmd::Cut,      cmd::Copy,        cmd::Paste,     cmd::PasteHere,
                                                  cmd::Delete,   cmd::SelectAll,   cmd::AlignTop,  cmd::AlignBottom,
                                                  cmd::AlignLeft, cmd::AlignRight};

bool IsViewEditCommand(int command) { return std::ranges::find(ViewEditCommands, command) != ViewEditCommands.end(); }

// The block type a block tool command places; 0 for other commands.
int BlockToolType(int command)
{
    for (const BlockTool& t : BlockTools)
        if (t.command == command) return t.itemType;
    return 0;
}

// Shortcut of a menu text "Text\tKeys".
QKeySequence shortcutOf(const QString& text)
{
    const int tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QKeySequence() : QKeySequence(text.mid(tab + 1), QKeySequence::PortableText);
}

} // namespace

MainWindow::MainWindow(DorvikApplication& app, QWidget* parent) : QMainWindow(parent), app_(app)
{
    setWindowTitle(QString::fromStdString(app_.strings().text(StrAppTitle)));
    // The icon is the application's (set before the window is made), drawn once for all.
    relay_ = std::make_unique<RelayCommands>(*this, app_);
    mdi_ = new QMdiArea(this);
    mdi_->setBackground(QColor(118, 124, 134));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &MainWindow::onSubWindowActivated);
    buildMenus();
    makeAction(cmd::ToggleFlag32804); // no menu entry: the command alone
    action(cmd::ShowToolbars)->setChecked(true);
    action(cmd::ShowStatusBar)->setChecked(true);
    buildToolbars();
    buildStatusBar();
    UpdateBars();
    UpdateCommands();
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    // The diagram windows that go with the frame do not report to it.
    destroying_ = true;
    disconnect(mdi_, nullptr, this, nullptr);
}

QAction* MainWindow::makeAction(int command)
{
    if (auto it = actions_.find(command); it != actions_.end()) return it->second;
    const QString text = QString::fromStdString(app_.strings().text(command));
    const int tab = text.indexOf(QLatin1Char('\t'));
    auto* a = new QAction(tab < 0 ? text : text.left(tab), this);
    a->setShortcut(shortcutOf(text));
    a->setIcon(CommandIcon(command));
    a->setIconVisibleInMenu(false);
    QString tip = a->text();
    tip.remove(QLatin1Char('&'));
    a->setToolTip(tip);
    a->setStatusTip(tip);
    a->setData(command);
    const bool checkable = command == cmd::ShowToolbars || command == cmd::ShowStatusBar || command == cmd::PaletteA ||
                           command == cmd::PaletteB || command == cmd::PaletteC || command == cmd::LanguageEnglish ||
                           command == cmd::LanguageSimplified || command == cmd::LanguageTraditional ||
                           command == cmd::Simulation || IsSimulationPanelCommand(command) ||
                           command == cmd::ToolSelect || command == cmd::ToolText || command == cmd::ToolConnect ||
                           command == cmd::ToolSplit || command == cmd::DeviceMonitor || BlockToolType(command) != 0 ||
                           PanelController::Handles(command);
    a->setCheckable(checkable);
    // Commands that do not edit the diagram answer their keys whichever window of the
    // program has the focus (a simulation panel, the operand names); the editing keys
    // stay with the main window, where a text field or grid of another window may need
    // them for itself.
    const bool editing = IsViewEditCommand(command) || command == cmd::Undo || command == cmd::Redo;
    a->setShortcutContext(editing ? Qt::WindowShortcut : Qt::ApplicationShortcut);
    connect(a, &QAction::triggered, this, [this, a, command] {
        // Qt turns a check mark over as its action is triggered, while the command may
        // leave the state as it was (chosen in the state its mark shows, or refused): the
        // states are set anew after it, even where nothing they follow has changed.
        if (a->isCheckable()) shownCommands_.reset();
        run(command);
    });
    actions_[command] = a;
    shownCommands_.reset();
    addAction(a); // shortcuts work while menus are closed
    return a;
}

DiagramPrinter& MainWindow::printer()
{
    if (!printer_) printer_ = std::make_unique<DiagramPrinter>(app_.strings(), app_.messages());
    return *printer_;
}

QAction* MainWindow::action(int command) const
{
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::buildMenus()
{
    const std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill = [&](QMenu* menu,
                                                                                const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& e : entries) {
            if (e.subTitle != 0) {
                fill(menu->addMenu(QString::fromStdString(app_.strings().text(e.subTitle))), e.sub);
            } else if (e.command == 0) {
                menu->addSeparator();
            } else {
                if (e.command == cmd::Exit) {
                    // The recent files stand above Exit.
                    recentMenu_ = menu->addMenu(QString::fromStdString(app_.strings().text(StrMenuRecent)));
                    menu->addSeparator();
                }
                QAction* a = makeAction(e.command);
                a->setIconVisibleInMenu(!a->icon().isNull());
                menu->addAction(a);
            }
        }
    };
    for (const MenuDefinition& menu : MenuBar()) {
        QMenu* m = menuBar()->addMenu(QString::fromStdString(app_.strings().text(menu.title)));
        fill(m, menu.entries);
        if (menu.title == StrMenuWindow) windowMenu_ = m;
    }
    // The Window menu ends with the open diagrams, and Ctrl+Tab (Ctrl+F6) goes on to the
    // next of them, Ctrl+Shift+Tab back, round the whole list.
    windowListSeparator_ = windowMenu_->addSeparator();
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainWindow::UpdateWindowList);
    const auto cycle = [this](std::initializer_list<QKeySequence> keys, int step) {
        auto* a = new QAction(this);
        a->setShortcuts(QList<QKeySequence>(keys));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, step] { ActivateNeighbour(step); });
        addAction(a);
    };
    cycle({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_F6)}, 1);
    cycle({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6)},
          -1);
    UpdateWindowList();
}

void MainWindow::UpdateWindowList()
{
    // The entries are made once and relabelled, as the recent files are: an entry may be
    // the one being triggered.
    const std::vector<DiagramWindow*> children = Children();
    while (windowEntries_.size() < children.size()) {
        QAction* a = windowMenu_->addAction(QString());
        a->setCheckable(true);
        const std::size_t index = windowEntries_.size();
        connect(a, &QAction::triggered, this, [this, index] {
            const std::vector<DiagramWindow*> now = Children();
            if (index < now.size()) ActivateChild(now[index]);
            UpdateWindowList();
        });
        windowEntries_.push_back(a);
    }
    const DiagramWindow* active = ActiveChild();
    for (std::size_t i = 0; i < windowEntries_.size(); ++i) {
        QAction* a = windowEntries_[i];
        const bool used = i < children.size();
        a->setVisible(used);
        if (!used) continue;
        QString name = children[i]->windowTitle();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        a->setText(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(name) : QStringLiteral("%1 %2").arg(i + 1).arg(name));
        a->setChecked(children[i] == active);
    }
    windowListSeparator_->setVisible(!children.empty());
}

void MainWindow::ActivateChild(DiagramWindow* child)
{
    if (!child) return;
    if (child->isMinimized()) child->showNormal();
    mdi_->setActiveSubWindow(child);
}

void MainWindow::ActivateNeighbour(int step)
{
    const std::vector<DiagramWindow*> children = Children();
    if (children.size() < 2) return;
    const auto n = static_cast<std::ptrdiff_t>(children.size());
    const auto at = std::find(children.begin(), children.end(), ActiveChild()) - children.begin();
    const std::ptrdiff_t next = at == n ? 0 : ((at + step) % n + n) % n;
    ActivateChild(children[static_cast<std::size_t>(next)]);
}

QToolBar* MainWindow::makeBar(int titleString, Qt::ToolBarArea area, std::span<const int> commands, const QString& name)
{
    auto* bar = new QToolBar(QString::fromStdString(app_.strings().text(titleString)), this);
    bar->setObjectName(name);
    bar->setIconSize(QSize(24, 24));
    bar->setMovable(false);
    for (int command : commands) {
        if (command == 0) bar->addSeparator();
        else bar->addAction(makeAction(command));
    }
    addToolBar(area, bar);
    return bar;
}

void MainWindow::buildToolbars()
{
    startBar_ = makeBar(StrBarStart, Qt::TopToolBarArea, StartBarCommands(), QStringLiteral("startBar"));
    startBar_->setMovable(true);
    topBar1_ = makeBar(StrBarFile, Qt::TopToolBarArea, FileBarCommands(), QStringLiteral("topBar1"));
    topBar2_ = makeBar(StrBarDiagram, Qt::TopToolBarArea, DiagramBarCommands(), QStringLiteral("topBar2"));
    editBar_ = makeBar(StrBarEdit, Qt::BottomToolBarArea, EditBarCommands(), QStringLiteral("editBar"));
    // The palettes share the edit bar's row: one shown or hidden leaves the height of the
    // diagram windows as it was, and so the diagram where it is on the screen.
    const std::array<int, 3> titles = {StrBarPaletteA, StrBarPaletteB, StrBarPaletteC};
    for (int i = 0; i < 3; ++i) {
        std::vector<int> commands;
        for (const BlockTool& t : PaletteTools(i)) commands.push_back(t.command);
        palettes_[static_cast<std::size_t>(i)] =
            makeBar(titles[static_cast<std::size_t>(i)], Qt::BottomToolBarArea, commands, QStringLiteral("palette%1").arg(i));
    }
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    const std::array<int, 5> sizing = {StrPaneWidth1, StrPaneWidth2, StrPaneWidth3, StrPaneWidth4, StrPaneWidth5};
    const int charWidth = std::max(7, fontMetrics().averageCharWidth());
    for (int i = 0; i < StatusPaneCount; ++i) {
        auto* label = new QLabel(bar);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        if (i == 0) label->setMinimumWidth(screenWidth / 6);
        else if (i <= 5)
            label->setMinimumWidth(charWidth *
                                   static_cast<int>(QString::fromStdString(app_.strings().text(sizing[static_cast<std::size_t>(i - 1)])).size() + 2));
        if (i == 6) bar->addWidget(label, 1);
        else bar->addWidget(label);
        panes_[static_cast<std::size_t>(i)] = label;
    }
}

void MainWindow::SetStatusText(int pane, const std::string& text)
{
    // A pane is touched only when its text changes: a label set or cleared is laid out
    // and drawn again with the whole bar, and the polls of a monitored relay set the
    // same texts again and again.
    const auto setText = [](QLabel* label, const QString& shown) {
        if (label->text() != shown) label->setText(shown);
    };
    if (const auto shown = ComposeStatusText(pane, text, app_.strings()))
        setText(panes_[static_cast<std::size_t>(pane)], QString::fromStdString(*shown));
    setText(panes_[6], QString());
}

void MainWindow::SetPaneZero(const QString& text) { panes_[0]->setText(text); }

QString MainWindow::paneText(int pane) const
{
    return pane >= 0 && pane < StatusPaneCount ? panes_[static_cast<std::size_t>(pane)]->text() : QString();
}

DiagramWindow* MainWindow::ActiveChild() const { return qobject_cast<DiagramWindow*>(mdi_->currentSubWindow()); }

DiagramView* MainWindow::ActiveView() const
{
    DiagramWindow* child = ActiveChild();
    return child ? &child->View() : nullptr;
}

std::vector<DiagramWindow*> MainWindow::Children() const
{
    std::vector<DiagramWindow*> out;
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (auto* c = qobject_cast<DiagramWindow*>(w)) out.push_back(c);
    return out;
}

void MainWindow::AddChild(DiagramWindow* child)
{
    mdi_->addSubWindow(child);
    connect(child, &QObject::destroyed, this, [this] {
        // Every closed diagram window brings the start bar back.
        if (destroying_) return;
        if (!ActiveChild()) setWindowTitle(QString::fromStdString(app_.strings().text(StrAppTitle)));
        m_bShowPalette = {};
        UpdateBars();
        UpdateCommands();
        UpdateWindowList();
    });
    connect(&child->View(), &DiagramView::pageClicked, this,
            [this](int page) { SetStatusText(5, std::to_string(page)); });
    connect(&child->View(), &DiagramView::zoomChanged, this, [this] { UpdateCommands(); });
    connect(&child->View(), &DiagramView::diagramEdited, this, [this] { UpdateCommands(); });
    connect(&child->View(), &DiagramView::commandRequested, this, [this](int command) { run(command); });
    child->ActivateFrame();
    onSubWindowActivated(child);
}

void MainWindow::UpdateRecentFiles()
{
    if (!recentMenu_) return;
    // The entries are made once and relabelled: an entry may be the one being triggered.
    const std::vector<std::string> files = app_.RecentFiles();
    while (recentMenu_->actions().size() < static_cast<int>(RecentFileCount)) {
        QAction* a = recentMenu_->addAction(QString());
        connect(a, &QAction::triggered, this, [this, a] {
            // The name as its bytes: a name that is not UTF-8 opens its file too.
            const QByteArray path = a->data().toByteArray();
            if (path.isEmpty()) return;
            app_.OpenDocumentFile(path.toStdString());
            UpdateCommands();
        });
    }
    const QList<QAction*> entries = recentMenu_->actions();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const bool used = static_cast<std::size_t>(i) < files.size();
        const QByteArray path = used ? QByteArray::fromStdString(files[static_cast<std::size_t>(i)]) : QByteArray();
        entries[i]->setData(path);
        entries[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFile::decodeName(path)));
        entries[i]->setVisible(used);
    }
    recentMenu_->setEnabled(!files.empty());
}

void MainWindow::OnTitleChanged()
{
    // Each diagram window first: a maximized one adds its title to the frame's unless the
    // frame's names it already.
    for (DiagramWindow* child : Children()) child->UpdateTitle();
    onSubWindowActivated(mdi_->currentSubWindow());
}

void MainWindow::UpdateBars()
{
    DiagramWindow* child = ActiveChild();
    if (!child) {
        startBar_->show();
        topBar1_->hide();
        topBar2_->hide();
        editBar_->hide();
        for (QToolBar* p : palettes_) p->hide();
        statusBar()->hide();
        return;
    }
    if (m_bPreview) return;
    startBar_->hide();
    const bool bars = !action(cmd::ShowToolbars) || action(cmd::ShowToolbars)->isChecked();
    topBar1_->setVisible(bars);
    topBar2_->setVisible(bars);
    statusBar()->setVisible(!action(cmd::ShowStatusBar) || action(cmd::ShowStatusBar)->isChecked());
    editBar_->setVisible(bars && m_bShowEditBar && !child->Modes().panelView);
    for (std::size_t i = 0; i < palettes_.size(); ++i) palettes_[i]->setVisible(bars && m_bShowPalette[i]);
}

void MainWindow::SetPreviewState(bool open)
{
    m_bPreview = open;
    if (open) {
        for (QToolBar* bar : {topBar1_, topBar2_, editBar_}) bar->hide();
        for (QToolBar* p : palettes_) p->hide();
        statusBar()->hide();
    } else {
        UpdateBars();
    }
}

MainWindow::CommandInputs MainWindow::commandInputs() const
{
    CommandInputs in;
    DiagramWindow* child = ActiveChild();
    const DiagramView* view = ActiveView();
    in.child = child;
    CommandState& state = in.state;
    state.view = view != nullptr;
    state.anyWindow = !Children().empty();
    state.canReadDiagrams = app_.CanReadDiagrams();
    state.canUndo = app_.CanUndo();
    state.canRedo = app_.CanRedo();
    in.language = app_.LanguageLibrary();
    in.palettes = m_bShowPalette;
    if (view) {
        const Diagram& d = view->GetDocument().m_diagram;
        state.modes = view->Modes();
        state.canZoomIn = view->CanZoomIn();
        state.canZoomOut = view->CanZoomOut();
        state.modelChangeAllowed = PanelController::AllowsModelChange(child);
        state.blocks = static_cast<int>(d.m_blockList.Count());
        state.wires = static_cast<int>(d.m_wireList.Count());
        state.comments = static_cast<int>(d.m_commentList.Count());
        for (const int command : ViewEditCommands) in.editCommands.push_back(view->CanRunEditCommand(command));
        for (const BlockTool& t : BlockTools) in.blockTools.push_back(BlockToolEnabled(view->GetDocument().NamePool(), t.itemType));
        in.tool = view->Editor().Tool();
        in.flag32804 = view->m_bFlag32804;
    }
    if (child) {
        in.modelCode = child->Document().m_nModelCode;
        if (const SimulationController* sim = SimulationController::Find(*child)) {
            in.simulating = sim->IsSimulating();
            for (const int command : SimulationPanelCommands) in.simulationPanels.push_back(sim->PanelChecked(command));
        }
    }
    return in;
}

void MainWindow::UpdateCommands()
{
    // Every tick of a monitored relay's polls comes here: while nothing the states follow
    // has changed, every action shows its state already.
    CommandInputs now = commandInputs();
    if (shownCommands_ == now) return;
    shownCommands_ = std::move(now);
    const CommandState& state = shownCommands_->state;
    DiagramView* view = ActiveView();
    for (auto& [command, a] : actions_) {
        // The simulation's commands are set below, once: an action set twice over sends its
        // menus and buttons two changes after every command.
        if (command == cmd::Simulation || IsSimulationPanelCommand(command)) continue;
        bool enabled = Implemented.count(command) != 0;
        if (RelayCommands::Handles(command)) enabled = relay_->Enabled(command, view);
        if (IsViewEditCommand(command)) {
            a->setEnabled(view && view->CanRunEditCommand(command));
            continue;
        }
        if (PanelController::Handles(command)) {
            a->setEnabled(PanelController::Enabled(command, view));
            a->setChecked(PanelController::Checked(command, view));
            continue;
        }
        if (const int type = BlockToolType(command); type != 0) {
            enabled = view && BlockToolEnabled(view->GetDocument().NamePool(), type);
            a->setEnabled(enabled);
            a->setChecked(view && view->Editor().Tool() == type);
            continue;
        }
        if (const auto rule = FrameCommandEnabled(command, state)) enabled = *rule;
        a->setEnabled(enabled);
    }
    UpdateSimulationCommands();
    for (const Language& l : Languages())
        if (QAction* a = action(l.command)) a->setChecked(app_.LanguageLibrary() == l.library);
    action(cmd::PaletteA)->setChecked(m_bShowPalette[0]);
    action(cmd::PaletteB)->setChecked(m_bShowPalette[1]);
    action(cmd::PaletteC)->setChecked(m_bShowPalette[2]);
    const int tool = view ? view->Editor().Tool() : -1;
    action(cmd::ToolSelect)->setChecked(tool == 0);
    action(cmd::ToolText)->setChecked(tool == 1);
    action(cmd::ToolConnect)->setChecked(tool == 35);
    action(cmd::ToolSplit)->setChecked(tool == 36);
    action(cmd::DeviceMonitor)->setChecked(view && view->Modes().monitoring);
}

void MainWindow::EnableMonitorMenus(bool enabled)
{
    const QList<QAction*> menus = menuBar()->actions();
    for (int i : {0, 4})
        if (i < menus.size()) menus[i]->setEnabled(enabled);
}

void MainWindow::HidePalettes()
{
    m_bShowPalette = {};
    UpdateBars();
}

void MainWindow::OnTogglePalette(int palette)
{
    DiagramView* view = ActiveView();
    if (!view) return;
    const auto i = static_cast<std::size_t>(palette);
    m_bShowPalette[i] = !m_bShowPalette[i];
    if (m_bShowPalette[i]) {
        // The palette's first tool is its default.
        view->Editor().OnBlockTool(PaletteTools(palette).front().itemType);
    } else {
        view->Editor().OnToolSelect();
        m_bShowPalette = {};
    }
    for (std::size_t k = 0; k < m_bShowPalette.size(); ++k)
        if (k != i) m_bShowPalette[k] = false;
    UpdateBars();
}

void MainWindow::UpdateSimulationCommands()
{
    DiagramWindow* child = ActiveChild();
    SimPanelContext c;
    const SimulationController* sim = nullptr;
    if (child) {
        sim = SimulationController::Find(*child);
        c = {child->Document().m_nModelCode, child->Modes()};
    }
    const auto set = [this, child, sim](int command, bool enabled) {
        QAction* a = action(command);
        if (!a) return;
        a->setEnabled(child && enabled);
        a->setChecked(command == cmd::Simulation ? sim && sim->IsSimulating() : sim && sim->PanelChecked(command));
    };
    set(cmd::Simulation, CanToggleSimulation(c));
    set(cmd::SimIoPanel, CanOpenIoPanel(c));
    set(cmd::SimAnalogPanel, CanOpenAnalogPanel(c));
    set(cmd::AnalogSliders, CanOpenAnalogSliders(c));
    set(cmd::SimHsFreqPanel, CanOpenHsFreqPanel(c));
    set(cmd::SimLinkPanel, CanOpenLinkPanel(c));
}

SimulationController* MainWindow::Simulation(DiagramWindow& child)
{
    if (SimulationController* existing = SimulationController::Find(child)) return existing;
    SimulationController& sim = SimulationController::Of(child, app_.strings());
    sim.onStateChanged = [this, &child](bool simulating) {
        if (simulating && ActiveChild() == &child) {
            // The palettes go while the diagram runs.
            m_bShowPalette = {};
            UpdateBars();
        }
        if (ActiveChild() == &child)
            SetStatusText(2, app_.strings().text(simulating ? StrStateRunning : StrStateEdit));
        UpdateCommands();
    };
    sim.onPanelsChanged = [this] {
        if (!destroying_) UpdateSimulationCommands();
    };
    return &sim;
}

void MainWindow::OnActivateView(DiagramWindow* child)
{
    if (!child) return;
    const DiagramView& view = child->View();
    const CMirelPCDoc& doc = child->Document();
    const platform::StringTable& s = app_.strings();
    SetPaneZero(QString::fromStdString(doc.m_strTitle));
    SetStatusText(1, view.Modes().connected ? view.m_strDeviceText : "*.*");
    SetStatusText(2, s.text(view.Modes().monitoring || view.Modes().simulating ? StrStateRunning : StrStateEdit));
    SetStatusText(4, doc.Model() ? doc.Model()->m_strName : std::string());
    SetStatusText(3, s.text(view.Modes().connected ? StrOnline : StrOffline));
    SetStatusText(5, "1");
}

void MainWindow::onSubWindowActivated(QMdiSubWindow* window)
{
    // The title names the active diagram, as "Program - [Diagram]".
    const QString title = QString::fromStdString(app_.strings().text(StrAppTitle));
    auto* active = qobject_cast<DiagramWindow*>(window);
    setWindowTitle(active ? title + QStringLiteral(" - [") + QString::fromStdString(active->Document().m_strTitle) +
                                QLatin1Char(']')
                          : title);
    if (auto* child = qobject_cast<DiagramWindow*>(window)) {
        if (child->Modes().panelView) {
            m_bShowEditBar = false;
            m_bShowPalette = {};
        } else if (!child->Modes().monitoring) {
            m_bShowEditBar = true;
        }
        OnActivateView(child);
    }
    UpdateBars();
    UpdateCommands();
    UpdateWindowList();
}

void MainWindow::run(int command)
{
    DiagramWindow* child = ActiveChild();
    DiagramView* view = ActiveView();
    // A command given while the left button still holds a drag (from the keyboard) ends
    // the drag first, keeping what it moved as a step of its own.
    if (view) view->Editor().EndGesture();
    switch (command) {
    case cmd::NewDiagram: app_.OnNewDiagram(); break;
    case cmd::FileOpen: app_.OnFileOpen(); break;
    case cmd::FileSave:
        if (child) app_.OnFileSave(*child);
        break;
    case cmd::FileSaveAs:
        if (child) app_.OnFileSaveAs(*child);
        break;
    case cmd::Undo: app_.OnEditUndo(); break;
    case cmd::Redo: app_.OnEditRedo(); break;
    case cmd::AutoArrange:
        if (view) {
            // Every block on the grid, the wires made again: one undo step.
            editor::DiagramEditor(view->GetDocument(), view->Editor().m_sel, app_.messages()).AutoArrange();
            view->viewport()->update();
        }
        break;
    case cmd::DeleteAllTexts:
        if (view) {
            // The comments leave the view's selection; selected blocks and wires stay.
            editor::DiagramEditor(view->GetDocument(), view->Editor().m_sel, app_.messages()).DeleteAllTextLabels();
            view->viewport()->update();
        }
        break;
    case cmd::FileClose:
        if (child) child->close();
        break;
    case cmd::CloseAll: app_.OnCloseAll(); break;
    case cmd::Exit: close(); break;
    case cmd::About: app_.OnAppAbout(); break;
    case cmd::Help: app_.OnHelp(); break;
    case cmd::ZoomIn:
        if (view) view->OnZoomIn();
        break;
    case cmd::ZoomOut:
        if (view) view->OnZoomOut();
        break;
    case cmd::ZoomReset:
        if (view) view->OnZoomReset();
        break;
    case cmd::ChangeModel: app_.OnChangeModel(); break;
    case cmd::PageCount: app_.OnPageCount(); break;
    case cmd::ProgramInfo: app_.OnProgramInfo(); break;
    case cmd::BlockList: app_.OnBlockList(); break;
    case cmd::BlockListOfSelection: app_.OnBlockList(true); break;
    case cmd::NameTable: app_.OnNameTable(); break;
    case cmd::ScreenEditor: app_.OnScreenEditor(); break;
    case cmd::PrintSetup: printer().PrintSetup(this); break;
    case cmd::Print:
    case cmd::PrintPreview:
        if (child) {
            CMirelPCDoc& doc = child->Document();
            PrintRequest request{doc.m_diagram, doc.Model(), &app_.builtinGlyphs()};
            const Diagram& d = doc.m_diagram;
            request.junctions = JunctionsByPage(JunctionDots(d.m_linkList, d.m_wireList, d.Canvas()));
            // The values under the blocks print as the view shows them now.
            request.run = &child->View().RunState();
            // The text displays print as the panel's renderer builds them now.
            const RenderedTextDisplays screens(doc.m_diagram, ScreenStateOf(*child));
            request.screens = &screens;
            if (command == cmd::Print) printer().Print(this, request);
            else printer().Preview(this, request, [this](bool open) { SetPreviewState(open); });
        }
        break;
    case cmd::PaletteA:
    case cmd::PaletteB:
    case cmd::PaletteC:
        // A palette and the pointer, text and connect tools end a running simulation first.
        if (child && child->Modes().simulating) Simulation(*child)->OnStop();
        OnTogglePalette(command - cmd::PaletteA);
        break;
    case cmd::ToolSelect:
        if (child && child->Modes().simulating) Simulation(*child)->OnStop();
        HidePalettes();
        if (view) view->Editor().OnToolSelect();
        break;
    case cmd::ToolText:
        if (child && child->Modes().simulating) Simulation(*child)->OnStop();
        HidePalettes();
        if (view) view->Editor().OnToolText();
        break;
    case cmd::ToolConnect:
        if (child && child->Modes().simulating) Simulation(*child)->OnStop();
        HidePalettes();
        if (view) view->Editor().OnToolConnect();
        break;
    case cmd::ToolSplit:
        HidePalettes();
        if (view) view->Editor().OnToolSplit();
        break;
    case cmd::Find:
        if (view) {
            CFindBlockDlg dlg(*view, app_.strings(), this);
            dlg.exec();
        }
        break;
    case cmd::ShowToolbars:
    case cmd::ShowStatusBar: UpdateBars(); break;
    case cmd::LanguageEnglish:
    case cmd::LanguageSimplified:
    case cmd::LanguageTraditional: app_.OnLanguage(command); break;
    case cmd::Simulation:
        if (child) Simulation(*child)->OnSimulation();
        break;
    case cmd::DeviceStop:
        if (child && !Simulation(*child)->OnStop() && relay_->OnStop(*child)) {
            SetStatusText(2, app_.strings().text(StrStateEdit));
            view->viewport()->update();
        }
        break;
    case cmd::SimIoPanel:
    case cmd::AnalogSliders:
    case cmd::SimAnalogPanel:
    case cmd::SimHsFreqPanel:
    case cmd::SimLinkPanel:
        if (child) Simulation(*child)->OnPanelCommand(command);
        break;
    case cmd::WindowCascade:
        for (DiagramWindow* c : Children()) c->showNormal();
        mdi_->cascadeSubWindows();
        break;
    case cmd::WindowTile:
        for (DiagramWindow* c : Children()) c->showNormal();
        mdi_->tileSubWindows();
        break;
    default:
        if (IsViewEditCommand(command)) {
            if (view) view->RunEditCommand(command);
        } else if (RelayCommands::Handles(command)) relay_->Run(command, child);
        else if (PanelController::Handles(command) && child) PanelController::Run(command, *child, *this, app_);
        else if (const int type = BlockToolType(command); type != 0 && view) view->Editor().OnBlockTool(type);
        break;
    }
    UpdateCommands();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && !destroying_) {
        const auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow()) QTimer::singleShot(0, this, &MainWindow::ReturnFocusToView);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ReturnFocusToView()
{
    if (destroying_ || m_bPreview || !isVisible()) return;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    DiagramWindow* child = ActiveChild();
    if (!child) return;
    activateWindow();
    QWidget* face = child->ShownFace();
    (face ? face : &child->View())->setFocus(Qt::OtherFocusReason);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_bPreview) {
        QMainWindow::closeEvent(event);
        return;
    }
    bool cancelled = false;
    for (DiagramWindow* child : Children()) {
        if (!app_.CanCloseChild(*child)) {
            cancelled = true;
            // A cancelled simulation or monitor question ends the close at once.
            if (child->Modes().simulating || child->Modes().monitoring) break;
            continue;
        }
        child->CloseWithoutAsking();
    }
    if (cancelled) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace dorvik
