#pragma once
// The six text panes of the main window's status bar. From the left: station, model,
// link, mode, version and file name; each is a recessed, left-aligned pane sized for its
// number of characters.
#include <QString>

#include <array>

class QLabel;
class QStatusBar;

namespace selvan {

class StatusPanes {
public:
    enum Pane { FileName = 0, Version, Mode, Link, Model, Station, PaneCount };

    // Builds the panes in `bar` with their widths.
    explicit StatusPanes(QStatusBar& bar);

    void setText(Pane pane, const QString& text);
    QString text(Pane pane) const;
    QLabel* label(Pane pane) const { return labels_[pane]; }

    // Width of each pane in characters.
    static constexpr std::array<int, PaneCount> Characters = {12, 5, 8, 4, 10, 4};

private:
    std::array<QLabel*, PaneCount> labels_{};
};

} // namespace selvan
