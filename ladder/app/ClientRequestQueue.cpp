/*
 * Delivers posted requests oldest first; each is copied and removed before its handler runs, so
 * the handler may post more.
 */
#include "ladder/app/ClientRequestQueue.h"

namespace selvan {

int ClientRequestQueue::RunPending(ClientRequestHandler& handler)
{
    int ran = 0;
    while (!pending_.empty()) {
        const ClientRequest r = pending_.front();
        pending_.pop_front();
        handler.EvEditorRequest(r);
        ++ran;
    }
    return ran;
}

} // namespace selvan
