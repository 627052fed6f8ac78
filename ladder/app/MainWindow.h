#pragma once
// Selvan's main window: menu 1000, the main toolbar, the docked element palette, the
// status bar with its six panes and, in the middle, the MDI client that holds the ladder
// editor and the print preview.
#include "ladder/app/ClientArea.h"
#include "ladder/app/StatusPanes.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <vector>

class QMenu;
class QToolBar;

namespace selvan {

class SelvanApplication;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The frame's title.
    static constexpr const char* Title = "LAD Version:1.0.051111";

    explicit MainWindow(SelvanApplication& app, QWidget* parent = nullptr);
    ~MainWindow() override;

    ClientArea* client() const { return client_; }
    StatusPanes& statusPanes() { return *panes_; }
    QToolBar* mainToolbar() const { return toolbar_; }
    QToolBar* elementPalette() const { return palette_; }
    // Drop-down menu i of menu 1000 (0 File, 1 Program, 2 Relay, 3 View, 4 Help).
    QMenu* subMenu(int index) const;

    bool paletteVisible() const;
    void setPaletteVisible(bool visible);

    // Puts the recent-program items 890.. (one per text, most recent first, each with its
    // "&n" mnemonic) and the separator 898 before Exit; no text, no items and no separator.
    void setRecentItems(const QStringList& texts);
    QStringList recentItemTexts() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildToolbar();
    void buildPalette();
    void buildStatusBar();

    SelvanApplication& app_;
    ClientArea* client_;
    QToolBar* toolbar_ = nullptr;
    QToolBar* palette_ = nullptr;
    std::unique_ptr<StatusPanes> panes_;
    std::vector<QMenu*> subMenus_;
    QStringList recentTexts_;
};

} // namespace selvan
