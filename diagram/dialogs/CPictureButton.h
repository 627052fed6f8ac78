#pragma once
// A push button that draws its own three-dimensional frame, caption and focus mark,
// and that its owner can hold in the pressed look (the simulation panels show on/off
// readings this way). It does nothing of its own when clicked.
#include <QColor>
#include <QPushButton>

#include <array>
#include <utility>

namespace dorvik {

// The face colour of a held button: the red component raised by 3 (at most 255).
QColor LatchedFaceColor(const QColor& face);

class CPictureButton : public QPushButton {
    Q_OBJECT
public:
    // `checkStyle`: the caption stays in place when the button is pressed.
    explicit CPictureButton(const QString& text = {}, QWidget* parent = nullptr, bool checkStyle = false);

    // Hover highlighting on or off (off shows the focus mark); repaints when asked.
    int SetDrawOption(bool hoverMode, bool repaint);

    // The owner's hold: drawn pressed with a tinted face. Repaint after changing it.
    bool m_bLatched = false;

    bool hoverMode() const { return m_bHoverMode; }
    bool mouseOver() const { return m_bMouseOver; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FillFace(QPainter& p, const QRect& r);
    void endHover();

    bool m_bHoverMode = true;
    bool m_bMouseOver = false;
    bool m_bPressed = false;
    bool m_bFocused = false;
    bool m_bCheckStyle = false;
    // (fill, text) for pressed or hovered, normal and focused.
    std::array<std::pair<QColor, QColor>, 3> m_clrPairs;
};

} // namespace dorvik
