#pragma once
// PrintPreviewWindow: the print preview, an MDI child that shows one page of the printed
// document at a time, composed like the printout at the preview's fixed scale; its
// vertical scroll bar selects the page. It takes PreviewCode messages (tag 7777) and
// ignores every other tag.
#include "ladder/print/PageContext.h"
#include "ladder/print/PagePainter.h"
#include "ladder/print/PagePlan.h"
#include "ladder/print/PrintLabels.h"
#include "ladder/program/MessageCodes.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/SimClock.h"
#include "platform/StringTable.h"

#include <QWidget>

class QScrollBar;

namespace lcd {
class LcdGlyphPictures;
}

namespace selvan {

// What the preview needs from the application around it.
class PreviewServices {
public:
    virtual ~PreviewServices() = default;
    virtual void SendEditor(EditorCode code) = 0;
    // Docks the element palette again (ladder view) when it is hidden.
    virtual void RestorePalette() = 0;
};

class PrintPreviewWindow : public QWidget {
    Q_OBJECT
public:
    // The size of the preview window, and its height with large fonts.
    static constexpr int WindowWidth = 785;
    static constexpr int WindowHeight = 500;
    static constexpr int WindowHeightLargeFonts = 488;

    PrintPreviewWindow(ProgramTables& t, const SimClock& clock, const platform::StringTable& strings,
                 const lcd::LcdGlyphPictures& pictures, PreviewServices& services, QWidget* parent = nullptr);
    ~PrintPreviewWindow() override;

    // Labels, range clamp, plan, page count, scroll range; page 1.
    void SetupWindow();
    // PreviewCode messages; any tag but PreviewCodeTag is ignored. Always answers 0.
    int EvPreviewCode(int code, int tag);
    void EvVScroll(int code, int position);
    // Activation: sets Busy while the preview is open.
    void EvMDIActivate();

    int currentPage() const { return current_; }
    int PreviewPageCount() const { return plan_.TotalPages; }
    const PagePlan& plan() const { return plan_; }
    QScrollBar* scrollBar() const { return scroll_; }
    // The page being shown, as composed for the screen.
    PageDrawing composeCurrentPage() const;
    // The first and last printed row of the shown ladder page (1-based).
    std::pair<int, int> PreviewPageLines() const;

    // Number of paints so far (tests).
    int paintCount() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void goToPage(int page);
    void closingSteps();

    ProgramTables& t_;
    const SimClock& clock_;
    const platform::StringTable& strings_;
    PreviewServices& services_;
    PrintLabels labels_;
    PagePlan plan_;
    PagePainter painter_;
    QScrollBar* scroll_ = nullptr;
    int current_ = 0;
    int paints_ = 0;
    bool closed_ = false;
};

} // namespace selvan
