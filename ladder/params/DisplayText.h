#pragma once
// DisplayText: the editor of the program's 15 text-display screens H1..HF. The current
// screen is shown as an LCD preview with a blinking cursor; characters come from a
// clickable palette of the relay's character set, value fields from seven lists; per
// screen the display mode of its text-display record is chosen; the analog display
// scaling opens from here. Nothing reaches the program tables before OK (the scaling
// dialog writes its own records on its own OK).
#include "ladder/params/DisplayTextModel.h"
#include "lcd/LcdGlyphImages.h"
#include "platform/LineEditRule.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace platform {
class MessageSink;
class StringTable;
} // namespace platform

namespace selvan {

class CharPaletteView;
class LcdPreviewView;

class DisplayText : public QDialog {
    Q_OBJECT
public:
    // Dialog templates: the normal one and the one for LargeFonts.
    static constexpr int TemplateNormal = 15;
    static constexpr int TemplateLarge = 17;
    static constexpr int BlinkTimerId = 9107;
    static constexpr int BlinkPeriodMs = 400;
    // What exec() gives.
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;
    // Control ids, also the widgets' object names ("Control<id>").
    static constexpr int TabsId = 101;
    static constexpr int ModeBoxId = 106;
    static constexpr int ClearButtonId = 110;
    static constexpr int RowFieldsBoxId = 114;
    static constexpr int FixedRowEditId = 122;
    static constexpr int FixedRowButtonId = 123;
    static constexpr int ScalingButtonId = 125;
    // The refusal of a character the display has not, typed or pasted into the fixed row.
    static constexpr int FixedRowRefusedText = 15130;
    // What a paste into the fixed row left out for want of cells.
    static constexpr int FixedRowLeftOutText = 15131;

    DisplayText(ProgramTables& tables, const platform::StringTable& strings, platform::MessageSink& messages,
                int templateId = TemplateNormal, QWidget* parent = nullptr);
    ~DisplayText() override;

    const DisplayTextModel& model() const { return model_; }
    QTabBar* screenTabs() const { return tabs_; }
    QComboBox* fieldList(FieldList list) const { return lists_[static_cast<std::size_t>(list)]; }
    QCheckBox* modeBox() const { return modeBox_; }
    QCheckBox* rowFieldsBox() const { return rowFieldsBox_; }
    QLineEdit* fixedRowEdit() const { return fixedRowEdit_; }
    QPushButton* clearButton() const { return clearButton_; }
    QPushButton* fixedRowButton() const { return fixedRowButton_; }
    QPushButton* scalingButton() const { return scalingButton_; }
    QPushButton* okButton() const { return okButton_; }
    LcdPreviewView* lcdView() const { return lcd_; }
    CharPaletteView* paletteView() const { return palette_; }
    const QTimer& blinkTimer() const { return blinkTimer_; }

    // OK: writes the screens and the display modes, stops the blink and closes with 1.
    void CmOk();
    // Cancel: stops the blink and closes with 2; nothing is written.
    void CmCancel();
    // Button 125: the analog display scaling, modal; its OK writes the scaling records.
    void CmAnalogScaling();
    // Timer 9107 turns the cursor strip on and off; other timers are ignored.
    void EvTimer(int id);

    // Esc and the Cancel button.
    void reject() override;

protected:
    // The window's close button: asks whether to keep a change.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow(const TextScreenEditorGrids& grids);
    void SetupWindow();
    QString text(int id) const;
    void showScreenState();
    void refreshPreview();
    void CmFixedRow();
    platform::EditTaken TakeFixedRow(const QString& held, const QString& offered, int cursor);
    void RefuseCharacter(const QString& typed);

    ProgramTables& tables_;
    const platform::StringTable& strings_;
    platform::MessageSink& messages_;
    bool largeFonts_;
    DisplayTextModel model_;
    lcd::LcdGlyphImages lcdGlyphs_;
    lcd::LcdGlyphImages paletteGlyphs_;
    QTimer blinkTimer_;

    QTabBar* tabs_ = nullptr;
    std::array<QComboBox*, FieldListCount> lists_{};
    QCheckBox* modeBox_ = nullptr;
    QCheckBox* rowFieldsBox_ = nullptr;
    QLineEdit* fixedRowEdit_ = nullptr;
    // The fixed row's text as it stood after its last change that held only characters
    // of the display: what a refused edit gives back.
    QPushButton* clearButton_ = nullptr;
    QPushButton* fixedRowButton_ = nullptr;
    QPushButton* scalingButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QLabel* cursorLabel_ = nullptr;
    LcdPreviewView* lcd_ = nullptr;
    CharPaletteView* palette_ = nullptr;
};

} // namespace selvan
