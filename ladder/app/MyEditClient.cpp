#include "ladder/app/MyEditClient.h"

#include "ladder/app/AboutDialog.h"
#include "ladder/app/ClientKeys.h"
#include "ladder/app/CommandEnablers.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/EditorGeometry.h"
#include "ladder/app/MainMenu.h"
#include "ladder/app/MyApp.h"
#include "ladder/app/MyFrame.h"
#include "ladder/app/QtVirtualKeys.h"
#include "ladder/app/ShellPictures.h"
#include "ladder/app/Toolbars.h"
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

// Editor codes the client sends.
constexpr int EcRefresh = 1;
constexpr int EcTick = 2;
constexpr int EcSecondTick = 5;
constexpr int EcMinuteTick = 6;
constexpr int EcKeyDown = 8;
constexpr int EcKeyUp = 9;
constexpr int EcRepaint = 12;
constexpr int EcLadderView = 28;
constexpr int EcCloseFind = 55;

constexpr int EnablerPeriodMs = 250;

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

MyEditClient::MyEditClient(MyApp& app, MyFrame& frame) : QMdiArea(&frame), app_(app), frame_(frame)
{
    setObjectName(QStringLiteral("MyEditClient"));
    setFocusPolicy(Qt::StrongFocus);
    setBackground(QColor(0x8f, 0x9b, 0xa8));
    createActions();

    tickTimer_.setInterval(400);
    secondTimer_.setInterval(1000);
    minuteTimer_.setInterval(60000);
    connect(&tickTimer_, &QTimer::timeout, this, [this] { EvTimer(TickTimer); });
    connect(&secondTimer_, &QTimer::timeout, this, [this] { EvTimer(SecondTimer); });
    connect(&minuteTimer_, &QTimer::timeout, this, [this] { EvTimer(MinuteTimer); });

    // Menu items and buttons follow the program's state, as an idle-time enabler would.
    enablerTimer_.setInterval(EnablerPeriodMs);
    connect(&enablerTimer_, &QTimer::timeout, this, &MyEditClient::updateCommandStates);
    enablerTimer_.start();

    qApp->installEventFilter(this);
    SetupWindow();
}

MyEditClient::~MyEditClient()
{
    qApp->removeEventFilter(this);
}

QString MyEditClient::text(int id) const { return QString::fromStdString(app_.strings().text(id)); }

void MyEditClient::createActions()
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
        connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
        actions_[id] = a;
    }
    for (int id : MenuCheckItems)
        if (QAction* a = action(id)) a->setCheckable(true);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    separator->setObjectName(QStringLiteral("Command%1").arg(cmd::RecentSeparator));
    actions_[cmd::RecentSeparator] = separator;
}

QAction* MyEditClient::action(int id) const
{
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

bool MyEditClient::hasHandler(int id) const
{
    switch (id) {
    case cmd::Exit:
    case cmd::ViewIoStatus:
    case cmd::ViewInfoBalloon:
    case cmd::ViewHeader:
    case cmd::ViewPalette:
    case cmd::Help:
    case cmd::About:
        return true;
    default:
        return false;   // its subsystem is not part of this build yet
    }
}

bool MyEditClient::isCommandEnabled(int id) const
{
    return hasHandler(id) && IsCommandEnabled(id, app_.tables());
}

void MyEditClient::updateCommandStates()
{
    const ProgramTables& t = app_.tables();
    MenuCheckInputs checks;
    checks.paletteVisible = frame_.paletteVisible();
    checks.deviceRunning = false;   // set by the device link once it exists
    for (const auto& [id, a] : actions_) {
        if (a->isSeparator()) continue;
        a->setEnabled(isCommandEnabled(id));
        if (a->isCheckable()) a->setChecked(IsMenuItemChecked(id, t, checks));
    }
}

void MyEditClient::runCommand(int id)
{
    if (!isCommandEnabled(id)) return;
    switch (id) {
    case cmd::Exit: CmExit(); break;
    case cmd::ViewIoStatus:
    case cmd::ViewInfoBalloon:
    case cmd::ViewHeader:
    case cmd::ViewPalette: CmViewToggle(id); break;
    case cmd::Help: CmHelp(); break;
    case cmd::About: CmAbout(); break;
    default: break;
    }
    updateCommandStates();
}

// ---- set-up -----------------------------------------------------------------------------

void MyEditClient::SetupWindow()
{
    // Caption of every relay refusal, then the texts of refusal codes "1".."7", "8", "9".
    constexpr std::array<int, 10> errorTextIds = {3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3023, 3024};
    for (std::size_t i = 0; i < errorTextIds.size(); ++i) deviceErrorTexts_[i] = text(errorTextIds[i]);
    linkOnText_ = text(1045);
    linkOffText_ = text(1044);
}

void MyEditClient::closeFind()
{
    const ModeFlags& m = app_.tables().Mode;
    if (m.FindOpen || m.ReplaceOpen) sendEditor(EcCloseFind);
}

// ---- handlers ---------------------------------------------------------------------------

void MyEditClient::CmExit()
{
    closeFind();
    frame_.close();   // asks CanClose
}

void MyEditClient::CmViewToggle(int id)
{
    ModeFlags& m = app_.tables().Mode;
    switch (id) {
    case cmd::ViewIoStatus: m.ViewOption401 = !m.ViewOption401; sendEditor(EcRepaint); break;
    case cmd::ViewInfoBalloon: m.ViewOption402 = !m.ViewOption402; sendEditor(EcRepaint); break;
    case cmd::ViewHeader: m.ViewOption403 = !m.ViewOption403; sendEditor(EcRepaint); break;
    case cmd::ViewPalette: CmPalette(); break;
    default: break;
    }
}

void MyEditClient::CmPalette()
{
    frame_.setPaletteVisible(!frame_.paletteVisible());
    placeEditor();
    sendEditor(EcLadderView);
}

void MyEditClient::CmHelp()
{
    closeFind();
    const QString file = platform::programResourceDir(QStringLiteral("selvan")) + QStringLiteral("/help/index.html");
    if (QFileInfo::exists(file)) app_.openUrl(QUrl::fromLocalFile(file));
    app_.tables().Mode.CtrlDown = false;
}

void MyEditClient::CmAbout()
{
    closeFind();
    AboutDialog about(app_.strings(), [this](const QUrl& url) { return app_.openUrl(url); }, &frame_);
    about.exec();
}

// ---- keys -------------------------------------------------------------------------------

void MyEditClient::EvKeyDown(int key)
{
    ProgramTables& t = app_.tables();
    const KeyDownPlan plan = PlanKeyDown(t, key);
    if (plan.command != 0) runCommand(plan.command);
    if (plan.forwardToEditor) sendEditor(EcKeyDown);
    if (plan.previewCode != 0) {
        // Pages the print preview once it exists.
    }
    if (plan.help) {
        if (isCommandEnabled(cmd::Help)) CmHelp();
        t.Mode.CtrlDown = false;
    }
    updateCommandStates();
}

void MyEditClient::EvKeyUp(int key)
{
    NoteKeyUp(app_.tables(), key);
    sendEditor(EcKeyUp);
}

bool MyEditClient::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys of the main window only; dialogs and menus keep theirs.
    if (!widget || widget->window() != &frame_ || QApplication::activeModalWidget()) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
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

QTimer& MyEditClient::timer(int id)
{
    switch (id) {
    case SecondTimer: return secondTimer_;
    case MinuteTimer: return minuteTimer_;
    default: return tickTimer_;
    }
}

void MyEditClient::startTickTimer()
{
    if (!tickTimer_.isActive()) tickTimer_.start();
}

void MyEditClient::startSimulationTimers()
{
    if (!secondTimer_.isActive()) secondTimer_.start();
    if (!minuteTimer_.isActive()) minuteTimer_.start();
}

void MyEditClient::stopSimulationTimers()
{
    secondTimer_.stop();
    minuteTimer_.stop();
}

void MyEditClient::EvTimer(int id)
{
    switch (id) {
    case TickTimer: sendEditor(EcTick); break;
    case SecondTimer: sendEditor(EcSecondTick); break;
    case MinuteTimer: sendEditor(EcMinuteTick); break;
    default: break;
    }
}

// ---- editor -----------------------------------------------------------------------------

void MyEditClient::sendEditor(int code)
{
    if (!editorWindow_) return;
    (void)code;
}

void MyEditClient::placeEditor()
{
    ProgramTables& t = app_.tables();
    const bool palette = frame_.paletteVisible();
    const QSize area = viewport()->size();
    const ScreenMetrics screen = ScreenMetricsForClient(area.width(), area.height(), t.Mode.LargeFonts, palette);
    StoreScreenMetrics(t, screen);
    if (!editorWindow_) return;
    const EditorRect r = EditorPlacement(screen, palette);
    editorWindow_->setGeometry(r.x, r.y, r.width, r.height);
}

void MyEditClient::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    placeEditor();
    sendEditor(EcRefresh);
}

void MyEditClient::focusInEvent(QFocusEvent* event)
{
    QMdiArea::focusInEvent(event);
    sendEditor(EcRefresh);
}

// ---- closing ----------------------------------------------------------------------------

bool MyEditClient::CanClose()
{
    return CanCloseApplication(app_.tables(), app_.messages(), *this);
}

bool MyEditClient::checkProgramRefuses() { return false; }

void MyEditClient::saveProgram() {}

void MyEditClient::closeEditor()
{
    if (editorWindow_) editorWindow_->close();
}

void MyEditClient::stopTimers()
{
    tickTimer_.stop();
    secondTimer_.stop();
    minuteTimer_.stop();
}

} // namespace selvan
