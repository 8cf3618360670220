/*
 * Carries Game Center answers to static script methods, which are looked up by name at delivery.
 * On the main thread, direct deliveries and tasks run immediately; from other threads Append turns
 * them into records in the handedOver list, while results meant for a later frame go to the queued
 * list. Dispatch, run as a player-loop step, empties the first list and then takes one record from
 * the second. Both lists share one mutex, which stays held while a record is delivered.
 */
#include "Classes/Services/GameCenter/GameCenterCallbacks.h"

#include <deque>
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
    using Records = std::deque<GameCenterCallback, stl_allocator<GameCenterCallback, kMemScriptManager>>;

    struct GameCenterCallbackQueue
    {
        Mutex mutex;
        Records queued;
        Records handedOver;
    };

    // Made on first use.
    GameCenterCallbackQueue& GetQueue()
    {
        static GameCenterCallbackQueue s_Queue;
        return s_Queue;
    }

    // Null when the script class is not available, so PinArguments tests the method before it
    // reads parameter types.
    const ScriptMethodInfo* FindResultMethod(const char* name)
    {
        const ScriptClass* platform = GetEngineScriptClasses().Class(kEngineScript_GameCenterPlatform);
        return platform != nullptr ? Scripting::GetMethodByName(platform, name, -1) : nullptr;
    }

    void Deliver(const char* name, const ScriptArguments& arguments)
    {
        ScriptInvocation invocation(FindResultMethod(name));
        // Assigning through the base class replaces only the arguments and keeps the method given
        // to the constructor.
        static_cast<ScriptArguments&>(invocation) = arguments;
        invocation.Invoke();
    }

    // For these codes the slot is the object reference itself, so a handle on it is enough. A
    // struct slot points at the sender's memory and has to be boxed instead.
    bool IsObjectCode(int32_t code)
    {
        return code == kScriptArgumentString || code == kScriptArgumentObject || code == kScriptArgumentArray;
    }

    // Strong handles on the record's object arguments; a record argument is
    // copied into a box of the method's parameter class.
    void PinArguments(GameCenterCallback& record)
    {
        if (record.task != nullptr)
            return;
        const ScriptMethodInfo* method = FindResultMethod(record.name);
        const ScriptArguments& arguments = record.arguments;
        // For SetFriends with a record and an index, slot 0 is boxed as the class of the method's
        // first parameter and pinned, while slot 1, an int, gets no pin.
        for (int32_t i = 0; i < arguments.count; ++i)
        {
            if (IsObjectCode(arguments.codes[i]))
                record.pins[i].AcquireStrong(static_cast<ScriptingObjectPtr>(arguments.arguments[i]));
            else if (arguments.codes[i] == kScriptArgumentStruct && method != nullptr && i < method->GetParameterCount())
                record.pins[i].AcquireStrong(Scripting::BoxValue(method->parameters[i].type, arguments.arguments[i]));
        }
    }

    // The record's arguments read back from what keeps them.
    ScriptArguments PinnedArguments(const GameCenterCallback& record)
    {
        // Starting from a copy lets plain values such as ints through unchanged; only slots with a
        // handle are overwritten.
        ScriptArguments arguments = record.arguments;
        if (record.callbackHandle.HasHandle())
            arguments.arguments[0] = record.callbackHandle.GetTarget();
        for (int32_t i = 0; i < arguments.count; ++i)
        {
            if (!record.pins[i].HasHandle())
                continue;
            ScriptingObjectPtr target = record.pins[i].GetTarget();
            // An unboxed record is a pointer into its box, so the pins may be released only after
            // the call, as DeliverRecord does.
            arguments.arguments[i] = arguments.codes[i] == kScriptArgumentStruct ? Scripting::UnboxValue(target) : target;
        }
        return arguments;
    }

    void ReleaseRecord(GameCenterCallback& record)
    {
        record.callbackHandle.Release();
        for (ScriptingObjectHandle& pin : record.pins)
            pin.Release();
    }

    void DeliverRecord(Records& records)
    {
        // Works on a copy and removes the list's entry last. A result queued by the running method
        // is added at the back, so pop_front still removes the record that was just delivered.
        GameCenterCallback record = records.front();
        if (record.task != nullptr)
            record.task(record.taskData);
        else
            Deliver(record.name, PinnedArguments(record));
        ReleaseRecord(record);
        records.pop_front();
    }

    // Appends a record made (and pinned) inside an access scope; the lock is
    // taken only after the scope closed, so a thread never waits for the
    // main thread's delivery while it keeps a collection waiting.
    template<class Fill>
    void Append(Records GameCenterCallbackQueue::*records, const char* name, Fill fill)
    {
        // Has to come first: fill may make script strings and pinning makes handles and boxes, on
        // a thread the script runtime may not know yet.
        Scripting::AttachCurrentThreadIfNeeded();
        GameCenterCallback record;
        record.name = name;
        {
            ScriptAccessScope access;
            // Filled before pinned, because pinning goes by the record's task and argument codes.
            // Both share one scope, so an object made by fill has its handle before a collection
            // can proceed.
            fill(record);
            PinArguments(record);
        }
        GameCenterCallbackQueue& queue = GetQueue();
        ScopedMutexLock lock(queue.mutex);
        (queue.*records).push_back(record);
    }

    void QueueWithHandle(const char* name, const ScriptingObjectHandle& handle, const int32_t* result)
    {
        Append(&GameCenterCallbackQueue::queued, name, [&](GameCenterCallback& record) {
            record.callbackHandle = handle;
            // The callback object must be the first argument added, since PinnedArguments writes
            // the handle's target to index 0; the optional int follows at index 1.
            record.arguments.AddObject(handle.GetTarget());
            if (result != nullptr)
                record.arguments.AddInt(*result);
        });
    }
}

void InvokeGameCenterCallback(const char* name, const ScriptArguments& arguments)
{
    // On the main thread the call overtakes everything that is still waiting in either list.
    if (CurrentThreadIsMainThread())
    {
        Deliver(name, arguments);
        return;
    }
    // The lambda runs inside Append, so capturing by reference is enough, and a struct argument
    // has been boxed by the time this returns, so the sender's record may then go away.
    Append(&GameCenterCallbackQueue::handedOver, name, [&](GameCenterCallback& record) { record.arguments = arguments; });
}

void RunGameCenterTaskOnMainThread(void (*task)(void* userData), void* userData)
{
    if (CurrentThreadIsMainThread())
    {
        task(userData);
        return;
    }
    // The null name is never looked up: a record with a task skips both the pinning and the method
    // search.
    Append(&GameCenterCallbackQueue::handedOver, nullptr, [&](GameCenterCallback& record) {
        record.task = task;
        record.taskData = userData;
    });
}

namespace
{
    void RunBlock(void* block)
    {
        std::function<void()>* owned = static_cast<std::function<void()>*>(block);
        (*owned)();
        delete owned;
    }
}

void RunGameCenterBlockOnMainThread(std::function<void()> block)
{
    if (CurrentThreadIsMainThread())
        return block();
    // A function object does not fit into a task's plain pointer, so it moves to the heap;
    // RunBlock runs it once and deletes it.
    RunGameCenterTaskOnMainThread(&RunBlock, new std::function<void()>(std::move(block)));
}

void QueueGameCenterResult(const char* name, int32_t result)
{
    Append(&GameCenterCallbackQueue::queued, name, [&](GameCenterCallback& record) { record.arguments.AddInt(result); });
}

void QueueGameCenterResultWithText(const char* name, int32_t result, const char* text)
{
    Append(&GameCenterCallbackQueue::queued, name, [&](GameCenterCallback& record) {
        record.arguments.AddInt(result);
        record.arguments.AddStringObject(text != nullptr ? Scripting::NewString(text) : nullptr);
    });
}

void QueueGameCenterCallback(const char* name, const ScriptingObjectHandle& handle)
{
    QueueWithHandle(name, handle, nullptr);
}

void QueueGameCenterCallbackWithResult(const char* name, const ScriptingObjectHandle& handle, int32_t result)
{
    QueueWithHandle(name, handle, &result);
}

void DispatchGameCenterCallback()
{
    GameCenterCallbackQueue& queue = GetQueue();
    ScopedMutexLock lock(queue.mutex);
    // With two deliveries handed over and results 1 and 2 queued, the first dispatch runs both
    // deliveries and then 1, and the second runs 2.
    while (!queue.handedOver.empty())
        DeliverRecord(queue.handedOver);
    if (!queue.queued.empty())
        DeliverRecord(queue.queued);
}

void InstallGameCenterCallbackDispatch()
{
    // Replaces whatever the slot held, so installing twice still gives one dispatch per step.
    GetPlayerLoopCallbacks().steps[kPlayerLoopDispatchIOSServiceCallbacksSlot] = &DispatchGameCenterCallback;
}

size_t GetQueuedGameCenterResultCount()
{
    GameCenterCallbackQueue& queue = GetQueue();
    ScopedMutexLock lock(queue.mutex);
    // Handed-over records are not counted.
    return queue.queued.size();
}
