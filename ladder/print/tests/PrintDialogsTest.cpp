// The print dialog's proposals and choices, and the title dialog's limits.
#include "ladder/print/FilePrintDialog.h"
#include "ladder/print/FilePrintTitleDialog.h"
#include "ladder/print/tests/PrintTestPrograms.h"
#include "lcd/LcdGlyphPictures.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>

using namespace selvan;
using namespace selvan::printtest;

namespace {

struct DialogFixture : ::testing::Test {
    // Builds a dialog on the given tables. The print callback returns false and touches no
    // printer, so the tests need none.
    std::unique_ptr<FilePrintDialog> dialog(ProgramTables& t)
    {
        return std::make_unique<FilePrintDialog>(t, clock, strings, pictures, [](QPrinter&, QWidget*) { return false; });
    }
    SimClock clock;
    platform::StringTable strings;
    lcd::LcdGlyphPictures pictures;
};

} // namespace

TEST_F(DialogFixture, ProposesOneToTheLastUsedRow)
{
    auto t = EmptyProgram(0);
    auto empty = dialog(*t);
    // When LRT_PRINT_LOOK names a directory, both dialogs are also saved there as pictures, with
    // the English strings loaded for it. The checks below use the dialog built before that.
    if (const QByteArray look = qgetenv("LRT_PRINT_LOOK"); !look.isEmpty()) {
        strings.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/selvan/strings-en.txt");
        dialog(*t)->grab().save(QString::fromLocal8Bit(look) + QStringLiteral("/print-dialog.png"));
        FilePrintTitleDialog(*t, strings).grab().save(QString::fromLocal8Bit(look) + QStringLiteral("/title-dialog.png"));
    }
    EXPECT_EQ(empty->firstEdit()->text(), "1");
    // An empty program proposes the whole grid of 200 lines.
    EXPECT_EQ(empty->lastEdit()->text(), "200");

    SetLine(*t, 29, "I1-      7Q1");
    for (int r : {3, 8, 10, 20, 25}) AddCommentRow(*t, r);
    t->setting(Setting::PrintFirstLine) = 9;   // the stored range plays no part
    EXPECT_EQ(dialog(*t)->lastEdit()->text(), "35");
    t->PrintOptions.PrintComments = 0;
    EXPECT_EQ(dialog(*t)->lastEdit()->text(), "30");
}

TEST_F(DialogFixture, BoxesToggleTheOptionCopyAndCancelAppliesNothing)
{
    auto t = EmptyProgram(2);   // no text displays
    t->PrintOptions.PrintTextScreens = 1;
    auto d = dialog(*t);
    EXPECT_FALSE(d->box(106)->isEnabled());
    // The stored option is 1, but the model has no text displays, so the box is shown off and
    // cannot be clicked.
    EXPECT_FALSE(d->box(106)->isChecked());
    EXPECT_TRUE(d->box(101)->isChecked());
    d->box(101)->click();
    d->box(103)->click();
    // The clicks reach the dialog's own copy. The tables change when a choice is applied, so after
    // the cancel below they still hold the old option and last line.
    EXPECT_EQ(d->optionCopy().TwelveRungsPerPage, 0);
    EXPECT_EQ(d->optionCopy().PrintComments, 0);
    d->lastEdit()->setText(QStringLiteral("9"));
    d->CmCancel();
    EXPECT_EQ(d->result(), FilePrintDialog::ResultCancel);
    EXPECT_EQ(t->PrintOptions.TwelveRungsPerPage, 1);
    EXPECT_EQ(t->setting(Setting::PrintLastLine), 200);

    // A new dialog starts from the tables again and so knows nothing of the cancelled clicks.
    auto p = dialog(*t);
    p->box(102)->click();
    p->firstEdit()->setText(QStringLiteral("40"));
    p->lastEdit()->setText(QStringLiteral("10"));
    p->CmPreview();
    EXPECT_EQ(p->result(), FilePrintDialog::ResultPreview);
    EXPECT_EQ(t->PrintOptions.PrintSymbols, 0);
    EXPECT_EQ(t->PrintOptions.PrintTextScreens, 1);   // kept, though the box is off
    // The reversed edits 40 and 10 are put in order before they are stored.
    EXPECT_EQ(t->setting(Setting::PrintFirstLine), 10);
    EXPECT_EQ(t->setting(Setting::PrintLastLine), 40);
}

TEST_F(DialogFixture, TitleEditsAreLimitedToTheirFields)
{
    auto t = EmptyProgram(0);
    t->setPrintTitle(2, "old");
    FilePrintTitleDialog d(*t, strings);
    EXPECT_EQ(d.edit(2)->text(), "old");
    for (int i = 0; i < PrintTitleCount; ++i) {
        d.edit(i)->setText(QString(60, QLatin1Char('x')));
        // Sixty characters are cut to one less than the capacity of the field, even though the
        // text is set by code and not typed.
        EXPECT_EQ(d.edit(i)->text().size(), PrintTitleCapacity[i] - 1) << i;   // the field's bytes
        EXPECT_EQ(d.edit(i)->objectName(), QStringLiteral("Edit%1").arg(FilePrintTitleDialog::EditIds[static_cast<std::size_t>(i)]));
    }
    d.edit(2)->setText(QStringLiteral("Fräse 2"));
    // Cancel leaves the stored title alone. The edits keep their text, so CmOk on the same dialog
    // can then store it.
    d.CmCancel();
    EXPECT_EQ(t->PrintTitleFields[2], "old");
    d.CmOk();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(t->PrintTitleFields[2], "Fr\xc3\xa4se 2");   // stored as the comments are: UTF-8

    // A title of an older file, one character per byte, is shown as it was meant.
    t->setPrintTitle(1, "Stra\xdf" "e");
    EXPECT_EQ(FilePrintTitleDialog(*t, strings).edit(1)->text(), QStringLiteral("Straße"));
}
