#pragma once
// The text-display screen editor window: the screen choice, the block and value lists,
// the LCD preview with its blinking cursor and the palettes over a headless
// ScreenEditor; and the one entry point that opens it on a document.
#include "diagram/dialogs/screens/ScreenEditor.h"
#include "diagram/model/GlyphFont.h"
#include "platform/LineEditRule.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace dorvik {

class CItemBase;
class CMirelPCDoc;
class CurrentRowInView;
class ScreenCanvas;

enum class DisplayLanguage { English, Simplified, Traditional };

// What the editor needs from the application around it.
struct ScreenEditorSupport {
    const platform::StringTable* strings = nullptr;
    platform::MessageSink* messages = nullptr;
    const GlyphFont* glyphFont = nullptr;            // null: the glyph pages are disabled
    const BuiltinGlyphTable* builtinGlyphs = nullptr; // the built-in glyph page's pictures
    DisplayLanguage language = DisplayLanguage::English;
    std::filesystem::path big5Table;                  // "b2g.dat" (Traditional Chinese)
    ScreenRenderer renderer;                          // empty: the blocks' own glyph numbers
    bool largeFonts = false;                          // the screen has more than 96 dots per inch
    // The analog channel settings over `parent`; true when they ended with OK. Empty: the
    // button is off.
    std::function<bool(QWidget* parent)> analogSettings;
};

class ScreenEditorDialog : public QDialog {
    Q_OBJECT
public:
    ScreenEditorDialog(const Diagram& diagram, const CModelInfo* model, const ScreenEditorSupport& support,
                       QWidget* parent = nullptr);
    ~ScreenEditorDialog() override;

    ScreenEditor& editor() { return editor_; }
    // Shows the screen of this text display first (a block that is no text display of
    // the diagram: the first screen).
    void ShowScreenOf(const CItemBase* block);
    // The analog settings ended with OK during the dialog.
    bool AnalogSettingsChanged() const { return analogChanged_; }

    // The parts the tests reach.
    ScreenCanvas* canvas() const { return canvas_; }
    QComboBox* screenCombo() const { return combo_; }
    QListWidget* blockList() const { return blocks_; }
    QListWidget* valueList() const { return values_; }
    QCheckBox* rowFieldBox() const { return rowField_; }
    QCheckBox* fixedRowBox() const { return fixedRow_; }
    QCheckBox* shownBox() const { return shown_; }
    QLineEdit* fixedTextEdit() const { return fixedText_; }
    QPushButton* applyTextButton() const { return applyText_; }
    QPushButton* userGlyphButton() const { return glyphButton_; }
    QPushButton* analogButton() const { return analogButton_; }
    QRadioButton* pageButton(int page) const { return pages_.at(static_cast<std::size_t>(page)); }
    // One blink of the cursor (the 400 ms timer calls it).
    void OnTimer();
    // Runs the glyph editor on the working glyphs (button "edit user glyphs").
    void OnEditUserGlyphs();
    // Replaces the window the glyph button opens (tests drive it themselves).
    void SetGlyphEditorRunner(std::function<void(ScreenEditorDialog&)> runner) { glyphRunner_ = std::move(runner); }
    const ScreenEditorSupport& support() const { return support_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Refresh();
    void FillValueList();
    void SyncControls();
    void OnPage(int page);
    platform::EditTaken TakeFixedText(const QString& held, const QString& offered, int cursor);
    void OnFixedTextEdited(const QString& now);

    ScreenEditorSupport support_;
    ScreenEditor editor_;
    ScreenCanvas* canvas_ = nullptr;
    QComboBox* combo_ = nullptr;
    QListWidget* blocks_ = nullptr;
    QListWidget* values_ = nullptr;
    CurrentRowInView* blockInView_ = nullptr;
    QCheckBox* shown_ = nullptr;
    QCheckBox* rowField_ = nullptr;
    QCheckBox* fixedRow_ = nullptr;
    QLineEdit* fixedText_ = nullptr;
    QPushButton* applyText_ = nullptr;
    QPushButton* glyphButton_ = nullptr;
    QPushButton* analogButton_ = nullptr;
    std::array<QRadioButton*, 3> pages_{};
    QTimer* blink_ = nullptr;
    std::function<void(ScreenEditorDialog&)> glyphRunner_;
    bool syncing_ = false;
    bool analogChanged_ = false;
};

// The screen editor on a document, modal. On OK every screen and the user glyphs go into
// the diagram, an undo step is recorded and the document is marked modified; true then.
// `block`: a text display whose screen shows first, or null.
bool OpenScreenEditor(CMirelPCDoc& doc, const CItemBase* block, const ScreenEditorSupport& support,
                      QWidget* parent = nullptr);

} // namespace dorvik
