#pragma once
// The masked numeric entry field of the block and simulation dialogs: '#' in the mask
// stands for one digit, every other mask character for itself. Typing, pasting,
// cutting, deleting and texts set by the program all keep a text that fits the mask;
// nothing is reported, what does not fit is left out.
#include <QLineEdit>
#include <QString>

namespace dorvik {

class CMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CMaskEdit(const QString& mask = {}, QWidget* parent = nullptr);

    // A different mask is stored and the text filtered through it at once.
    void SetMask(const QString& mask);
    QString Mask() const { return mask_; }
    // The text through the mask.
    void SetText(const QString& text);
    QString GetText() const { return text(); }
    QString GetValidText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Revalidate();
    void typeChar(QChar c);
    void pasteValidated();
    void cutValidated();
    void deleteKey();

    QString mask_;
    bool revalidating_ = false;
};

} // namespace dorvik
