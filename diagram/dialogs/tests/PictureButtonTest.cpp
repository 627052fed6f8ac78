/*
 * Checks that a latched CPictureButton shows a slightly redder face and stays latched through a
 * click, and that a disabled one passes the focus on. Colours are read from grabbed images of the
 * widgets.
 */
#include "diagram/dialogs/CPictureButton.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace dorvik;

namespace {

QColor faceAt(QWidget& w) { return w.grab().toImage().pixelColor(w.width() / 2, 3); }

} // namespace

TEST(PictureButton, LatchedButtonStaysPressedWithATintedFace)
{
    // Red rises by 3 and stops at 255, so 239 gives 242 and 254 gives 255.
    EXPECT_EQ(LatchedFaceColor(QColor(239, 239, 239)), QColor(242, 239, 239));
    EXPECT_EQ(LatchedFaceColor(QColor(254, 10, 10)), QColor(255, 10, 10));

    QWidget panel;
    auto* off = new CPictureButton(QStringLiteral("OFF"), &panel);
    auto* on = new CPictureButton(QStringLiteral("ON"), &panel);
    off->setGeometry(0, 0, 80, 30);
    on->setGeometry(90, 0, 80, 30);
    panel.resize(180, 40);
    panel.show();
    off->SetDrawOption(false, true);
    on->SetDrawOption(false, true);
    const QColor normal = faceAt(*on);
    // The flag is a plain member, so the repaint is asked for separately.
    on->m_bLatched = true;
    on->update();
    const QColor held = faceAt(*on);
    EXPECT_EQ(held.red(), std::min(normal.red() + 3, 255));
    EXPECT_EQ(held.green(), normal.green());
    // The user's press and release leave a held button held.
    QTest::mouseClick(on, Qt::LeftButton);
    EXPECT_TRUE(on->m_bLatched);
    EXPECT_EQ(faceAt(*on), held);
}

TEST(PictureButton, DisablingMovesTheFocusOn)
{
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* button = new CPictureButton(QStringLiteral("A"), &panel);
    // Created after the button, so it follows it in Qt's tab order and is next to get the focus.
    auto* next = new QLineEdit(&panel);
    layout->addWidget(button);
    layout->addWidget(next);
    panel.show();
    // A widget has the focus only in the active window, so the panel is activated first.
    QApplication::setActiveWindow(&panel);
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    button->setEnabled(false);
    EXPECT_TRUE(next->hasFocus());
}
