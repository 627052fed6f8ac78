#pragma once
// The Relay menu's commands that work on a diagram's settings alone: connect, the relay
// clock, password, menu language and settings. The program's one relay link is here;
// the diagram window that connected is its link view, and its view's flags follow the
// link.
#include "diagram/link/DocumentLinkSettings.h"
#include "diagram/link/RelayLink.h"

#include <QMetaObject>

#include <map>
#include <memory>

namespace dorvik {

class CChildFrame;
class CMainFrame;
class CMirelPCApp;
class CMirelPCView;

class RelayCommands {
public:
    RelayCommands(CMainFrame& frame, CMirelPCApp& app);
    ~RelayCommands();

    // The commands carried out here.
    static bool Handles(int command);
    bool Enabled(int command, const CMirelPCView* view) const;
    void Run(int command, CChildFrame* child);

    RelayLink& link() { return link_; }

private:
    DocumentLinkSettings& settingsOf(CChildFrame& child);
    LinkViewHooks hooksFor(CChildFrame& child);
    void onConnect(CChildFrame& child);
    // The view's flags and the status panes after the link changed.
    void syncView(CChildFrame& child);

    CMainFrame& frame_;
    CMirelPCApp& app_;
    RelayLink link_;
    struct Diagram {
        std::unique_ptr<DocumentLinkSettings> settings;
        QMetaObject::Connection closed;
    };
    std::map<const CChildFrame*, Diagram> diagrams_;
};

} // namespace dorvik
