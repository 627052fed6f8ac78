#pragma once
// CoilOutEdit: the modal dialog of one coil cell and its block's parameters, a view over
// CoilEditModel. The common part (kind tabs, number, coil function, mode) sits above
// one page per block kind; the page of the chosen kind is shown.
#include "ladder/params/CoilEditModel.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <map>

class QLabel;
class QStackedWidget;
class QTabBar;

namespace selvan {

class CoilOutEdit : public QDialog {
    Q_OBJECT
public:
    CoilOutEdit(CoilEditContext context, int tab, int number, int function, bool editExisting,
                QWidget* parent = nullptr);

    CoilEditModel& model() { return model_; }
    QTabBar* tabs() const { return tabs_; }
    // The widget of a control identifier: of the common part, or of the shown page.
    QWidget* control(int id) const;

    // OK: writes the record and closes only when the model accepts.
    void accept() override;
    void reject() override;

private:
    using Controls = std::map<int, QWidget*>;
    struct Page {
        QWidget* Widget = nullptr;
        Controls Widgets;
    };

    void BuildCommon(const platform::StringTable& strings);
    void BuildPages(const platform::StringTable& strings);
    QWidget* BuildTimerPage(Controls& c, const platform::StringTable& strings);
    QWidget* BuildCounterPage(Controls& c, const platform::StringTable& strings);
    QWidget* BuildComparatorPage(Controls& c);
    QWidget* BuildClockPage(Controls& c);
    QWidget* BuildPwmPage(Controls& c, const platform::StringTable& strings);
    QWidget* BuildLinkPage(Controls& c);
    static QWidget* BuildNoCoilPage(const platform::StringTable& strings);
    static char PageKey(char kind);
    // Callbacks that report a list choice or a typed text to the model.
    std::function<void(int)> OnSelect(int id);
    std::function<void(const QString&)> OnText(int id);

    // Shows every control of the common part and of the shown page; runs the live
    // timer while the model wants it; focuses the field a refusal names.
    void Sync();
    void FocusField(int id);

    CoilEditModel model_;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QLabel* repaired_ = nullptr;
    QLabel* numberCaption_ = nullptr;
    QLabel* functionCaption_ = nullptr;
    QLabel* modeCaption_ = nullptr;
    Controls common_;
    std::map<char, Page> pages_;
    QTimer live_;
};

} // namespace selvan
