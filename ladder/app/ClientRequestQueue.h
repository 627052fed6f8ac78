#pragma once
// The queue of posted ClientRequests: the hub posts, the message loop delivers later.
// The Qt shell may post through its own event queue instead; this one serves the core
// and the tests, and keeps the rule that a request never runs inside its sender.
#include "ladder/program/MessageCodes.h"

#include <deque>

namespace selvan {

class ClientRequestQueue : public ClientRequestPoster {
public:
    void Post(ClientRequest request) override { pending_.push_back(request); }

    // Delivers every request posted so far, and those that the handlers post while
    // this runs, in posting order. Returns how many ran.
    int RunPending(ClientRequestHandler& handler);

    bool Empty() const { return pending_.empty(); }
    std::size_t Size() const { return pending_.size(); }

private:
    std::deque<ClientRequest> pending_;
};

} // namespace selvan
