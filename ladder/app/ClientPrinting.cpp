/*
 * Runs the print title and print dialogs, and opens, feeds and closes the print preview. Codes for
 * the preview go through sendPreview, which drops them when none is open. Mode.PreviewOpen,
 * preview_ and previewWindow_ together describe the open preview, and CmPageLayout sets all three.
 * CmPrint raises Mode.Busy and leaves it raised if a preview is open at its end. Activating the
 * editor window closes the preview.
 */
#include "ladder/app/ClientArea.h"

#include "ladder/app/SelvanApplication.h"
#include "ladder/app/MainWindow.h"
#include "ladder/print/FilePrintTitleDialog.h"
#include "ladder/print/PreviewSteps.h"
#include "ladder/params/DisplayText.h"

#include <QMdiSubWindow>

// Printing, the print dialogs and the print preview window.

namespace selvan {

// ---- printing and the print preview ---------------------------------------------------

void ClientArea::sendPreview(PreviewCode code)
{
    if (!app_.tables().Mode.PreviewOpen || !preview_) return;
    preview_->EvPreviewCode(static_cast<int>(code), PreviewCodeTag);
    if (code == PreviewCode::pvClose) {
        // The window is on its way out; a new preview may open before it is gone.
        preview_ = nullptr;
        previewWindow_ = nullptr;
    }
}

const lcd::LcdGlyphPictures& ClientArea::glyphPictures()
{
    // Built on first use and then kept, so the print dialog and the preview share one set.
    if (!glyphPictures_) glyphPictures_ = std::make_unique<lcd::LcdGlyphPictures>();
    return *glyphPictures_;
}

int ClientArea::runPrintDialog(QDialog& dialog)
{
    // A hook takes the place of the modal loop. It has to finish the dialog itself, since result()
    // stays 0 until something sets it.
    if (!printDialogHook_) return dialog.exec();
    printDialogHook_(dialog);
    return dialog.result();
}

void ClientArea::CmPrintTitle()
{
    ProgramTables& t = app_.tables();
    closeFind();
    FilePrintTitleDialog dialog(t, app_.strings(), &frame_);
    // 1 is QDialog::Accepted; any other result leaves Modified and the preview alone.
    if (runPrintDialog(dialog) == 1) {
        t.Mode.Modified = true;
        if (t.Mode.PreviewOpen) sendPreview(PreviewCode::pvRebuild);
    }
}

void ClientArea::CmPrint()
{
    ProgramTables& t = app_.tables();
    t.Mode.Busy = true;
    closeFind();
    RenderTextScreens();
    const PrinterChooser chooser = printerChooser_ ? printerChooser_ : PrinterChooser(&ChoosePrinterWithDialog);
    FilePrintDialog dialog(t, app_.runTables().Clock, app_.strings(), glyphPictures(), chooser, &frame_);
    const int result = runPrintDialog(dialog);
    // A job that did not print is said so, with the reason; one that printed says nothing.
    if (result == FilePrintDialog::ResultPrint && dialog.printResult().failed())
        app_.messages().show(PrintFailureMessage(dialog.printResult()));
    if (result == FilePrintDialog::ResultPreview) {
        // true keeps the stored first and last print lines, which false would reset to 1 and
        // DisplayRowCount.
        CmPageLayout(true);
    } else if (result == FilePrintDialog::ResultPrint && t.Mode.PreviewOpen) {
        sendPreview(PreviewCode::pvRebuild);
    }
    // No window activation follows a dialog here, so Busy is cleared as the editor's
    // activation would clear it; an open preview keeps it set.
    if (!t.Mode.PreviewOpen) t.Mode.Busy = false;
    t.Mode.CtrlDown = false;
}

void ClientArea::CmPageLayout(bool keepRange)
{
    ProgramTables& t = app_.tables();
    // An open preview is closed first, while preview_ still points to it; the pointer is replaced
    // further down.
    if (t.Mode.PreviewOpen) sendPreview(PreviewCode::pvClose);
    t.Mode.Busy = true;
    constexpr int SmallScreenHeight = 600;
    // A stored height of 600 hides the palette and 601 leaves it. The editor is placed again
    // because its rectangle depends on whether the palette shows.
    if (frame_.paletteVisible() && t.setting(Setting::ScreenHeight) <= SmallScreenHeight) {
        frame_.setPaletteVisible(false);
        placeEditor();
    }
    for (EditorCode code : PreviewOpeningCodes(t)) sendEditor(code);
    if (!keepRange) {
        t.setting(Setting::PrintFirstLine) = 1;
        t.setting(Setting::PrintLastLine) = DisplayRowCount;
    }
    const int height = t.Mode.LargeFonts ? PrintPreviewWindow::WindowHeightLargeFonts : PrintPreviewWindow::WindowHeight;
    t.Mode.PreviewOpen = true;
    auto* preview = new PrintPreviewWindow(t, app_.runTables().Clock, app_.strings(), glyphPictures(),
                                     static_cast<PreviewServices&>(*this));
    QMdiSubWindow* window = addSubWindow(preview, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("PreviewWindow"));
    window->setWindowTitle(text(1034));
    window->setWindowIcon(frame_.windowIcon());
    window->setOption(QMdiSubWindow::RubberBandResize, false);
    // Both pointers are set before the window is shown and activated, because onSubWindowActivated
    // recognises the preview by them.
    preview_ = preview;
    previewWindow_ = window;
    preview->SetupWindow();
    window->setGeometry(2, 2, PrintPreviewWindow::WindowWidth, height);
    window->setFixedSize(PrintPreviewWindow::WindowWidth, height);
    window->show();
    setActiveSubWindow(window);
    preview->setFocus();
    RenderTextScreens();
}

void ClientArea::RestorePalette()
{
    // Does nothing while the palette shows, so a caller need not know whether CmPageLayout hid it.
    if (!frame_.paletteVisible()) {
        frame_.setPaletteVisible(true);
        placeEditor();
    }
}

void ClientArea::onSubWindowActivated(QMdiSubWindow* window)
{
    // Qt passes null when no subwindow is active any more; an open preview then stays open.
    if (!window) return;
    if (window == editorWindow_ && app_.tables().Mode.PreviewOpen) {
        sendPreview(PreviewCode::pvClose);
    } else if (window == previewWindow_ && preview_) {
        preview_->EvMDIActivate();
    }
}

} // namespace selvan
