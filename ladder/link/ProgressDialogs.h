#pragma once
// The modeless boxes of the device operations: the transfer progress (a text and a
// gauge stepped before every frame), the station search (the same with a Cancel
// button) and the box shown while connecting.
#include <QDialog>
#include <QElapsedTimer>

#include <chrono>
#include <functional>

class QLabel;
class QProgressBar;

namespace selvan {

class SPEEDDialog : public QDialog {
    Q_OBJECT
public:
    // The transfer box has a frame and no caption bar; the search box has a caption.
    explicit SPEEDDialog(QWidget* parent = nullptr, bool caption = false);
    // Opens with a caption and a number of steps; the gauge starts at 0. A box that is
    // up already takes the new caption and steps in place, without leaving the screen.
    void Open(const QString& text, int steps);
    // One step of the gauge; true when it was drawn (at most every RepaintInterval, and
    // at its end), so that the caller lets the window system show it.
    bool Step();
    static constexpr std::chrono::milliseconds RepaintInterval{100};
    // The interval between two drawn steps (RepaintInterval unless changed; 0 draws
    // every step).
    void setRepaintInterval(std::chrono::milliseconds interval) { repaintInterval_ = interval; }
    void ShowText(const QString& text);
    QLabel* text() const { return text_; }
    QProgressBar* gauge() const { return gauge_; }

protected:
    QLabel* text_;
    QProgressBar* gauge_;

private:
    int steps_ = 0;
    std::chrono::milliseconds repaintInterval_ = RepaintInterval;
    QElapsedTimer painted_;
};

class SPEED2Dialog : public SPEEDDialog {
    Q_OBJECT
public:
    // `cancel` runs when the Cancel button is pressed; the box stays open.
    SPEED2Dialog(std::function<void()> cancel, const QString& cancelText, QWidget* parent = nullptr);
    // Escape and the window's close button end a dialog here: in this box they are its
    // Cancel, and it stays open until the search closes it.
    void done(int result) override;

private:
    std::function<void()> cancel_;
};

} // namespace selvan
