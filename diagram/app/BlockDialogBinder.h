#pragma once
// Gives a diagram view the block dialogs: the parameter dialog of a double-clicked
// block, the dialog of a function block being placed and the one-line text entry of a
// comment. One per diagram window, owned by it.
#include "diagram/view/DiagramView.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QObject>

namespace dorvik {

class BlockDialogBinder : public QObject, public DiagramDialogHooks {
    Q_OBJECT
public:
    BlockDialogBinder(DiagramView& view, const platform::StringTable& strings, platform::MessageSink& messages,
                      QObject* parent);

    bool RunPlacementDialog(CItemBase& block, BlockRunWords& run) override;
    void EditBlockParameters(int index) override;
    bool AskText(std::string& text) override;

private:
    DiagramView& view_;
    const platform::StringTable& strings_;
    platform::MessageSink& messages_;
};

} // namespace dorvik
