// The page layouts of the coil dialog, one per block kind. A value edit and the live
// display that takes its place while a reference is chosen share one grid cell.
#include "ladder/params/CoilOutEdit.h"

#include "ladder/params/CoilPageWidgets.h"
#include "ladder/params/ParamTexts.h"
#include "ladder/params/ParamWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace selvan {

namespace {
// String numbers of the column captions.
constexpr int PresetText = 5111;
constexpr int SourceText = 5112;
constexpr int ValueText = 5113;
constexpr int NoCoilText = 5134;

// The layout is created on the page, so the page owns it; the side margins are zero, and only a
// 6-pixel strip at the top separates it from what lies above.
QGridLayout* pageGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 6, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    return grid;
}

// Takes the first unused row and column and gives them the stretch, so spare space gathers there
// and the controls stay packed at the top left. The timer page fills rows 0 to 3 and columns 0 to
// 6 and therefore passes 4 and 7; a page that gains a row or column must raise these numbers too.
void finish(QGridLayout* grid, int rows, int columns)
{
    grid->setRowStretch(rows, 1);
    grid->setColumnStretch(columns, 1);
}

// An operand row inside its group box: label, letter list, number edit.
QGroupBox* operandGroup(ControlMap& c, int group, int label, QComboBox* list, QLineEdit* number, QWidget* page)
{
    auto* box = MakeGroup(c, group, page);
    auto* row = new QHBoxLayout(box);
    row->addWidget(MakeLabel(c, label, box));
    row->addSpacing(6);
    // The callers create both widgets as children of the page; from here on they belong to the box
    // whose row lays them out. Their entries in the control map stay valid because the pointers do
    // not change.
    list->setParent(box);
    number->setParent(box);
    row->addWidget(list);
    row->addWidget(number);
    row->addStretch(1);
    return box;
}
} // namespace

// The identifier is captured by value, so the callback can outlive the loop variable it came from.
// Sync follows each choice because one choice can change other controls in the model, as
// EvPwmStepChanged does when it replaces both value texts.
std::function<void(int)> CoilOutEdit::OnSelect(int id)
{
    return [this, id](int index) {
        model_.Select(id, index);
        Sync();
    };
}

// Passes each typed text on without calling Sync, unlike OnSelect, so typing does not redraw the
// dialog. Whatever else the text affects appears with the next Sync.
std::function<void(const QString&)> CoilOutEdit::OnText(int id)
{
    return [this, id](const QString& text) { model_.SetText(id, text.toStdString()); };
}

// Lays out two rows of seven columns: name, base list, reference list, preset, its unit, current
// value, its unit. The captions of columns 1 and 5 are controls the model can change, while those
// of columns 2 and 3 are fixed texts read once from the string table.
QWidget* CoilOutEdit::BuildTimerPage(Controls& c, const platform::StringTable& strings)
{
    auto* page = new QWidget;
    auto* g = pageGrid(page);
    g->addWidget(AsColumnCaption(MakeLabel(c, CoilCtl::Setting1Label, page)), 0, 1);
    g->addWidget(MakeCaption(ResourceText(strings, SourceText), page), 0, 2);
    g->addWidget(MakeCaption(ResourceText(strings, PresetText), page), 0, 3);
    g->addWidget(AsColumnCaption(MakeLabel(c, CoilCtl::LiveLabel, page)), 0, 5);
    // Each row carries two units: Unit1 and Unit3 stand beside the presets, Unit2 and Unit4 beside
    // the current values. Other pages put the same identifiers to other uses, so they have a
    // meaning only together with the page.
    const struct { int row, name, base, ref, edit, live, unit, current, currentUnit; } rows[] = {
        {1, CoilCtl::Row1Name, CoilCtl::Setting1, CoilCtl::Ref1, CoilCtl::Value1, CoilCtl::RefLive1, CoilCtl::Unit1,
         CoilCtl::Live1, CoilCtl::Unit2},
        {2, CoilCtl::Row2Name, CoilCtl::Setting2, CoilCtl::Ref2, CoilCtl::Value2, CoilCtl::RefLive2, CoilCtl::Unit3,
         CoilCtl::Live2, CoilCtl::Unit4},
    };
    for (const auto& r : rows) {
        g->addWidget(MakeLabel(c, r.name, page), r.row, 0);
        g->addWidget(MakeCombo(c, r.base, page, OnSelect(r.base)), r.row, 1);
        g->addWidget(MakeCombo(c, r.ref, page, OnSelect(r.ref)), r.row, 2);
        g->addWidget(MakeEdit(c, r.edit, page, OnText(r.edit)), r.row, 3);
        // A grid layout accepts a second widget in an occupied cell and would draw both on top of
        // each other, so at most one of the edit and the display may be visible at a time.
        g->addWidget(MakeDisplay(c, r.live, page), r.row, 3);
        g->addWidget(MakeLabel(c, r.unit, page), r.row, 4);
        g->addWidget(MakeDisplay(c, r.current, page), r.row, 5);
        g->addWidget(MakeLabel(c, r.currentUnit, page), r.row, 6);
    }
    auto* list = MakeCombo(c, CoilCtl::Operand2Kind, page, OnSelect(CoilCtl::Operand2Kind));
    auto* number = MakeEdit(c, CoilCtl::Operand2Number, page, OnText(CoilCtl::Operand2Number), 1);
    // The group spans all seven columns, so its width does not push any single column of the rows
    // above apart.
    g->addWidget(operandGroup(c, CoilCtl::Operand2Group, CoilCtl::Operand2Label, list, number, page), 3, 0, 1, 7);
    finish(g, 4, 7);
    return page;
}

// Reuses identifiers that are units on the timer page as row names here: Unit2 names the first
// row, Unit4 the second and Setting1Label the third. Changing the text of one of them in the model
// therefore has a different effect on each page.
QWidget* CoilOutEdit::BuildCounterPage(Controls& c, const platform::StringTable& strings)
{
    auto* page = new QWidget;
    auto* g = pageGrid(page);
    g->addWidget(MakeCaption(ResourceText(strings, SourceText), page), 0, 1);
    g->addWidget(MakeCaption(ResourceText(strings, ValueText), page), 0, 2);
    g->addWidget(AsColumnCaption(MakeLabel(c, CoilCtl::LiveLabel, page)), 0, 4);
    // A 0 marks a cell that stays empty, so 0 cannot serve as a control identifier in this table.
    // In the third row Live3 is the display that shares the cell with GateTime, not a current
    // value, which is why its `current` entry is 0.
    const struct { int row, name, ref, edit, live, unit, current, currentUnit; } rows[] = {
        {1, CoilCtl::Unit2, CoilCtl::Ref1, CoilCtl::Value1, CoilCtl::RefLive1, 0, CoilCtl::Live1, 0},
        {2, CoilCtl::Unit4, CoilCtl::Ref2, CoilCtl::Value2, CoilCtl::RefLive2, 0, CoilCtl::Live2, CoilCtl::Unit3},
        {3, CoilCtl::Setting1Label, CoilCtl::GateRef, CoilCtl::GateTime, CoilCtl::Live3, CoilCtl::Unit5, 0, 0},
    };
    for (const auto& r : rows) {
        g->addWidget(MakeLabel(c, r.name, page), r.row, 0);
        g->addWidget(MakeCombo(c, r.ref, page, OnSelect(r.ref)), r.row, 1);
        g->addWidget(MakeEdit(c, r.edit, page, OnText(r.edit)), r.row, 2);
        g->addWidget(MakeDisplay(c, r.live, page), r.row, 2);
        // Without these tests the empty cells would all be entered in the map under key 0, each
        // replacing the one before.
        if (r.unit) g->addWidget(MakeLabel(c, r.unit, page), r.row, 3);
        if (r.current) g->addWidget(MakeDisplay(c, r.current, page), r.row, 4);
        if (r.currentUnit) g->addWidget(MakeLabel(c, r.currentUnit, page), r.row, 5);
    }
    auto* list1 = MakeCombo(c, CoilCtl::Operand1Kind, page, OnSelect(CoilCtl::Operand1Kind));
    auto* number1 = MakeEdit(c, CoilCtl::Operand1Number, page, OnText(CoilCtl::Operand1Number), 1);
    g->addWidget(operandGroup(c, CoilCtl::Operand1Group, CoilCtl::Operand1Label, list1, number1, page), 4, 0, 1, 6);
    auto* list2 = MakeCombo(c, CoilCtl::Operand2Kind, page, OnSelect(CoilCtl::Operand2Kind));
    auto* number2 = MakeEdit(c, CoilCtl::Operand2Number, page, OnText(CoilCtl::Operand2Number), 1);
    g->addWidget(operandGroup(c, CoilCtl::Operand2Group, CoilCtl::Operand2Label, list2, number2, page), 5, 0, 1, 6);
    finish(g, 6, 6);
    return page;
}

// Lays out two compared operands and, below them, one value with its reference list. Column 2
// stays empty in the operand rows and is used only by the value edit and its live display in row
// 3.
QWidget* CoilOutEdit::BuildComparatorPage(Controls& c)
{
    auto* page = new QWidget;
    auto* g = pageGrid(page);
    g->addWidget(AsColumnCaption(MakeLabel(c, CoilCtl::LiveLabel, page)), 0, 4);
    // Unit1 and Unit3 serve as operand texts here, set right-aligned in column 3 so that they end
    // next to the current value in column 4.
    const struct { int row, name, list, operand, current; } rows[] = {
        {1, CoilCtl::Row1Name, CoilCtl::Setting1, CoilCtl::Unit1, CoilCtl::Live1},
        {2, CoilCtl::Row2Name, CoilCtl::Setting2, CoilCtl::Unit3, CoilCtl::Live2},
    };
    for (const auto& r : rows) {
        g->addWidget(MakeLabel(c, r.name, page), r.row, 0);
        g->addWidget(MakeCombo(c, r.list, page, OnSelect(r.list)), r.row, 1);
        g->addWidget(MakeLabel(c, r.operand, page), r.row, 3, Qt::AlignRight);
        g->addWidget(MakeDisplay(c, r.current, page), r.row, 4);
    }
    // Keeps the gap before the live values even when both operand labels are empty, so the
    // displays do not move sideways as the texts come and go.
    g->setColumnMinimumWidth(3, 40);
    g->addWidget(MakeLabel(c, CoilCtl::Unit2, page), 3, 0);
    g->addWidget(MakeCombo(c, CoilCtl::Ref1, page, OnSelect(CoilCtl::Ref1)), 3, 1);
    g->addWidget(MakeEdit(c, CoilCtl::Value1, page, OnText(CoilCtl::Value1)), 3, 2);
    g->addWidget(MakeDisplay(c, CoilCtl::RefLive1, page), 3, 2);
    finish(g, 4, 5);
    return page;
}

// Builds a from-to layout: column 1 holds the start, column 3 the end and column 2 the arrow
// between them. A list and a two-character year edit share each end's cell in row 1, so the model
// has to show only one of the two.
QWidget* CoilOutEdit::BuildClockPage(Controls& c)
{
    auto* page = new QWidget;
    auto* g = pageGrid(page);
    g->addWidget(MakeLabel(c, CoilCtl::Unit2, page), 0, 1, Qt::AlignHCenter);
    g->addWidget(MakeLabel(c, CoilCtl::Unit4, page), 0, 3, Qt::AlignHCenter);
    g->addWidget(MakeLabel(c, CoilCtl::Setting1Label, page), 1, 0);
    g->addWidget(MakeCombo(c, CoilCtl::Setting1, page, OnSelect(CoilCtl::Setting1)), 1, 1, Qt::AlignHCenter);
    g->addWidget(MakeEdit(c, CoilCtl::FirstYear, page, OnText(CoilCtl::FirstYear), 2), 1, 1, Qt::AlignHCenter);
    g->addWidget(MakeLabel(c, CoilCtl::Arrow1, page), 1, 2, Qt::AlignHCenter);
    g->addWidget(MakeCombo(c, CoilCtl::Setting2, page, OnSelect(CoilCtl::Setting2)), 1, 3, Qt::AlignHCenter);
    g->addWidget(MakeEdit(c, CoilCtl::LastYear, page, OnText(CoilCtl::LastYear), 2), 1, 3, Qt::AlignHCenter);
    g->addWidget(MakeLabel(c, CoilCtl::Label126, page), 2, 0);
    const struct { int column, first, separator, second; } pairs[] = {
        {1, CoilCtl::Field1, CoilCtl::Separator1, CoilCtl::Field2},
        {3, CoilCtl::Field3, CoilCtl::Separator2, CoilCtl::Field4},
    };
    // Each pair gets its own row layout with 2-pixel spacing, which keeps the separator tight
    // between its two fields; as direct grid cells they would be 10 pixels apart. The grid takes
    // ownership of the nested layout, and the widgets remain children of the page.
    for (const auto& p : pairs) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(2);
        pair->addWidget(MakeEdit(c, p.first, page, OnText(p.first), 2));
        pair->addWidget(MakeLabel(c, p.separator, page));
        pair->addWidget(MakeEdit(c, p.second, page, OnText(p.second), 2));
        g->addLayout(pair, 2, p.column, Qt::AlignHCenter);
    }
    g->addWidget(MakeLabel(c, CoilCtl::Label128, page), 3, 0);
    g->addWidget(MakeDisplay(c, CoilCtl::Live1, page), 3, 1, Qt::AlignHCenter);
    // Starts in the same cell as Live1 but spans columns 1 to 3 and is aligned left, so these two
    // also exclude each other on screen.
    g->addWidget(MakeDisplay(c, CoilCtl::LiveDate, page), 3, 1, 1, 3, Qt::AlignLeft);
    finish(g, 4, 4);
    return page;
}

// Shows one step at a time: the list in row 0 picks it, and Value1 and Value2 hold the period and
// pulse width that FillPwmPage and ShowPwmStep supply. Live3 in the top row shows the running
// step, which is independent of the step being edited.
QWidget* CoilOutEdit::BuildPwmPage(Controls& c, const platform::StringTable& strings)
{
    auto* page = new QWidget;
    auto* g = pageGrid(page);
    g->addWidget(MakeLabel(c, CoilCtl::Setting1Label, page), 0, 0);
    g->addWidget(MakeCombo(c, CoilCtl::Setting1, page, OnSelect(CoilCtl::Setting1)), 0, 1);
    g->addWidget(MakeLabel(c, CoilCtl::Label126, page), 0, 3, Qt::AlignRight);
    g->addWidget(MakeDisplay(c, CoilCtl::Live3, page), 0, 4);
    g->addWidget(MakeCaption(ResourceText(strings, ValueText), page), 1, 1);
    g->addWidget(AsColumnCaption(MakeLabel(c, CoilCtl::LiveLabel, page)), 1, 4);
    const struct { int row, name, edit, unit, current, currentUnit; } rows[] = {
        {2, CoilCtl::Row1Name, CoilCtl::Value1, CoilCtl::Unit1, CoilCtl::Live1, CoilCtl::Unit2},
        {3, CoilCtl::Row2Name, CoilCtl::Value2, CoilCtl::Unit3, CoilCtl::Live2, CoilCtl::Unit4},
    };
    for (const auto& r : rows) {
        g->addWidget(MakeLabel(c, r.name, page), r.row, 0);
        g->addWidget(MakeEdit(c, r.edit, page, OnText(r.edit)), r.row, 1);
        g->addWidget(MakeLabel(c, r.unit, page), r.row, 2);
        g->addWidget(MakeDisplay(c, r.current, page), r.row, 4);
        g->addWidget(MakeLabel(c, r.currentUnit, page), r.row, 5);
    }
    auto* box = MakeGroup(c, CoilCtl::SelectorGroup, page);
    auto* sg = new QGridLayout(box);
    const struct { int list, number; } selectors[] = {
        {CoilCtl::Selector1Kind, CoilCtl::Selector1Number},
        {CoilCtl::Selector2Kind, CoilCtl::Selector2Number},
        {CoilCtl::Selector3Kind, CoilCtl::Selector3Number},
    };
    // Each selector takes three columns: the list at 3k, the number at 3k + 1 and a gap at 3k + 2.
    // For k = 1 these are columns 3, 4 and 5. The last selector needs no gap, so only columns 2
    // and 5 get the 16-pixel minimum.
    for (int k = 0; k < 3; ++k) {
        const auto& s = selectors[k];
        // The three names must have consecutive string numbers. These labels are not entered in
        // the control map, so the model cannot change or hide them one by one.
        sg->addWidget(new QLabel(ResourceText(strings, ParamText::SelectorNames + k), box), 0, 3 * k);
        sg->addWidget(MakeCombo(c, s.list, box, OnSelect(s.list)), 1, 3 * k);
        sg->addWidget(MakeEdit(c, s.number, box, OnText(s.number), 1), 1, 3 * k + 1);
        if (k < 2) sg->setColumnMinimumWidth(3 * k + 2, 16);
    }
    // Column 8 is the first one free after the third selector, which ends at column 7; it takes up
    // the spare width of the box.
    sg->setColumnStretch(8, 1);
    g->addWidget(box, 4, 0, 1, 6);
    finish(g, 5, 6);
    return page;
}

// The From and To lists keep their places in both link modes; FillLinkLists swaps their contents
// instead, so the page needs no second layout.
QWidget* CoilOutEdit::BuildLinkPage(Controls& c)
{
    auto* page = new QWidget;
    auto* g = pageGrid(page);
    const struct { int label, list; } rows[] = {
        {CoilCtl::Setting1Label, CoilCtl::Setting1},
        {CoilCtl::Unit2, CoilCtl::LinkCount},
        {CoilCtl::Operand1Label, CoilCtl::LinkFrom},
        {CoilCtl::Operand2Label, CoilCtl::LinkTo},
    };
    int row = 0;
    for (const auto& r : rows) {
        g->addWidget(MakeLabel(c, r.label, page), row, 0);
        g->addWidget(MakeCombo(c, r.list, page, OnSelect(r.list)), row, 1);
        ++row;
    }
    // After the loop `row` equals the number of rows, 4 here, which is the first unused row that
    // finish expects; a row added to the table needs no other change.
    finish(g, row, 2);
    return page;
}

// Registers no controls, since its only content is a fixed note, which is why it takes no map and
// can be static.
QWidget* CoilOutEdit::BuildNoCoilPage(const platform::StringTable& strings)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* note = new QLabel(ResourceText(strings, NoCoilText), page);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    layout->addWidget(note);
    return page;
}

} // namespace selvan
