#pragma once
// The frame of one diagram window: it owns the document and its view, always shows
// maximized, and asks before it closes.
#include "diagram/view/DiagramView.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/DiagramModes.h"

#include <QMdiSubWindow>

class QStackedWidget;

#include <functional>
#include <memory>

namespace dorvik {

class DiagramWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    // `closeCheck` decides whether the window may close (the simulation, monitor and
    // save questions); true lets it close.
    DiagramWindow(std::unique_ptr<CMirelPCDoc> doc, const platform::StringTable& strings,
                std::function<bool(DiagramWindow&)> closeCheck, QWidget* parent = nullptr);
    ~DiagramWindow() override;

    CMirelPCDoc& Document() { return *doc_; }
    // The window's modes, which the view, the simulation and the relay commands read.
    const DiagramModes& Modes() const { return modes_; }
    // The commands that change them.
    void SetSimulating(bool on) { modes_.simulating = on; }
    void SetMonitoring(bool on) { modes_.monitoring = on; }
    void SetPanelView(bool on) { modes_.panelView = on; }
    void SetConnected(bool on) { modes_.connected = on; }
    void SetTransfers(bool uploading, bool downloading)
    {
        modes_.uploading = uploading;
        modes_.downloading = downloading;
    }
    // The title: the document's name as it is now.
    void UpdateTitle();
    DiagramView& View() { return *view_; }
    // Shows the window maximized whatever state it is asked for.
    void ActivateFrame();
    // Closes without asking (after the questions were answered).
    void CloseWithoutAsking();
    // The window shows `face` in place of the diagram view (the emulated panel), or the
    // view again for nullptr. The window takes `face` and keeps it for the next time.
    void ShowFace(QWidget* face);
    QWidget* ShownFace() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<CMirelPCDoc> doc_;
    DiagramModes modes_;
    QStackedWidget* faces_;
    DiagramView* view_;
    std::function<bool(DiagramWindow&)> closeCheck_;
    bool closing_ = false;
};

} // namespace dorvik
