#pragma once
// The panel view: paints the emulated relay front from the panel state and turns mouse
// clicks on its keys, terminals and knobs and the keyboard into panel actions.
// Keyboard: arrows UP, DOWN, LEFT, RIGHT; Return OK; Escape ESC; Delete DEL; Space SEL.
#include "diagram/panel/PanelMachine.h"
#include "diagram/panel/PanelPainter.h"

#include <QWidget>

#include <optional>
#include <span>

namespace dorvik {

class PanelWidget : public QWidget {
    Q_OBJECT
public:
    PanelWidget(PanelMachine& machine, PanelHost& host, Diagram& diagram, QWidget* parent = nullptr);

    // The built-in 16 x 16 glyphs that the pairs 1216 n show.
    void setBuiltinGlyphs(std::span<const PanelGlyph16> glyphs) { builtin_ = glyphs; }
    // The canvas the geometry centres in.
    static constexpr int CanvasWidth = 800;
    static constexpr int CanvasHeight = 600;
    QSize sizeHint() const override { return {CanvasWidth, CanvasHeight}; }

    PanelPaintModel paintModel() const;
    // Where the LCD and the eight keys lie, in the widget's pixels: what a window beside
    // the panel must leave in sight.
    QRect lcdAndKeysRect() const;
    // Draws the panel as it is now into an image of the canvas size.
    QImage render() const;
    // The blink timer's tick (timer 10, which the window runs).
    void blinkTick();
    // Rebuilds what follows the clock and the run states, then repaints what the panel
    // would show differently from what its last paint of the part in sight showed (after
    // a key, a tick or a change of the diagram made elsewhere); nothing when nothing.
    void refresh();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The panel loses the mouse with the keys and when hidden: a key held is let go.
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    PanelGeometry geometry() const;
    void refreshBeforePaint();

    PanelMachine& machine_;
    PanelHost& host_;
    Diagram& diagram_;
    PanelPainter painter_;
    std::span<const PanelGlyph16> builtin_;
    // What the panel's part in sight shows since the last paint; none when a paint of
    // less left part of it showing something else.
    std::optional<PanelPaintModel> shown_;
};

} // namespace dorvik
