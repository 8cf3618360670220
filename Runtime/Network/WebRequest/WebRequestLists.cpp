/*
 * Keeps the two process-wide request lists and the passes over them. A pass holds its list's mutex
 * from start to end, so ServiceStep and AbortTransport run under that lock.
 */
#include "Runtime/Network/WebRequest/WebRequestLists.h"

WebRequestList& GetActiveWebRequests()
{
    static WebRequestList s_List;
    return s_List;
}

WebRequestList& GetInFlightWebRequests()
{
    static WebRequestList s_List;
    return s_List;
}

void PlayerLoopWebRequestsUpdate()
{
    WebRequestList& list = GetActiveWebRequests();
    ScopedMutexLock lock(list.mutex);
    // The loop unlinks the node it stands on, which a plain iterator would not survive.
    IntrusiveList<ScriptDrivenWebRequest>::RemovalSafeIterator it(list.requests);
    while (it.Next())
        if (it->ServiceStep())
            it->RemoveFromList();
}

void AbortInFlightWebRequests()
{
    WebRequestList& list = GetInFlightWebRequests();
    ScopedMutexLock lock(list.mutex);
    for (ScriptDrivenWebRequest& request : list.requests)
        if (request.IsRunning())
            request.AbortTransport();
}
