#pragma once
// What Selvan's main window shows on the real screen that the simulation windows must
// keep clear of: its menu bar and toolbar, and the panel view's work.
#include "ladder/app/ClientArea.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/app/MainWindow.h"
#include "ladder/app/SelvanApplication.h"
#include "ladder/editor/EditorGeometry.h"
#include "ladder/panel/PanelPaintModel.h"

#include <QMenuBar>
#include <QRect>
#include <QToolBar>

#include <string>
#include <vector>

namespace selvan::test {

// A named place on the screen.
struct ScreenArea {
    std::string what;
    QRect rect;
};

// The main window's menu bar and toolbar.
inline std::vector<ScreenArea> MainWindowBars(MainWindow& frame)
{
    const auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    return {{"the menu bar", onScreen(frame.menuBar())}, {"the toolbar", onScreen(frame.mainToolbar())}};
}

// What the panel view shows now: the LCD, switches, keys, lamps, knobs and value boxes.
inline std::vector<ScreenArea> PanelViewWork(SelvanApplication& app, ClientArea& client)
{
    const ProgramTables& t = app.tables();
    const ScreenMetrics screen = StoredScreenMetrics(t);
    const PanelPaintModel m = PreparePanelPaint(t, app.editorState(), app.runTables(), app.panelState(),
                                                PanelOriginXFor(screen), PanelOriginYFor(screen));
    EditorWindow* editor = client.editor();
    const auto onScreen = [editor](const PanelRect& r) {
        return QRect(editor->mapToGlobal(QPoint(r.left, r.top)), QSize(r.width(), r.height()));
    };
    std::vector<ScreenArea> work{{"the LCD", onScreen(m.lcd)}};
    for (const PanelLampPaint& w : m.switches) work.push_back({"switch " + w.label, onScreen(w.rect)});
    for (const PanelKeyPaint& k : m.keys) work.push_back({"key " + k.label, onScreen(k.picture)});
    for (const PanelLampPaint& l : m.leds) work.push_back({"lamp " + l.label, onScreen(l.rect)});
    for (const PanelKnobPaint& k : m.knobs) work.push_back({"a knob button", onScreen(k.rect)});
    for (const PanelAnalogPaint& a : m.analog) work.push_back({a.label + "'s value box", onScreen(a.box)});
    return work;
}

} // namespace selvan::test
