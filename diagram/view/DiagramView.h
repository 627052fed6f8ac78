#pragma once
// The view of one diagram window: the diagram's pages on one white canvas, centred in
// both directions when smaller than the window, at a zoom, in a scrolled area. The
// diagram belongs to the document; the view keeps the zoom, the scroll position, the
// mode flags and the editor (tool, selection, drags), paints, and forwards the mouse
// to the editor.
#include "diagram/editor/DiagramClipboard.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/DiagramInfo.h"
#include "diagram/model/DiagramModes.h"
#include "diagram/model/QtMessageDialogs.h"
#include "diagram/model/ViewGeometry.h"
#include "diagram/view/BlockPictures.h"
#include "diagram/view/EditorController.h"
#include "diagram/view/Junctions.h"
#include "diagram/view/ViewMapping.h"
#include "platform/StringTable.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QMenu;

namespace dorvik {

class CPageCountDlg;

// The dialogs the mouse opens on blocks and comments; the block dialogs provide them.
class DiagramDialogHooks {
public:
    virtual ~DiagramDialogHooks() = default;
    // The parameter dialog of a timer, counter, clock or comparator being placed; the
    // run-time words it sets go to `run` (EditorHost::RunPlacementDialog).
    virtual bool RunPlacementDialog(CItemBase& block, BlockRunWords& run) = 0;
    // The parameter dialog of block `index` of the diagram (double click).
    virtual void EditBlockParameters(int index) = 0;
    // The in-place text entry of a comment; false for cancel.
    virtual bool AskText(std::string& text) = 0;
};

// The cursor of a shape number (the editor's and the simulation's); nothing for the
// plain pointer.
std::optional<QCursor> DiagramCursor(int cursor);

class DiagramView : public QAbstractScrollArea, private EditorHost {
    Q_OBJECT
public:
    // `modes`: the window's modes, which the view reads and never changes.
    DiagramView(CMirelPCDoc& doc, const DiagramModes& modes, const platform::StringTable& strings,
                QWidget* parent = nullptr);
    ~DiagramView() override;

    const DiagramModes& Modes() const { return modes_; }
    CMirelPCDoc& GetDocument() { return doc_; }
    const CMirelPCDoc& GetDocument() const { return doc_; }

    // Scroll sizes from the page count and zoom, and the comments measured (after a
    // diagram was read or created, and after every change the document reports).
    void OnInitialUpdate();
    ScrollSize GetScrollSize() const { return DiagramScrollSize(Pages(), m_fZoom); }
    // The diagram's page count (1 to 8), kept by the diagram.
    int Pages() const { return doc_.m_diagram.m_nPages; }
    void SetPageCount(int pages);
    void SetZoom(float zoom);
    // Zoom in x1.25 below 4.16 and out x0.8 above 0.2402, never in panel view; reset
    // to 0.8.
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomReset();
    bool CanZoomIn() const { return !modes_.panelView && dorvik::CanZoomIn(m_fZoom); }
    bool CanZoomOut() const { return !modes_.panelView && dorvik::CanZoomOut(m_fZoom); }

    // The editor: tool, selection and mouse state.
    EditorController& Editor() { return editor_; }
    const EditorController& Editor() const { return editor_; }
    // The editing operations the mouse calls; the view's own on the editing layer until
    // others are given (the view does not own those; null: its own again).
    void SetDialogHooks(DiagramDialogHooks* hooks) { hooks_ = hooks; }
    void SetMessageSink(platform::MessageSink* sink) { messages_.replaceWith(sink); }
    // Where the view shows its notices.
    platform::MessageSink& Messages() { return messages_; }
    // The program's clipboard, which every diagram window shares (the application owns
    // it); without one, Cut, Copy and Paste do nothing.
    void SetClipboard(editor::DiagramClipboard* clipboard) { clipboard_ = clipboard; }
    // How a context menu is run (tests replace it); the result is the chosen command, 0 none.
    void SetContextMenuRunner(std::function<int(QMenu&)> runner) { menuRunner_ = std::move(runner); }

    // Edit commands on the selection through the editing operations: Cut, Copy, Paste,
    // Paste here (at the last right press), Delete, Select All and the four Align
    // commands. Whether one may run now (not in panel view, not simulating or
    // monitoring, a selection or clipboard contents as each needs); false for other
    // commands. Running one returns false for other commands.
    bool CanRunEditCommand(int command) const;
    bool RunEditCommand(int command);
    void OnEditDelete();
    void OnEditSelectAll();
    // After undo and redo replaced the lists.
    void OnDiagramReplaced();
    // Selects block `index` alone and scrolls it to the middle (the find dialog).
    void ShowFoundBlock(int index);

    // Records the comments' sizes as the view measures them on its screen: in diagram
    // units, which hit tests and the edits that keep comments on the pages read, and at
    // the view's zoom with their output corners, which the diagram file keeps
    // (MeasureComments); the view does so itself when the zoom, the page count, the
    // screen or the whole diagram changes, the editing operations for each comment an
    // edit makes, re-texts or moves (MeasureComment, which the view hands them), others
    // after they change a comment. Painting and scrolling do not.
    void MeasureComments();
    void MeasureComment(CTextLabel& comment);
    // A comment text's size in pixels at the view's zoom, as the view draws it.
    LogicalPoint CommentTextSize(const std::string& text) { return MeasureText(text, m_fZoom); }
    // A comment text's size in diagram units: at every zoom the view shows
    // (ReachableZooms), the text drawn there fits inside it.
    LogicalPoint CommentTextUnits(const std::string& text);

    // The view port now: client size, scroll position, zoom, pages.
    ViewPort Port() const;
    // Renders the diagram as the next paint would, into an image of the client size, or of
    // `area` (client pixels) alone: what a paint of that exposed part shows.
    QImage RenderDiagram();
    QImage RenderDiagram(const QRect& area);
    BlockPictures& Pictures() { return pictures_; }
    // The run-time table of this window's diagram: the simulation, the monitor and the
    // panel write it, the painters read it. It is the view's, as the diagram is the
    // document's, so it exists before any simulation and outlives every run.
    DiagramRunState& RunState() { return run_; }
    const DiagramRunState& RunState() const { return run_; }
    // Repaints what of the view's blocks and wires would be drawn differently from the
    // run-time table and the values under the blocks than the paints since the last paint
    // of the whole view drew them (after a read of the monitored relay's states, values or
    // presets): the area of each block and wire that shows differently, the whole view
    // when what was drawn is not known; nothing when they show the same, or while the
    // view is out of sight.
    void RepaintRunChanges();

    float m_fZoom = DefaultZoom;
    int m_bFlag32804 = 1; // toggled by command 32804; nothing else reads it
    std::string m_strDeviceText;
    // The page-count dialog of this view while it is open.
    QPointer<CPageCountDlg> m_dlgPageCount;

    // The highest page on which a block, a comment or a route point lies; 1 when none
    // does.
    int HighestUsedPage() const { return doc_.m_diagram.HighestUsedPage(); }

signals:
    // The page under the cursor at a click in the diagram (status pane 5).
    void pageClicked(int page);
    void zoomChanged(float zoom);
    // A command chosen from a context menu, or the pointer tool asked for by a right press.
    void commandRequested(int command);
    // The diagram or the selection changed (the frame updates its commands).
    void diagramEdited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // EditorHost
    void SetPageText(int page) override { emit pageClicked(page); }
    void ShowMessage(int text) override;
    void ShowErrorText(std::string_view text) override;
    bool AskText(std::string& text) override;
    bool RunPlacementDialog(CItemBase& block, BlockRunWords& run) override;
    void EditBlockParameters(int index) override;
    void ShowContextMenu(int menu, const ContextMenuState& state) override;
    void SetCursorShape(int cursor) override;
    void SelectPointerTool() override;
    void Repaint() override;
    bool ClipboardHasData() override { return clipboard_ != nullptr && clipboard_->HasData(); }

    // The size of a text in output pixels at a zoom, as the view draws comments.
    LogicalPoint MeasureText(const std::string& text, float zoom);
    // How the view measures a comment's text at a zoom for the comment.
    CommentTextMeasure commentMeasure(float zoom);
    // Forgets every measured size when the screen's resolution is not that of the sizes.
    void followScreen();
    // Paints `region` (client pixels) of the diagram into `image`, made the client's size.
    void render(QImage& image, const QRegion& region);
    void updateScrollBars();
    // Measures every comment when the screen's resolution differs from their last measure.
    void measureOnNewScreen();
    platform::MessageSink& messages() { return Messages(); }

    CMirelPCDoc& doc_;
    const DiagramModes& modes_;
    const platform::StringTable& strings_;
    DorvikMessageSink ownMessages_;
    platform::MessageSinkSwitch messages_{ownMessages_};
    editor::CommentMeasure measureComment_;
    DiagramDialogHooks* hooks_ = nullptr;
    editor::DiagramClipboard* clipboard_ = nullptr;
    std::function<int(QMenu&)> menuRunner_;
    DiagramRunState run_;
    // What the view shows of the run-time table: the modes and, in list order, each
    // block's and each wire's entry, and the line of values under each block.
    struct ShownRun {
        int simulating = 0;
        int monitoring = 0;
        std::vector<BlockRunState> blocks;
        std::vector<std::string> lines;
        std::vector<WireRunState> wires;
        bool operator==(const ShownRun&) const = default;
    };
    ShownRun shownRunNow() const;
    // As the last paint of the whole view and the repaints of what changed since left it;
    // none when a paint of part of it drew other values.
    std::optional<ShownRun> shownRun_;
    EditorController editor_;
    BlockPictures pictures_;
    QImage frame_;
    // The sizes of comment texts on a screen of measuredDpi_: in pixels at measuredZoom_,
    // and in diagram units.
    static constexpr std::size_t MeasuredTextsKept = 4096;
    std::unordered_map<std::string, LogicalPoint> measured_;
    float measuredZoom_ = 0.0f;
    std::unordered_map<std::string, LogicalPoint> measuredUnits_;
    // Each font the reachable zooms draw comments with, at the smallest zoom that draws
    // with it (where a text in it takes the most units).
    struct ZoomFont {
        float zoom;
        QFont font;
        QFontMetrics metrics;
    };
    std::vector<ZoomFont> zoomFonts_;
    QSize measuredDpi_;
    QSize commentsDpi_; // the screen's resolution at the last measure of every comment
};

} // namespace dorvik
