#pragma once
// Dorvik's main window: the menu bar, the start bar (while no diagram is open), the two
// top bars, the edit bar and the three block palettes at the bottom, the seven-pane
// status bar and, in the middle, the diagram windows.
#include "diagram/app/CommandRules.h"
#include "diagram/app/StatusText.h"

#include <QMainWindow>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace dorvik {

class DorvikApplication;
class DiagramWindow;
class DiagramView;
class SimulationController;
class DiagramPrinter;
class RelayCommands;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(DorvikApplication& app, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Writes status pane 1 to 5 with its label, and empties pane 6.
    void SetStatusText(int pane, const std::string& text);
    // Writes pane 0 (file name or document title) as it stands.
    void SetPaneZero(const QString& text);
    QString paneText(int pane) const;

    QMdiArea* mdiArea() const { return mdi_; }
    DiagramWindow* ActiveChild() const;
    DiagramView* ActiveView() const;
    std::vector<DiagramWindow*> Children() const;
    void AddChild(DiagramWindow* child);

    QAction* action(int command) const;
    RelayCommands& relay() { return *relay_; }
    // The printer settings and print commands, made when first needed: making a printer
    // loads the print system, which a start has no use for.
    DiagramPrinter& printer();
    // While a print preview is open the frame shows no bars.
    void SetPreviewState(bool open);
    QToolBar* startBar() const { return startBar_; }
    QToolBar* topBar1() const { return topBar1_; }
    QToolBar* topBar2() const { return topBar2_; }
    QToolBar* editBar() const { return editBar_; }
    QToolBar* palette(int i) const { return palettes_[static_cast<std::size_t>(i)]; }

    // Shows the bars that belong to the state: the start bar without a diagram window,
    // otherwise the top bars, the status bar, the edit bar and the chosen palettes.
    void UpdateBars();
    // Enables and checks every command for the state; nothing when nothing the commands'
    // states follow has changed since they were last set.
    void UpdateCommands();
    // Carries out a command as its menu entry does.
    void RunCommand(int command) { run(command); }
    // The simulation of a diagram window (made on first use, wired to the frame).
    SimulationController* Simulation(DiagramWindow& child);
    // The two top-level menus that monitoring greys: the first and the fifth.
    void EnableMonitorMenus(bool enabled);
    // The status panes 0 to 4 for the active diagram window.
    void OnActivateView(DiagramWindow* child);
    // Rebuilds the recent-file entries of the File menu from the application's list.
    void UpdateRecentFiles();
    QMenu* recentMenu() const { return recentMenu_; }
    // The titles after a diagram was saved under a new name: each diagram window's and
    // the frame's.
    void OnTitleChanged();
    // Shows palette 0..2 with its default tool, or hides it and takes the pointer tool;
    // the other palettes hide.
    void OnTogglePalette(int palette);
    void HidePalettes();

    bool m_bShowEditBar = true;
    std::array<bool, 3> m_bShowPalette{};
    bool m_bPreview = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Watches every dialog of the program: when one closes, the diagram takes the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Everything the commands' states follow: all that UpdateCommands and
    // UpdateSimulationCommands read.
    struct CommandInputs {
        const DiagramWindow* child = nullptr;
        CommandState state;                  // the active window's, the application's
        std::vector<bool> editCommands;      // the view's edit commands, each enabled
        std::vector<bool> blockTools;        // each block tool's name or number still free
        int tool = -1;
        int flag32804 = 0;
        int modelCode = 0;
        bool simulating = false;
        std::vector<bool> simulationPanels;  // each simulation panel command checked
        std::string language;
        std::array<bool, 3> palettes{};
        friend bool operator==(const CommandInputs&, const CommandInputs&) = default;
    };
    CommandInputs commandInputs() const;

    void buildMenus();
    void buildToolbars();
    void buildStatusBar();
    QToolBar* makeBar(int titleString, Qt::ToolBarArea area, std::span<const int> commands, const QString& name);
    QAction* makeAction(int command);
    void run(int command);
    void onSubWindowActivated(QMdiSubWindow* window);
    void UpdateSimulationCommands();
    // The Window menu's entries of the open diagrams: "&1 name" ..., the active one checked.
    void UpdateWindowList();
    // Brings a diagram window to the top (restored when it was minimized).
    void ActivateChild(DiagramWindow* child);
    // The diagram window `step` places after the active one in the list, round the list.
    void ActivateNeighbour(int step);
    // The active diagram window's shown face (the diagram or the panel) takes the focus
    // and the frame becomes the active window, unless a modal dialog or a menu is open.
    void ReturnFocusToView();

    DorvikApplication& app_;
    QMdiArea* mdi_;
    std::map<int, QAction*> actions_;
    QToolBar* startBar_ = nullptr;
    QToolBar* topBar1_ = nullptr;
    QToolBar* topBar2_ = nullptr;
    QToolBar* editBar_ = nullptr;
    std::array<QToolBar*, 3> palettes_{};
    std::array<QLabel*, StatusPaneCount> panes_{};
    QMenu* recentMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QAction* windowListSeparator_ = nullptr;
    std::vector<QAction*> windowEntries_; // one per open diagram, hidden past the last
    std::unique_ptr<RelayCommands> relay_;   // the Relay menu and the program's relay link
    std::unique_ptr<DiagramPrinter> printer_; // the application's printer settings and print commands (see printer())
    bool destroying_ = false;
    // What the commands' states were last set for; none when an action may show another
    // state (Qt turns a check mark over as its action is triggered).
    std::optional<CommandInputs> shownCommands_;
};

} // namespace dorvik
