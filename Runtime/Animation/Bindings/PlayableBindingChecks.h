#pragma once
// The check every playable call makes before any native work: the handle
// (an uncreated, null or deleted one raises), then the playable's class (a
// handle of another class raises ArgumentException naming the class the
// call expects).
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/Animation/PlayableHandle.h"
#include "Runtime/Scripting/PlayableHandleCheck.h"

template<class T>
T& PlayableOrRaise(const PlayableHandle* handle, const char* className)
{
    if (handle == nullptr)
        Scripting::RaiseNullException("(null)");
    CheckPlayableHandle(*handle, false);
    T* playable = dynamic_cast<T*>(static_cast<Playable*>(handle->m_Handle->target));
    if (playable == nullptr)
        Scripting::RaiseArgumentException("The playable passed as an argument is not an %s", className);
    return *playable;
}
