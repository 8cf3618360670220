#pragma once
// The lists of requests that scripts drive: the active list, which the
// player loop's web-request step services every frame, and the in-flight
// list, whose running transfers the module's cleanup aborts. Each list has
// its own mutex. No request of this system is script-driven, so both stay
// empty; the step and the cleanup still walk them.
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Threads/Mutex.h"

class ScriptDrivenWebRequest : public IntrusiveListNode
{
public:
    virtual ~ScriptDrivenWebRequest() = default;
    // One frame's service; true once the request has finished.
    virtual bool ServiceStep() = 0;
    virtual bool IsRunning() const = 0;
    virtual void AbortTransport() = 0;
};

struct WebRequestList
{
    Mutex mutex;
    IntrusiveList<ScriptDrivenWebRequest> requests;
};

WebRequestList& GetActiveWebRequests();
WebRequestList& GetInFlightWebRequests();

// The player loop's web-request step: drops the active requests whose
// service step reports them finished.
void PlayerLoopWebRequestsUpdate();
// Aborts the transport of every running in-flight request.
void AbortInFlightWebRequests();
