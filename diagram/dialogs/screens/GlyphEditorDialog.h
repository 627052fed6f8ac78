#pragma once
// The user glyph editor window: the 40 glyph slots in two rows with a blinking slot
// cursor, the edit for the characters to fetch, and the clear and fetch buttons, over
// a headless GlyphEditor.
#include "diagram/dialogs/screens/GlyphEditor.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace dorvik {

class GlyphSlotsView;

class GlyphEditorDialog : public QDialog {
    Q_OBJECT
public:
    GlyphEditorDialog(const std::array<UserGlyph, UserGlyphCount>& glyphs, const GlyphFont* font, bool traditional,
                      const std::filesystem::path& big5Table, const platform::StringTable& strings,
                      platform::MessageSink& messages, QWidget* parent = nullptr, bool largeFonts = false);

    GlyphEditor& editor() { return editor_; }
    QLineEdit* textEdit() const { return edit_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* fetchButton() const { return fetch_; }
    GlyphSlotsView* slotsView() const { return slots_; }
    void OnTimer();

private:
    void OnFetchText();
    void OnClear();

    GlyphEditor editor_;
    platform::MessageSink& messages_;
    GlyphSlotsView* slots_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* fetch_ = nullptr;
};

// The slots: two rows of 20 cells of 20 x 20 pixels, slot s at (15 + 22 x column,
// 20 + 22 x row), on a large-font screen at (50 + 24 x column, 30 + 24 x row); the
// glyph at (2, 2) inside, the cursor in the cell's bottom two rows.
class GlyphSlotsView : public QWidget {
    Q_OBJECT
public:
    GlyphSlotsView(GlyphEditor& editor, QWidget* parent, bool largeFonts = false);
    static QRect SlotRect(int slot, bool largeFonts = false);
    bool LargeFonts() const { return large_; }
    void Blink()
    {
        blink_ = !blink_;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    GlyphEditor& editor_;
    bool large_ = false;
    bool blink_ = false;
};

} // namespace dorvik
