/*
 * Builds the frame around the client area and keeps its menus, bars and status panes. The commands
 * are actions owned by the client, so menu, toolbar and palette look them up by id and share their
 * enabled state and their effect. The client therefore has to exist before the bars are built, and
 * its SetupWindow runs after them. Later the recent-file items are swapped in the File menu, and
 * closing the window is decided by the client's CanClose.
 */
#include "ladder/app/MainWindow.h"

#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/MainMenu.h"
#include "ladder/app/SelvanApplication.h"
#include "ladder/app/ShellPictures.h"
#include "ladder/app/Toolbars.h"
#include "ladder/program/ShellText.h"
#include "platform/Messages.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace selvan {

namespace {

QString text(const SelvanApplication& app, int id) { return shellText(app.strings(), id); }

// A tool button is a plain command button: a command whose menu item carries a check
// mark gets a twin without one, enabled and triggered with it.
QAction* plainButtonAction(QAction* command, QObject* owner)
{
    // Without a check mark the command itself serves, so button and menu item are the same action.
    if (!command->isCheckable()) return command;
    auto* button = new QAction(command->icon(), command->text(), owner);
    button->setObjectName(command->objectName() + QStringLiteral("Button"));
    button->setToolTip(command->toolTip());
    button->setEnabled(command->isEnabled());
    QObject::connect(command, &QAction::changed, button, [command, button] { button->setEnabled(command->isEnabled()); });
    // The twin does no work of its own: trigger() on the command runs what the menu item runs, and
    // does nothing while the command is disabled.
    QObject::connect(button, &QAction::triggered, command, [command] { command->trigger(); });
    return button;
}

void addEntries(QMenu& menu, const std::vector<MenuEntry>& entries, ClientArea& client, const SelvanApplication& app)
{
    for (const MenuEntry& e : entries) {
        switch (e.kind) {
        case MenuEntryKind::Separator:
            menu.addSeparator();
            break;
        case MenuEntryKind::RecentFiles:
            break;   // the recent items go in front of Exit, see setRecentItems
        case MenuEntryKind::SubMenu: {
            QMenu* sub = menu.addMenu(text(app, e.textId()));
            sub->setObjectName(QStringLiteral("Menu%1").arg(e.id));
            addEntries(*sub, e.children, client, app);
            break;
        }
        case MenuEntryKind::Command:
            // A menu id for which the client has no action is left out of the menu without notice.
            if (QAction* a = client.action(e.id)) menu.addAction(a);
            break;
        }
    }
}

} // namespace

MainWindow::MainWindow(SelvanApplication& app, QWidget* parent) : QMainWindow(parent), app_(app), client_(nullptr)
{
    setObjectName(QStringLiteral("SelvanFrame"));
    setWindowTitle(QString::fromLatin1(Title));
    client_ = new ClientArea(app_, *this);
    setCentralWidget(client_);
    // The panes come first as they need no action; the three builders that follow ask client_ for
    // actions and would fail on a null client.
    buildStatusBar();
    buildToolbar();
    buildPalette();
    buildMenu();
    // Comes after buildMenu because setRecentItems returns without effect while the File menu is
    // not there.
    client_->SetupWindow();
    client_->setFocus();
}

// Qt deletes the child widgets in the QWidget base destructor, which runs after panes_ and the
// other members are already destroyed.
MainWindow::~MainWindow()
{
    // The preview's closing steps use the palette and the editor: run them while all is
    // whole, before the child widgets go.
    client_->closeChildWindows();
}

void MainWindow::buildMenu()
{
    for (const MenuDropDown& drop : MainMenu1000()) {
        QMenu* menu = menuBar()->addMenu(text(app_, drop.textId));
        // Named before it is appended, so the number equals the later index: the first menu is
        // DropDown0 and is found by subMenu(0).
        menu->setObjectName(QStringLiteral("DropDown%1").arg(subMenus_.size()));
        addEntries(*menu, drop.entries, *client_, app_);
        // Brings enabled states and check marks up to date just before the user sees them.
        connect(menu, &QMenu::aboutToShow, client_, &ClientArea::updateCommandStates);
        subMenus_.push_back(menu);
    }
}

QMenu* MainWindow::subMenu(int index) const
{
    return index >= 0 && index < static_cast<int>(subMenus_.size()) ? subMenus_[static_cast<std::size_t>(index)] : nullptr;
}

void MainWindow::buildToolbar()
{
    toolbar_ = addToolBar(text(app_, 10001));
    toolbar_->setObjectName(QStringLiteral("MainToolbar"));
    toolbar_->setIconSize(QSize(ButtonPictureSize, ButtonPictureSize));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    for (const BarButton& b : MainToolbarButtons) {
        if (b.isSeparator()) {
            toolbar_->addSeparator();
        } else if (QAction* a = client_->action(b.command)) {
            toolbar_->addAction(plainButtonAction(a, toolbar_));
        }
    }
}

void MainWindow::buildPalette()
{
    palette_ = new QToolBar(text(app_, 1032), this);
    palette_->setObjectName(QStringLiteral("ElementPalette"));
    palette_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    palette_->setFloatable(true);
    palette_->setMovable(true);
    palette_->toggleViewAction()->setVisible(false);   // shown and hidden by command 406

    // The buttons sit on a strip of their own: a button on a tool bar takes the bar's
    // picture size, and these keep theirs (20 x 20, or 40 x 20 for contact and coil).
    auto* strip = new QWidget(palette_);
    strip->setObjectName(QStringLiteral("ElementPaletteStrip"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    for (const BarButton& b : ElementPaletteButtons) {
        if (b.isSeparator()) {
            auto* line = new QFrame(strip);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            line->setFixedWidth(PaletteSeparatorWidth + 4);
            row->addWidget(line);
            continue;
        }
        QAction* a = client_->action(b.command);
        // The strip simply has no button for a command without an action.
        if (!a) continue;
        auto* button = new QToolButton(strip);
        button->setObjectName(QStringLiteral("Tool%1").arg(b.command));
        // The default action gives the button its picture, tool tip and enabled state and is
        // triggered by a click, so nothing else needs connecting.
        button->setDefaultAction(a);
        button->setAutoRaise(true);
        // A click on the palette must not take the keyboard focus away from the editor.
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(isWidePicture(b.bitmap) ? WidePictureWidth : ButtonPictureSize, ButtonPictureSize));
        row->addWidget(button);
    }
    row->addStretch();
    palette_->addWidget(strip);
    addToolBar(Qt::BottomToolBarArea, palette_);
}

void MainWindow::buildStatusBar()
{
    panes_ = std::make_unique<StatusPanes>(*statusBar());
    panes_->setText(StatusPanes::FileName, QStringLiteral("None.lqd"));
    panes_->setText(StatusPanes::Version, QStringLiteral("Ver: x.x"));
    panes_->setText(StatusPanes::Mode, text(app_, 1001).left(19));
    panes_->setText(StatusPanes::Link, text(app_, 1044).left(19));
    // The cut to 19 characters applies to the pattern, before the model text replaces its "%s".
    // The model shown here is the one for an unknown code, until a real one is set.
    panes_->setText(StatusPanes::Model, QString::fromStdString(platform::formatMessageText(
                                            app_.strings().text(1025).substr(0, 19), {" KDV-Mx"})));
    panes_->setText(StatusPanes::Station, QStringLiteral("ID: 00"));
}

// isVisibleTo asks whether the palette would show once the frame does, so the answer is also right
// before the frame itself is on screen.
bool MainWindow::paletteVisible() const { return palette_ && palette_->isVisibleTo(this) && !palette_->isHidden(); }

void MainWindow::setPaletteVisible(bool visible)
{
    if (palette_) palette_->setVisible(visible);
}

void MainWindow::setRecentItems(const QStringList& texts)
{
    QMenu* file = subMenu(FileMenuIndex);
    if (!file) return;
    // Takes out the old items and their separator first, so that a shorter list leaves none
    // behind. removeAction does not delete the actions, which are used again below.
    for (int id = cmd::RecentFileFirst; id <= cmd::RecentSeparator; ++id)
        if (QAction* a = client_->action(id)) file->removeAction(a);
    QAction* exitItem = client_->action(cmd::Exit);
    const int count = std::min<int>(static_cast<int>(texts.size()), cmd::RecentFileCount);
    for (int i = 0; i < count; ++i) {
        QAction* item = client_->action(cmd::RecentFileFirst + i);
        item->setText(texts[i]);   // "&1 ...": its own mnemonic, "&" in a path already doubled
        // Inserting in front of Exit each time keeps the order of the texts: three texts give 890,
        // 891, 892, then the separator 898, then Exit.
        file->insertAction(exitItem, item);
    }
    if (count > 0) file->insertAction(exitItem, client_->action(cmd::RecentSeparator));
    recentTexts_ = texts.mid(0, count);
}

QStringList MainWindow::recentItemTexts() const { return recentTexts_; }

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An ignored close event keeps the window open, so a refusal by the client cancels the exit.
    if (client_->CanClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace selvan
