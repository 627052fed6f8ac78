/*
 * Runs the modal dialogs of the file commands and hands back only their outcome; no program file
 * is read or written here. Opening and saving share chooseFile, which takes its name filter from
 * the string table at each call. The wait calls nest through waitDepth_, so every ShowWaitDialog
 * needs its own CloseWaitDialog.
 */
#include "ladder/app/ProgramFileDialogs.h"

#include "ladder/app/FileCommands.h"
#include "ladder/app/TypeDialog.h"
#include "ladder/program/ShellText.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

namespace selvan {

// Qt wants ";;" between filters and spaces between patterns: "Ladder (*.lqd)|*.lqd|Other|*.a;*.b"
// becomes "Ladder (*.lqd);;Other (*.a *.b)".
QString QtNameFilter(const QString& filterText)
{
    const QStringList parts = filterText.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs; an unpaired last one, such as the empty part after a closing "|",
    // is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString pattern = parts[i + 1].trimmed();
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.isEmpty() || pattern.isEmpty()) continue;
        // Qt takes the patterns from the brackets, so a description that has them is used alone
        // and its pattern part has no effect.
        filters << (description.contains(QLatin1Char('(')) ? description
                                                            : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    if (filters.isEmpty()) filters << QStringLiteral("*.lqd");
    return filters.join(QStringLiteral(";;"));
}

ProgramFileDialogs::ProgramFileDialogs(ProgramTables& tables, PanelState& panel, const platform::StringTable& strings,
                                       platform::MessageSink& messages, QWidget* parent, ModelChosen onModelChosen)
    : tables_(tables), panel_(panel), strings_(strings), messages_(messages), parent_(parent),
      onModelChosen_(std::move(onModelChosen))
{
}

QString ProgramFileDialogs::filter() const
{
    return QtNameFilter(shellText(strings_, ProgramFilterText));
}

FileChoice ProgramFileDialogs::chooseFile(bool save) const
{
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(filter());
    dialog.setDefaultSuffix(QStringLiteral("lqd"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);   // Save asks before it replaces a file
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return FileChoice::cancel();
    // The path leaves as bytes in the encoding Qt uses for file names.
    return FileChoice::ok(QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString());
}

FileChoice ProgramFileDialogs::ChooseOpenFile() { return chooseFile(false); }

FileChoice ProgramFileDialogs::ChooseSaveFile() { return chooseFile(true); }

bool ProgramFileDialogs::RunModelDialog()
{
    TypeDialog dialog(tables_, panel_, strings_, parent_);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The callback is optional, and calling an empty std::function would throw.
    if (onModelChosen_) onModelChosen_(tables_.ModelCode());
    return true;
}

void ProgramFileDialogs::ShowWaitDialog()
{
    // Qt stacks override cursors, so only the outermost call sets one and a single restore undoes
    // it.
    if (waitDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void ProgramFileDialogs::CloseWaitDialog()
{
    // The test for a positive depth makes a surplus close do nothing, instead of unbalancing the
    // next wait.
    if (waitDepth_ > 0 && --waitDepth_ == 0) QApplication::restoreOverrideCursor();
}

void ProgramFileDialogs::ShowSavedDialog()
{
    platform::Message notice;
    notice.textId = SavedNoticeText;
    notice.captionId = SavedNoticeCaption;
    notice.icon = platform::MessageIcon::Information;
    messages_.show(notice);
}

} // namespace selvan
