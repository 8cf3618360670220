/*
 * Runs thread entries so that nothing they throw gets out, and tells subscribers about it. On a
 * throw, RunThreadEntry calls ReportUnhandled, which converts the exception, calls the handlers
 * and logs it, all before the thread is detached. The subscription list is shared by all threads
 * and guarded by its mutex, which is not held while handlers run.
 */
#include "Platform/ScriptRuntime/Exceptions/UnhandledExceptions.h"

#include "Platform/ScriptRuntime/Exceptions/CaughtExceptions.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
    struct Subscription
    {
        UnhandledExceptionHandler handler;
        void* userData;
    };

    struct UnhandledExceptionEvent
    {
        Mutex mutex;
        dynamic_array<Subscription> subscriptions{ kMemScriptingNativeRuntime };
    };

    UnhandledExceptionEvent& Event()
    {
        // Never deleted, so the event stays usable for threads still running during static
        // destruction.
        static UnhandledExceptionEvent* s_Event = NewWithLabel<UnhandledExceptionEvent>(kMemScriptingNativeRuntime);
        return *s_Event;
    }

    // Handlers run on a copy, so one may subscribe or unsubscribe meanwhile.
    void Fire(ScriptObject* exception)
    {
        dynamic_array<Subscription> subscriptions(kMemScriptingNativeRuntime);
        {
            UnhandledExceptionEvent& event = Event();
            ScopedMutexLock lock(event.mutex);
            // A subscription removed after this copy still receives the current exception, so its
            // userData must stay valid until then.
            subscriptions = event.subscriptions;
        }
        for (const Subscription& subscription : subscriptions)
            subscription.handler(exception, false, subscription.userData);
    }

    // Must be called from within the catch handler, since ToScriptException rethrows the current
    // exception.
    void ReportUnhandled() noexcept
    {
        // Opened before the conversion, which may create script objects; scopes opened by the
        // entry have already been unwound.
        ScriptAccessScope scope;
        ScriptObject* exception = ToScriptException();
        // Handlers may reach a safepoint; the exception is no longer in flight.
        ScriptPin pin(Ref<ScriptObject>::FromObject(exception));
        Fire(exception);
        ErrorString(DescribeScriptException(exception).c_str());
    }
}

namespace ScriptRuntime
{
    bool AddUnhandledExceptionHandler(UnhandledExceptionHandler handler, void* userData)
    {
        if (handler == nullptr)
            return false;
        UnhandledExceptionEvent& event = Event();
        ScopedMutexLock lock(event.mutex);
        // Duplicates are kept: a pair added twice is called twice and has to be removed twice.
        event.subscriptions.push_back(Subscription{ handler, userData });
        return true;
    }

    bool RemoveUnhandledExceptionHandler(UnhandledExceptionHandler handler, void* userData)
    {
        UnhandledExceptionEvent& event = Event();
        ScopedMutexLock lock(event.mutex);
        dynamic_array<Subscription>& subscriptions = event.subscriptions;
        for (size_t i = 0; i < subscriptions.size(); ++i)
        {
            if (subscriptions[i].handler != handler || subscriptions[i].userData != userData)
                continue;
            // Shifting instead of swapping with the last keeps the calling order: removing A from
            // A, B, C leaves B, C.
            for (size_t j = i + 1; j < subscriptions.size(); ++j)
                subscriptions[j - 1] = subscriptions[j];
            subscriptions.pop_back();
            return true;
        }
        return false;
    }

    void RunThreadEntry(void (*entry)(void* data), void* data) noexcept
    {
        if (entry == nullptr)
            return;
        // Read before attaching, so that a thread its owner had attached is not detached at the
        // end.
        const bool attachedHere = !IsCurrentThreadAttached();
        if (attachedHere && AttachCurrentThread() == nullptr)
        {
            ErrorString("Cannot attach the thread to the script runtime; its entry does not run");
            return;
        }
        try
        {
            entry(data);
        }
        catch (...)
        {
            ReportUnhandled();
        }
        if (attachedHere)
            DetachCurrentThread();
    }
}
