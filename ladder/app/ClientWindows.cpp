#include "ladder/app/ClientArea.h"

#include "ladder/editor/EditorGeometry.h"
#include "ladder/app/SelvanApplication.h"
#include "ladder/app/MainWindow.h"
#include "ladder/program/ProgramCheck.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/link/DeviceOperations.h"

#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>

// The editor window in the client: creating, placing and driving it, what the file
// commands and the editor ask of the client, and closing.

namespace selvan {

// ---- editor -----------------------------------------------------------------------------

EditorWindow* ClientArea::editor() const { return editor_.data(); }

void ClientArea::aimEditorChannel() { channel_.EditorHwnd = ticksPaused_ ? nullptr : editor_.data(); }

void ClientArea::sendEditor(EditorCode code)
{
    aimEditorChannel();
    channel_.Send(code);
}

void ClientArea::CreateEditor()
{
    ProgramTables& t = app_.tables();
    auto* child = new EditorWindow(EditorContext{t, app_.editorState(), app_.runTables(), app_.panelState(),
                                                static_cast<ClientRequestPoster&>(*this), app_.messages(),
                                                app_.strings(), &linkState_,
                                                [this](int stringId) { ShowRunModeText(stringId); }});
    child->setViewTexts(LoadEditorViewTexts(app_.strings()));
    // The simulation dialogs keep off the menus and the toolbar, wherever they are now.
    child->simulationDialogs().setFrameBars([this] {
        std::vector<WindowBox> bars;
        const QWidget* shown[] = {frame_.menuBar(), frame_.mainToolbar()};
        for (const QWidget* bar : shown) {
            if (!bar || !bar->isVisible()) continue;
            const QPoint at = bar->mapToGlobal(QPoint(0, 0));
            bars.push_back({at.x(), at.y(), bar->width(), bar->height()});
        }
        return bars;
    });
    // No caption, no sizing frame, no maximize box: the editor fills the client area.
    editorWindow_ = addSubWindow(child, Qt::SubWindow | Qt::FramelessWindowHint);
    editorWindow_->setObjectName(QStringLiteral("EditorWindow"));
    editorWindow_->setWindowTitle(QStringLiteral("Editor"));
    editorWindow_->setOption(QMdiSubWindow::RubberBandResize, false);
    editor_ = child;
    placeEditor();
    t.setting(Setting::RowsPerPage) = RowsPerPageFor(StoredScreenMetrics(t));
    editorWindow_->show();
    // The editor's own set-up: the model layout and the new program's defaults.
    sendEditor(EditorCode::ecNewProgram);
    // The view that LadderView names; here it only shows or hides the element palette.
    frame_.setPaletteVisible(t.Mode.LadderView);
    placeEditor();
}

void ClientArea::ResetEditor()
{
    placeEditor();
    sendEditor(EditorCode::ecNewProgram);
}

void ClientArea::placeEditor()
{
    ProgramTables& t = app_.tables();
    const bool palette = frame_.paletteVisible();
    const QSize area = viewport()->size();
    const ScreenMetrics screen = ScreenMetricsForClient(area.width(), area.height(), t.Mode.LargeFonts, palette);
    StoreScreenMetrics(t, screen);
    if (!editorWindow_) return;
    // A page that the window no longer holds (or has room to grow) keeps its top row.
    if (t.Mode.LadderView && palette) FitRowsPerPage(t, app_.editorState(), RowsPerPageFor(screen));
    const EditorRect r = EditorPlacement(screen, palette);
    editorWindow_->setGeometry(r.x, r.y, r.width, r.height);
}

void ClientArea::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    placeEditor();
    sendEditor(EditorCode::ecRefresh);
    // The view is laid out anew for the client area (the element palette shown or hidden
    // with a change of view lands here after the change): the dialogs shown keep clear
    // of its work where it is now.
    if (EditorWindow* e = editor()) e->simulationDialogs().KeepClearOfView();
}

void ClientArea::focusInEvent(QFocusEvent* event)
{
    QMdiArea::focusInEvent(event);
    sendEditor(EditorCode::ecRefresh);
}

// ---- file command host ------------------------------------------------------------------

bool ClientArea::CheckProgram()
{
    return selvan::CheckProgram(app_.tables(), app_.messages()) == 0;
}

void ClientArea::RenderTextScreens() { selvan::RenderTextScreens(app_.tables()); }

void ClientArea::ResetRunStates()
{
    linkState_.ClearInsteadChosen = false;     // the password dialog's clear-instead choice
    app_.panelState().PanelOverlayTicks = 0;   // the emulated panel's notice counter
}

void ClientArea::ShowFileName(const std::string& name)
{
    frame_.statusPanes().setText(StatusPanes::FileName, QString::fromStdString(name));
}

void ClientArea::ShowModeText(const std::string& mode)
{
    frame_.statusPanes().setText(StatusPanes::Mode, QString::fromStdString(mode));
}

void ClientArea::ShowModelText(const std::string& model)
{
    frame_.statusPanes().setText(StatusPanes::Model, QString::fromStdString(model));
}

void ClientArea::SetRecentMenuItems(std::span<const RecentMenuItem> items)
{
    QStringList texts;
    for (const RecentMenuItem& item : items) texts << QString::fromStdString(item.text);
    frame_.setRecentItems(texts);
}

// ---- requests of the editor -------------------------------------------------------------

void ClientArea::Post(ClientRequest request)
{
    QMetaObject::invokeMethod(this, [this, request] { EvEditorRequest(request); }, Qt::QueuedConnection);
}

void ClientArea::ResetPanelFocus()
{
    if (editor_) editor_->panelInput().FocusPanelKey = 0;
}

void ClientArea::EvEditorRequest(ClientRequest request)
{
    // A request that arrives while a device operation shows a box waits for nothing: it
    // is left out, so that one exchange at a time is on the line.
    if (device_->Exchanging()) return;
    // Run and stop go to the relay while linked and to the simulation otherwise.
    switch (request) {
    case ClientRequest::crRun:
    case ClientRequest::crRun2: ResetPanelFocus(); CmRun(); break;
    case ClientRequest::crStop:
    case ClientRequest::crStop2: ResetPanelFocus(); CmStop(); break;
    default: device_->EvEditorRequest(request); break;
    }
    updateCommandStates();
}

// ---- closing ----------------------------------------------------------------------------

bool ClientArea::CanClose()
{
    return CanCloseApplication(app_.tables(), app_.messages(), *this);
}

bool ClientArea::checkProgramRefuses() { return !CheckProgram(); }

void ClientArea::saveProgram() { files_->CmFileSave(); }

void ClientArea::closeEditor()
{
    // The preview's closing steps still reach the editor.
    if (app_.tables().Mode.PreviewOpen) sendPreview(PreviewCode::pvClose);
    if (editorWindow_) editorWindow_->close();
}

void ClientArea::closeChildWindows()
{
    if (app_.tables().Mode.PreviewOpen) sendPreview(PreviewCode::pvClose);
    delete previewWindow_.data();
    delete editorWindow_.data();
    channel_.EditorHwnd = nullptr;
}

void ClientArea::stopTimers()
{
    tickTimer_.stop();
    secondTimer_.stop();
    minuteTimer_.stop();
    files_->Timer9104Running = false;
}

} // namespace selvan
