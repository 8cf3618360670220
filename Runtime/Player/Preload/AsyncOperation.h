#pragma once
// AsyncOperation: an asynchronous load or unload shared, reference counted,
// between the main thread, the loading thread and its script wrapper. The
// creator holds the first reference; whoever completes the operation calls
// the completion callback once.
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"

class Object;

class AsyncOperation : public ThreadSharedObject
{
public:
    typedef void (*CompletionCallback)(Object* owner, void* userData);
    typedef void (*CleanupCallback)(void* userData);

    virtual bool IsDone() const = 0;
    // 0..1.
    virtual float GetProgress() const = 0;
    virtual int32_t GetPriority() const { return 0; }
    virtual void SetPriority(int32_t) {}
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool) {}
    // Drops one reference; the last one destroys and frees the operation.
    void Release() { ThreadSharedObject::Release(m_Label); }

    // The owner is kept as its instance ID (0 for none) and resolved only
    // when the callback runs. All null clears the callback.
    void SetCompletionCallback(CompletionCallback callback, Object* owner, void* userData, CleanupCallback cleanup);
    bool HasCompletionCallback() const { return m_CompletionCallback != nullptr; }
    // Calls the callback only while its owner lives, then the cleanup, then
    // clears both. Nothing happens when no callback is set.
    void InvokeCompletionCallback();
    // Calls the cleanup without the callback and clears both.
    void CancelCompletionCallback();

protected:
    // label: the label the operation's memory was allocated with.
    explicit AsyncOperation(MemoryLabel label) : m_Label(label) {}

private:
    void ClearCompletionCallback();

    CompletionCallback m_CompletionCallback = nullptr;
    CleanupCallback m_Cleanup = nullptr;
    void* m_UserData = nullptr;
    int32_t m_OwnerInstanceID = 0;
    MemoryLabel m_Label;
};
