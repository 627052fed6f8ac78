/*
 * Links a diagram view to the block dialogs. The constructor registers the object as the view's
 * dialog hooks, and each hook then gathers the document, the mode flags and the run state from the
 * view at the moment of the call. Results go back through the return value, the passed text or a
 * repaint of the view.
 */
#include "diagram/app/BlockDialogBinder.h"

#include "diagram/app/SimulatingPinOps.h"
#include "diagram/app/SimulationController.h"
#include "diagram/view/DiagramWindow.h"
#include "diagram/dialogs/BlockDialogs.h"
#include "diagram/model/DiagramDocument.h"

#include <QCursor>

namespace dorvik {

BlockDialogBinder::BlockDialogBinder(DiagramView& view, const platform::StringTable& strings,
                                     platform::MessageSink& messages, QObject* parent)
    : QObject(parent), view_(view), strings_(strings), messages_(messages)
{
    view_.SetDialogHooks(this);
}

bool BlockDialogBinder::RunPlacementDialog(CItemBase& block, BlockRunWords& run)
{
    CMirelPCDoc& doc = view_.GetDocument();
    // Without a model no dialog can be built, and the hook still reports success.
    if (!doc.Model()) return true;
    DiagramPinOps pins(doc.m_diagram);
    QtBlockDialogRunner windows(*doc.Model(), strings_, messages_, &view_);
    BlockEditContext ctx{doc.m_diagram, *doc.Model(), doc.m_nModelCode, pins, messages_, strings_,
                         view_.Modes().simulating, view_.Modes().monitoring, &run};
    // The namespace is needed: a bare name would find this method instead of the free function.
    return dorvik::RunPlacementDialog(ctx, block, windows);
}

void BlockDialogBinder::EditBlockParameters(int index)
{
    SimulationController* sim = nullptr;
    // The simulation is found through the QObject parent; with a parent that is no diagram window
    // the pins work without one.
    if (auto* child = qobject_cast<DiagramWindow*>(parent())) sim = SimulationController::Find(*child);
    SimulatingPinOps pins(view_.GetDocument().m_diagram, sim ? &sim->Simulation() : nullptr);
    if (OpenBlockDialog(view_.GetDocument(), index, &view_, strings_, messages_,
                        {view_.Modes().simulating, view_.Modes().monitoring, &view_.RunState()}, &pins))
        view_.viewport()->update();
}

bool BlockDialogBinder::AskText(std::string& text)
{
    TextInputDialog dlg(QString::fromStdString(text), strings_, &view_);
    dlg.SetPosition(QCursor::pos());
    // A cancelled entry leaves the caller's text as it was.
    if (dlg.exec() != QDialog::Accepted) return false;
    text = dlg.Text().toStdString();
    return true;
}

} // namespace dorvik
