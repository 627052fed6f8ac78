#pragma once
// The Relay menu's commands: connect, the relay clock, password, menu language and
// settings, and Write and Read (ProgramTransfers). The program's one relay link is here;
// the diagram window that connected is its link view, and its view's flags follow the
// link.
#include "diagram/app/ProgramTransfers.h"
#include "diagram/link/DocumentLinkSettings.h"
#include "diagram/link/RelayLink.h"

#include <QMetaObject>
#include <QPointer>

#include <map>
#include <memory>

namespace dorvik {

class DiagramWindow;
class MainWindow;
class DorvikApplication;
class DiagramView;
class MonitorCommands;

class RelayCommands {
public:
    RelayCommands(MainWindow& frame, DorvikApplication& app);
    ~RelayCommands();

    // The commands carried out here.
    static bool Handles(int command);
    bool Enabled(int command, const DiagramView* view) const;
    void Run(int command, DiagramWindow* child);

    RelayLink& link() { return link_; }
    // The relay branch of the stop command; true when the status is to show the edit
    // state again (false: the relay did not stop, which was shown).
    bool OnStop(DiagramWindow& child);
    // Run, Stop and Monitor and the link timers of a diagram window.
    MonitorCommands& monitorOf(DiagramWindow& child);
    // The analog channel settings of a diagram window's diagram, over `parent`: sent to
    // the relay when it is the connected diagram. True when they ended with OK.
    bool OnAnalogSettings(DiagramWindow& child, QWidget* parent);
    ProgramTransfers& transfers() { return *transfers_; }

private:
    DocumentLinkSettings& settingsOf(DiagramWindow& child);
    LinkViewHooks hooksFor(DiagramWindow& child);
    void onConnect(DiagramWindow& child);
    // The view's flags and the status panes after the link changed.
    void syncView(DiagramWindow& child);

    MainWindow& frame_;
    DorvikApplication& app_;
    RelayLink link_;
    std::unique_ptr<ProgramTransfers> transfers_;   // Write and Read
    struct Diagram {
        std::unique_ptr<DocumentLinkSettings> settings;
        QMetaObject::Connection closed;
        QPointer<MonitorCommands> monitor;
    };
    std::map<const DiagramWindow*, Diagram> diagrams_;
};

} // namespace dorvik
