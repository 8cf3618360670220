#pragma once
// How Game Center answers reach the script layer: as calls, by name, of
// static methods of the script class GameCenterPlatform. A direct delivery
// runs at once on the main thread; from another thread it is handed over
// and runs on the main thread, in order, at the next dispatch (script
// methods and engine textures stay on the main thread). A queued result
// waits in a process-wide first-in first-out queue that the player loop
// empties one record per frame. Every script object a waiting record
// carries (a callback object, a text made when it was queued, the objects
// and records of a handed-over delivery) is held by a strong handle until
// the record has been delivered.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include "Runtime/Mono/ScriptArguments.h"

// One result waiting for its frame, or one handed-over delivery.
struct GameCenterCallback
{
    // A method name with static lifetime.
    const char* name = nullptr;
    // Empty when the result carries no script callback object; its object
    // is then the first argument.
    ScriptingObjectHandle callbackHandle;
    ScriptArguments arguments;
    // What keeps the other object arguments (a record argument in a box),
    // by argument index.
    ScriptingObjectHandle pins[ScriptArguments::kMaxArguments];
    // A native task handed over in place of a call; null for a call.
    void (*task)(void* userData) = nullptr;
    void* taskData = nullptr;
};

// The direct delivery: the named method of GameCenterPlatform with the
// arguments. A thread other than the main thread is attached to the script
// runtime (and stays attached) and hands the call over. An exception the
// method throws is logged and goes no further.
void InvokeGameCenterCallback(const char* name, const ScriptArguments& arguments);

// Runs the task on the main thread: at once there; from another thread it
// is handed over, in order with the handed-over deliveries.
void RunGameCenterTaskOnMainThread(void (*task)(void* userData), void* userData);
// The same for a block: what a framework completion does with its answer.
void RunGameCenterBlockOnMainThread(std::function<void()> block);

// A copy of a completion's answer that the block can carry to the main
// thread; null for none.
template<class T>
std::shared_ptr<T> KeepGameKitAnswer(const T* answer)
{
    return answer != nullptr ? std::make_shared<T>(*answer) : nullptr;
}

// Queued results: one int argument; the int and a text (a null text is a
// null string, made now); the callback object of a strong handle, whose
// ownership the record takes, with or without an int.
void QueueGameCenterResult(const char* name, int32_t result);
void QueueGameCenterResultWithText(const char* name, int32_t result, const char* text);
void QueueGameCenterCallback(const char* name, const ScriptingObjectHandle& handle);
void QueueGameCenterCallbackWithResult(const char* name, const ScriptingObjectHandle& handle, int32_t result);

// The player loop's step (main thread): every handed-over delivery, then
// the oldest queued result, each under the queue's recursive mutex, so a
// result method may queue another.
void DispatchGameCenterCallback();
// Puts the dispatch into its player-loop slot.
void InstallGameCenterCallbackDispatch();

// The queued results not delivered yet (tests).
size_t GetQueuedGameCenterResultCount();
