/*
 * Resumes a coroutine once the request it yielded is done, by polling from the delayed calls.
 * CallWhenDone packs the request, continuation and coroutine into a waiter, StepWaiter checks it
 * on each call, and ReleaseWaiter gives everything back. The install function hands the script
 * bridge an entry point that unwraps a script WWW first.
 */
#include "Runtime/Network/WebRequest/WWWCoroutineWait.h"

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Mono/MonoBehaviour/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour/CoroutineWWWWait.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Network/WebRequest/WWW.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Scripts/Engine/Networking/WWW.h"

namespace
{
// The after-update passes, not before the next frame; repeating every frame.
const uint32_t kWaiterMode = kDelayedCallFrame | kDelayedCallNextFrameOnly;
const float kEveryFrame = -1.0f;

// Owns one reference to the request, so polling stays valid after the script lets go of it.
struct WWWWaiter
{
    WWW* request;
    DelayedCallFunction continuation;
    int32_t ownerID;
    Coroutine* coroutine;
    DelayedCallCleanup cleanup;
};

void ReleaseWaiter(void* userData)
{
    WWWWaiter* waiter = static_cast<WWWWaiter*>(userData);
    // The fields are used before the waiter that holds them is deleted.
    waiter->request->Release();
    waiter->cleanup(waiter->coroutine);
    DeleteWithLabel(waiter, kMemWebRequest);
}

// Matches by address, so cancelling one waiter leaves the owner's other waits in place.
bool IsWaiter(void* userData, void* waiter) { return userData == waiter; }

int StepWaiter(Object* owner, void* userData)
{
    WWWWaiter* waiter = static_cast<WWWWaiter*>(userData);
    // A stopped coroutine wants the request no more.
    if (waiter->coroutine->m_Behaviour == nullptr)
        waiter->request->Cancel();
    // Tested after the cancel above, so a request that ends at once on Cancel is finished in the
    // same step.
    if (!waiter->request->IsDone())
        return 0;
    if (waiter->coroutine->m_Behaviour != nullptr)
        waiter->continuation(owner, waiter->coroutine);
    // Ends the repetition. The waiter is not used after this, because its cleanup is
    // ReleaseWaiter, which deletes it.
    GetDelayedCallManager()->CancelCallDelayed(waiter->ownerID, &StepWaiter, &IsWaiter, waiter);
    return 0;
}

bool WaitForScriptWWW(ScriptingObjectPtr request, DelayedCallFunction continuation, MonoBehaviour* owner, Coroutine* coroutine,
    DelayedCallCleanup cleanup)
{
    WWW* native = reinterpret_cast<WWW*>(static_cast<TarvoEngine::WWW*>(ToScriptObject(request))->m_Ptr);
    // False tells the bridge that no wait was set up; the cleanup has not run in that case.
    if (native == nullptr)
        return false;
    WWW::CallWhenDone(native, continuation, owner, coroutine, cleanup);
    return true;
}
} // namespace

void WWW::CallWhenDone(WWW* request, DelayedCallFunction continuation, MonoBehaviour* owner, Coroutine* coroutine, DelayedCallCleanup cleanup)
{
    request->Retain();
    WWWWaiter* waiter = NewWithLabel<WWWWaiter>(kMemWebRequest);
    *waiter = WWWWaiter{ request, continuation, owner != nullptr ? owner->GetInstanceID() : 0, coroutine, cleanup };
    DelayedCallManager* calls = GetDelayedCallManager();
    if (calls == nullptr)
    {
        // Nothing would ever poll it.
        ReleaseWaiter(waiter);
        return;
    }
    calls->CallDelayed(&StepWaiter, waiter->ownerID, waiter, &ReleaseWaiter, kWaiterMode, 0.0f, kEveryFrame);
}

void InstallWWWCoroutineWait() { SetCoroutineWWWWait(&WaitForScriptWWW); }
void RemoveWWWCoroutineWait() { SetCoroutineWWWWait(nullptr); }
