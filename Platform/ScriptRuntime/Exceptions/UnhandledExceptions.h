#pragma once
// The domain's UnhandledException event and the thread entries that raise it:
// an exception escaping a thread entry the runtime runs ends that entry, goes
// to every handler on that thread, is logged, and goes no further.
class ScriptObject;

// exception: the script exception that escaped; isTerminating: whether the
// process ends because of it (never, for a thread entry). Runs on the thread
// the exception escaped from, inside an access scope: keep it short and never
// wait in it for the main thread.
using UnhandledExceptionHandler = void (*)(ScriptObject* exception, bool isTerminating, void* userData) noexcept;

namespace ScriptRuntime
{
    // Subscribes handler with userData to the domain's UnhandledException
    // event; handlers run in the order added. A null handler is refused.
    bool AddUnhandledExceptionHandler(UnhandledExceptionHandler handler, void* userData);
    // Removes the first subscription of exactly this handler and userData;
    // false when there is none.
    bool RemoveUnhandledExceptionHandler(UnhandledExceptionHandler handler, void* userData);

    // Runs entry(data) as a thread entry: attaches the calling thread for the
    // call (and detaches it after, when it was not attached before). Whatever
    // entry throws becomes a script exception, fires the event and is logged.
    void RunThreadEntry(void (*entry)(void* data), void* data) noexcept;
}
