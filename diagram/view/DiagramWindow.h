#pragma once
// The frame of one diagram window: it owns the document and its view, always shows
// maximized, and asks before it closes.
#include "diagram/view/DiagramView.h"
#include "diagram/model/DiagramDocument.h"

#include <QMdiSubWindow>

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
    DiagramView& View() { return *view_; }
    // Shows the window maximized whatever state it is asked for.
    void ActivateFrame();
    // Closes without asking (after the questions were answered).
    void CloseWithoutAsking();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<CMirelPCDoc> doc_;
    DiagramView* view_;
    std::function<bool(DiagramWindow&)> closeCheck_;
    bool closing_ = false;
};

} // namespace dorvik
