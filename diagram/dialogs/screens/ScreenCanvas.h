#pragma once
// The drawn part of the screen editor: the 4 x 12 LCD preview with its cursor underline
// and the palette of the current page, at the pixel layout of the editor's client area.
// A press on a preview cell or a palette item is passed to the editor.
#include "diagram/dialogs/screens/ScreenEditor.h"
#include "diagram/model/GlyphFont.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace lcd {
class LcdGlyphImages;
}

namespace dorvik {

// Where the canvas draws and takes clicks, in its own pixels: one layout for normal
// fonts and a larger one for a screen of more than 96 dots per inch.
struct ScreenLayout {
    QSize canvasSize{480, 430};
    QRect previewArea{12, 60, 157, 81};
    QRect paletteArea{10, 305, 466, 121};
    std::vector<QRect> previewCells;  // 48
    std::vector<QRect> charCells;     // 216
    std::vector<QRect> glyphCells;    // 100
    std::vector<QRect> cursorCells;   // 48
    QSize previewGlyph{10, 18};       // a character's picture in a preview cell
    QSize pairPicture{22, 18};        // a two-cell glyph over two preview cells...
    QPoint pairOrigin{3, 1};          // ...with the glyph's top-left dot here
    QSize paletteChar{10, 16};        // a character's picture in a palette cell
    QSize paletteGlyph{20, 18};       // a glyph's picture in a palette cell
    static ScreenLayout Normal();
    static ScreenLayout Large();
};

class ScreenCanvas : public QWidget {
    Q_OBJECT
public:
    ScreenCanvas(ScreenEditor& editor, const GlyphFont* font, const BuiltinGlyphTable* builtin, QWidget* parent,
                 bool largeFonts = false);
    ~ScreenCanvas() override;

    const ScreenLayout& layout() const { return layout_; }
    bool cursorPhase() const { return phase_; }
    void Blink() { phase_ = !phase_; update(); }

signals:
    // After a press changed the cursor or the screen.
    void previewClicked();
    void paletteClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::optional<int> HitPreview(QPoint p) const;
    std::optional<int> HitPalette(QPoint p) const;
    const UserGlyph* PairGlyph(int prefixGlyph, int number) const;

    ScreenEditor& editor_;
    const GlyphFont* font_;
    const BuiltinGlyphTable* builtin_;
    ScreenLayout layout_;
    std::unique_ptr<lcd::LcdGlyphImages> images_;
    std::unique_ptr<lcd::LcdGlyphImages> paletteImages_;
    bool phase_ = false;
};

// A 16 x 16 glyph as a picture of `size`, set pixels black on `paper`, the glyph's
// top-left pixel at `origin`.
QImage GlyphPicture(const UserGlyph& glyph, QSize size, QPoint origin, const QColor& paper = Qt::white);

} // namespace dorvik
