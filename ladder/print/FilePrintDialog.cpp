/*
 * Shows the print options and range, and runs the print job. The check boxes flip bytes in a
 * working copy of the options, and the program's tables change only when ApplyOptions passes that
 * copy and the typed range to ApplyPrintChoice, so Cancel leaves them alone. Preview applies and
 * closes, leaving the rest to the caller. Print closes first and then applies, plans the pages,
 * asks for a printer and sends the document.
 */
#include "ladder/print/FilePrintDialog.h"

#include "ladder/print/PrintDocument.h"
#include "platform/LineEditRule.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvan {

namespace {

QString text(const platform::StringTable& s, int id) { return QString::fromStdString(s.text(id)); }

// Three characters match the largest value, 999, that the edits' number rule admits.
constexpr int RangeEditLimit = 3;

} // namespace

bool ChoosePrinterWithDialog(QPrinter& printer, QWidget* parent)
{
    // The dialog works on the caller's printer object, so the accepted settings are already in
    // place when PrintJob goes on to use it.
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // The job prints the chosen page range and copies: offer the document's pages.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, printer.toPage() > 0);
    // A toPage of 0 means that no range was set; then there are no limits to offer either.
    if (printer.toPage() > 0) dialog.setMinMax(1, printer.toPage());
    return dialog.exec() == QDialog::Accepted;
}

FilePrintDialog::FilePrintDialog(ProgramTables& t, const SimClock& clock, const platform::StringTable& strings,
                                 const lcd::LcdGlyphPictures& pictures, PrinterChooser chooser, QWidget* parent)
    : QDialog(parent), t_(t), clock_(clock), pictures_(pictures), chooser_(std::move(chooser)), strings_(strings)
{
    setObjectName(QStringLiteral("FilePrintDialog"));
    setWindowTitle(text(strings, 24000));

    const auto makeBox = [this, &strings](int id, int textId, void (FilePrintDialog::*handler)()) {
        auto* b = new QCheckBox(text(strings, textId), this);
        b->setObjectName(QStringLiteral("Box%1").arg(id));
        // `clicked` comes only from the user, not from setChecked. With `toggled`, filling the
        // boxes in SetupWindow would run the handlers and flip the options just loaded.
        connect(b, &QCheckBox::clicked, this, handler);
        return b;
    };
    fewerRungs_ = makeBox(101, 24004, &FilePrintDialog::CmFewerRungs);
    symbols_ = makeBox(102, 24005, &FilePrintDialog::CmSymbols);
    comments_ = makeBox(103, 24006, &FilePrintDialog::CmComments);
    blockParams_ = makeBox(104, 24007, &FilePrintDialog::CmBlockParams);
    textScreens_ = makeBox(106, 24008, &FilePrintDialog::CmTextScreens);

    const auto makeEdit = [this](int id) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(id));
        e->setMaxLength(RangeEditLimit);
        platform::SetEditRule(e, platform::WholeNumberRule(0, 999));
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        return e;
    };
    first_ = makeEdit(108);
    last_ = makeEdit(109);

    auto* options = new QGroupBox(text(strings, 24012), this);
    auto* optionLayout = new QVBoxLayout(options);
    for (QCheckBox* b : {fewerRungs_, symbols_, comments_, blockParams_, textScreens_}) optionLayout->addWidget(b);
    auto* range = new QGroupBox(text(strings, 24001), this);
    auto* rangeLayout = new QHBoxLayout(range);
    rangeLayout->addWidget(new QLabel(text(strings, 24002), range));
    rangeLayout->addWidget(first_);
    rangeLayout->addWidget(new QLabel(text(strings, 24003), range));
    rangeLayout->addWidget(last_);
    rangeLayout->addStretch();

    auto* print = new QPushButton(text(strings, 24009), this);
    auto* preview = new QPushButton(text(strings, 24010), this);
    auto* cancel = new QPushButton(text(strings, 24011), this);
    print->setObjectName(QStringLiteral("Button1"));
    preview->setObjectName(QStringLiteral("Button110"));
    cancel->setObjectName(QStringLiteral("Button2"));
    print->setDefault(true);
    connect(print, &QPushButton::clicked, this, &FilePrintDialog::CmOk);
    connect(preview, &QPushButton::clicked, this, &FilePrintDialog::CmPreview);
    connect(cancel, &QPushButton::clicked, this, &FilePrintDialog::CmCancel);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(preview);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(range);
    left->addWidget(options);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(buttons);

    // This must come last, because it writes to the edits and boxes created above.
    SetupWindow();
}

void FilePrintDialog::SetupWindow()
{
    labels_ = PrintLabels(strings_, false);
    // The handlers change this copy, never the program's own options.
    options_ = t_.PrintOptions;
    fewerRungs_->setChecked(options_.TwelveRungsPerPage == 1);
    symbols_->setChecked(options_.PrintSymbols == 1);
    comments_->setChecked(options_.PrintComments == 1);
    blockParams_->setChecked(options_.PrintBlockParams == 1);
    if (!isTextDisplayModel(t_.ModelCode())) {
        // Only the box is cleared and locked here; the option byte in the working copy keeps its
        // stored value.
        textScreens_->setEnabled(false);
        textScreens_->setChecked(false);
    } else {
        textScreens_->setChecked(options_.PrintTextScreens == 1);
    }
    first_->setText(QStringLiteral("1"));
    lastUsedRow_ = FindLastUsedLine(t_, options_.PrintComments == 1);
    last_->setText(QString::number(lastUsedRow_ == 0 ? LadderLineCount : lastUsedRow_));
}

QCheckBox* FilePrintDialog::box(int id) const
{
    switch (id) {
    case 101: return fewerRungs_;
    case 102: return symbols_;
    case 103: return comments_;
    case 104: return blockParams_;
    case 106: return textScreens_;
    default: return nullptr;
    }
}

void FilePrintDialog::CmFewerRungs() { invert(options_.TwelveRungsPerPage); }
void FilePrintDialog::CmSymbols() { invert(options_.PrintSymbols); }
void FilePrintDialog::CmComments() { invert(options_.PrintComments); }
void FilePrintDialog::CmBlockParams() { invert(options_.PrintBlockParams); }
void FilePrintDialog::CmTextScreens() { invert(options_.PrintTextScreens); }

void FilePrintDialog::ApplyOptions()
{
    const std::string first = first_->text().left(RangeEditLimit).toStdString();
    const std::string last = last_->text().left(RangeEditLimit).toStdString();
    ApplyPrintChoice(t_, options_, first, last);
    // The search depends on the comments option, which may have been changed since SetupWindow
    // looked.
    lastUsedRow_ = FindLastUsedLine(t_, options_.PrintComments == 1);
}

void FilePrintDialog::CmPreview()
{
    // Applied before closing, so a caller that sees ResultPreview finds the new options and range
    // in the tables.
    ApplyOptions();
    done(ResultPreview);
}

void FilePrintDialog::CmOk()
{
    // done() hides the dialog and sets the result, but a modal exec() returns only after this
    // handler ends. By then pagesSent_ and printResult_ are filled in for the caller.
    done(ResultPrint);
    pagesSent_ = PrintJob();
}

void FilePrintDialog::CmCancel() { done(ResultCancel); }

int FilePrintDialog::PrintJob()
{
    ApplyOptions();
    // The plan is built from the tables, so it has to follow ApplyOptions; made earlier, it would
    // describe the previous range and options.
    const PagePlan plan = MakePagePlan(t_);
    // Clears the outcome of an earlier job, so that a cancelled printer choice does not leave an
    // old result to be reported.
    printResult_ = PrintResult{};
    QPrinter printer(QPrinter::HighResolution);
    // The page range that the printer choice offers: the document's pages.
    if (plan.TotalPages > 0) printer.setFromTo(1, plan.TotalPages);
    // The options dialog has closed already: the printer choice stands over its owner.
    QWidget* owner = parentWidget() ? parentWidget() : this;
    // A missing chooser counts as a cancelled choice. Either way no page is sent, but the options
    // and range applied above stay in the tables.
    if (!chooser_ || !chooser_(printer, owner)) return 0;

    // The wait notice stays up while the pages are sent.
    QDialog wait(this);
    wait.setObjectName(QStringLiteral("PrintWaitDialog"));
    wait.setWindowTitle(windowTitle());
    auto* notice = new QLabel(text(strings_, 24020), &wait);
    auto* waitLayout = new QVBoxLayout(&wait);
    waitLayout->addWidget(notice);
    wait.show();
    // show() alone leaves painting to the event loop, which does not get its turn before
    // PrintDocument is called; repaint() draws the notice at once.
    wait.repaint();
    printResult_ = PrintDocument(printer, t_, clock_, labels_, plan, pictures_);
    wait.done(ResultCancel);
    return printResult_.pagesSent;
}

} // namespace selvan
