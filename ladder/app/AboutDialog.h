#pragma once
// The About box: the program's name and version, and a button that opens the web page
// (string 8001) in the desktop's browser; the box stays open.
#include <QDialog>
#include <QUrl>

#include <functional>

class QPushButton;

namespace platform {
class StringTable;
}

namespace selvan {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int WebPageButtonId = 102;
    using UrlOpener = std::function<bool(const QUrl&)>;

    AboutDialog(const platform::StringTable& strings, UrlOpener openUrl, QWidget* parent = nullptr);

    QPushButton* webPageButton() const { return webButton_; }

    void CmOk();
    // Opens the web address of string 8001; reports nothing when no browser starts.
    void CmWebPage();

private:
    const platform::StringTable& strings_;
    UrlOpener openUrl_;
    QPushButton* webButton_;
};

} // namespace selvan
