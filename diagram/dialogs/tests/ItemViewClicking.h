#pragma once
// Clicks on the rows of an item view as a hand makes them, for the dialog tests: the row
// cut at the view's bottom, and a double click on it with the pointer held still.
#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace dorvik::testing {

// The row of `view` that stands partly in it at its bottom, with a row after it: its top
// more than a few pixels inside the viewport, its foot below. -1: none.
inline int CutRowAtBottom(const QAbstractItemView& view, int column)
{
    const int height = view.viewport()->height();
    for (int row = 0; row + 1 < view.model()->rowCount(); ++row) {
        const QRect r = view.visualRect(view.model()->index(row, column));
        if (r.top() < height - 3 && r.bottom() >= height) return row;
    }
    return -1;
}

// A double click on the shown part of `row` in `column`, the pointer held still over it as
// a hand holds it: the press stirs the pointer by a pixel, and the second click comes a
// fifth of a second after the first, as a double click does. The view does not scroll
// between the clicks.
inline void DoubleClickRowAsAHand(QAbstractItemView& view, int row, int column)
{
    QWidget* port = view.viewport();
    const QRect r = view.visualRect(view.model()->index(row, column));
    const QPoint at(r.center().x(), (r.top() + std::min(r.bottom(), port->height())) / 2);
    const int scrolled = view.verticalScrollBar()->value();

    QCursor::setPos(port->mapToGlobal(at));
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(port, at + QPoint(0, 1));
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, at + QPoint(0, 1));
    QTest::qWait(200);
    EXPECT_EQ(view.verticalScrollBar()->value(), scrolled) << "the view scrolled between the clicks";
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, port->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(port, &twice);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace dorvik::testing
