#pragma once
// Selvan's main window: an MDI frame that holds the ladder editor and the preview.
#include <QMainWindow>

class QMdiArea;

namespace selvan {

class MyApp;

class MyFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MyFrame(MyApp& app, QWidget* parent = nullptr);

    QMdiArea* client() const { return client_; }

private:
    MyApp& app_;
    QMdiArea* client_;
};

} // namespace selvan
