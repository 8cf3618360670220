/*
 * Keeps one completion callback with its owner's ID, user data and cleanup, and ends it by
 * invoking or cancelling; both run the cleanup and then clear everything, so a second call finds
 * no callback and returns.
 */
#include "Runtime/Player/Preload/AsyncOperation.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/Object.h"

void AsyncOperation::SetCompletionCallback(CompletionCallback callback, Object* owner, void* userData, CleanupCallback cleanup)
{
    m_CompletionCallback = callback;
    m_OwnerInstanceID = owner != nullptr ? owner->GetInstanceID() : 0;
    m_UserData = userData;
    m_Cleanup = cleanup;
}

void AsyncOperation::InvokeCompletionCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    // ID 0 or an owner no longer found skips only the callback; the cleanup below still runs.
    if (Object* owner = m_OwnerInstanceID != 0 ? FindObjectInMemory(m_OwnerInstanceID) : nullptr)
        m_CompletionCallback(owner, m_UserData);
    if (m_Cleanup != nullptr)
        m_Cleanup(m_UserData);
    ClearCompletionCallback();
}

void AsyncOperation::CancelCompletionCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    if (m_Cleanup != nullptr)
        m_Cleanup(m_UserData);
    ClearCompletionCallback();
}

void AsyncOperation::ClearCompletionCallback()
{
    SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
}
