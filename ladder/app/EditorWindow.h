#pragma once
// EditorWindow: the single ladder editor window, an MDI child of the client. It owns the
// editor's command hub, through which the rest of Selvan drives it with editor codes,
// and it is the view the hub repaints and scrolls.
#include "ladder/editor/EditorCommandHub.h"
#include "ladder/editor/EditorState.h"
#include "ladder/editor/LadderEditorOperations.h"
#include "ladder/editor/LadderFindReplace.h"
#include "ladder/editor/QtSimulationDialogs.h"
#include "ladder/link/DeviceLinkState.h"
#include "ladder/panel/EmulatedPanel.h"
#include "ladder/panel/PanelKeyDispatch.h"
#include "ladder/panel/PanelLcdRefresh.h"
#include "ladder/panel/PanelViewInput.h"
#include "ladder/panel/PanelViewPainter.h"
#include "ladder/params/QtElementDialogs.h"
#include "ladder/program/MessageCodes.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/BlockScanSteps.h"
#include "ladder/sim/LocalClock.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"
#include "ladder/view/EditorViewTexts.h"
#include "ladder/view/LadderViewInput.h"
#include "ladder/view/LadderViewPainter.h"
#include "ladder/view/LadderViewShown.h"
#include "platform/StringTable.h"

#include <QWidget>

#include <functional>

namespace selvan {

// Which parts of the editor window this build has; the client offers the commands that
// need a part only while the editor has it.
struct EditorFeatures {
    bool findReplace = false;          // the find and replace dialogs
    bool mouseTools = false;           // editing with the palette's tools
    bool simulationDialogs = false;    // the simulation input dialogs
    bool panelView = false;            // the device-panel view
    bool operator==(const EditorFeatures&) const = default;
};

// The program-wide state the editor works on.
struct EditorContext {
    ProgramTables& tables;
    EditorState& editor;
    RunTimeTables& run;
    PanelState& panel;
    ClientRequestPoster& client;
    platform::MessageSink& messages;
    const platform::StringTable& strings;
    // The linked relay's state the client keeps: the password dialog's clear-instead
    // choice and the firmware version (none: no relay, nothing chosen, version "x.x").
    const DeviceLinkState* link = nullptr;
    // Shows a string of the language library as the status bar's mode text (empty: not shown).
    std::function<void(int)> modeText = {};
};

class EditorWindow : public QWidget, public EditorCodeReceiver, private EditorView, private PanelKeyInput {
    Q_OBJECT
public:
    explicit EditorWindow(EditorContext context, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // An editor code (tag 3333); the hub handles it before this returns.
    int EditorCommand(int code, int tag) override { return hub_.EditorCommand(code, tag); }
    EditorCommandHub& hub() { return hub_; }
    LadderEditor& ladderEditor() { return ops_.editor(); }
    // The keyboard, mouse and scroll bar of the ladder view.
    LadderViewInput& viewInput() { return viewInput_; }
    LadderFindReplace& findReplace() { return find_; }
    QtSimulationDialogs& simulationDialogs() { return dialogs_; }
    const EditorFeatures& features() const { return features_; }
    void setFeatures(const EditorFeatures& features) { features_ = features; }
    // The texts the views draw (mode caption, header labels, status-list headings).
    void setViewTexts(EditorViewTexts texts) { viewTexts_ = std::move(texts); }

    // The vertical scroll range and position the hub last set (display rows).
    int scrollFirst() const { return scrollFirst_; }
    int scrollLast() const { return scrollLast_; }
    int scrollPos() const { return scrollPos_; }

    // The device-panel view's mouse and keys (for tests and the client's forwarding).
    PanelViewInput& panelInput() { return panelInput_; }
    // The emulated relay's key state machine.
    PanelKeys& panelKeys() { return panelKeys_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // EditorView.
    void Repaint(bool erase) override;
    void RepaintChanges() override;
    void SetScrollRange(int first, int last) override;
    void SetScrollPos(int position) override;
    void CloseEditorWindow() override;

    // What the ladder view's paint is given besides the tables.
    LadderPaintEnvironment paintEnvironment() const;

    // PanelKeyInput.
    void PanelKeyDown(int key) override;
    void PanelKeyUp(int key) override;
    // The panel view is shown and its input placed for the window's screen.
    bool PanelViewShown();
    void ApplyPanelEffect(const PanelInputEffect& effect);

    EditorContext context_;
    QtElementDialogs elementDialogs_;
    LadderEditorOperations ops_;
    LadderViewInput viewInput_;
    LadderFindReplace find_;
    SeededRunningDigits runningDigits_;
    EmulatedPanel panelRoutines_;
    QtSimulationDialogs dialogs_;
    SystemLocalClock localClock_;
    BlockScanSteps scan_{panelRoutines_, localClock_};
    EditorCommandHub hub_;
    EditorFeatures features_;
    EditorViewTexts viewTexts_;
    LadderViewPainter painter_;
    LadderViewShown shown_;
    PanelLcdRefresh panelRefresh_;
    PanelLinkState panelLink_;
    PanelViewPainter panelPainter_;
    PanelKeys panelKeys_;
    PanelKeyDispatch panelKeyHandler_;
    PanelViewInput panelInput_;
    int scrollFirst_ = 0;
    int scrollLast_ = 0;
    int scrollPos_ = 0;
};

} // namespace selvan
