#pragma once
// The file commands' dialogs on Qt: the open and save dialogs for ".lqd" programs (the
// save dialog asks before it replaces a file), the model dialog, the wait indication
// and the notice after a save.
#include "ladder/app/FileCommandHost.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"

#include <QString>

#include <functional>

class QWidget;

namespace platform {
class MessageSink;
class StringTable;
}

namespace selvan {

// Filter of the open and save dialogs.
constexpr int ProgramFilterText = 1006;
// Text of the notice shown after every save that reached the file.
constexpr int SavedNoticeText = 26001;
constexpr int SavedNoticeCaption = 1003;

// The Qt name filter of a filter text such as "Ladder programs (*.lqd)|*.lqd|All
// files (*)|*": description and pattern pairs separated by "|". A description without
// its pattern in brackets gets it appended.
QString QtNameFilter(const QString& filterText);

class ProgramFileDialogs : public FileCommandDialogs {
public:
    // Called after the model dialog's OK, with the new model (the editor's panel layout).
    using ModelChosen = std::function<void(int model)>;

    ProgramFileDialogs(ProgramTables& tables, PanelState& panel, const platform::StringTable& strings,
                       platform::MessageSink& messages, QWidget* parent, ModelChosen onModelChosen = {});

    FileChoice ChooseOpenFile() override;
    FileChoice ChooseSaveFile() override;
    bool RunModelDialog() override;
    void ShowWaitDialog() override;
    void CloseWaitDialog() override;
    void ShowSavedDialog() override;

private:
    QString filter() const;
    FileChoice chooseFile(bool save) const;

    ProgramTables& tables_;
    PanelState& panel_;
    const platform::StringTable& strings_;
    platform::MessageSink& messages_;
    QWidget* parent_;
    ModelChosen onModelChosen_;
    int waitDepth_ = 0;
};

} // namespace selvan
