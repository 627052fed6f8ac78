#include "ladder/app/StatusPanes.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>

namespace selvan {

StatusPanes::StatusPanes(QStatusBar& bar)
{
    static constexpr std::array<const char*, PaneCount> names = {
        "FileNamePane", "VersionPane", "ModePane", "LinkPane", "ModelPane", "StationPane"};
    bar.setSizeGripEnabled(false);
    // Created in pane order, each in front of those already there: from the left the bar
    // reads station, model, link, mode, version, file name.
    for (int pane = PaneCount - 1; pane >= 0; --pane) {
        auto* label = new QLabel(&bar);
        label->setObjectName(QLatin1String(names[static_cast<std::size_t>(pane)]));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMargin(2);
        label->setIndent(4);
        const QFontMetrics metrics(label->font());
        // Room for the pane's characters, and for the texts it usually shows.
        const int characters = Characters[static_cast<std::size_t>(pane)];
        label->setMinimumWidth(metrics.horizontalAdvance(QString(characters + 4, QLatin1Char('n'))) + 12);
        bar.addWidget(label);
        labels_[static_cast<std::size_t>(pane)] = label;
    }
}

void StatusPanes::setText(Pane pane, const QString& text)
{
    labels_[static_cast<std::size_t>(pane)]->setText(text);
}

QString StatusPanes::text(Pane pane) const { return labels_[static_cast<std::size_t>(pane)]->text(); }

} // namespace selvan
