/*
 * Sorts a playable handle into never created, null, deleted or live, and raises a script exception
 * for each state the caller does not accept.
 */
#include "Runtime/Scripting/PlayableHandleCheck.h"

#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/Animation/PlayableHandle.h"

bool CheckPlayableHandle(const PlayableHandle& handle, bool nullAllowed)
{
    // Tested before the null case, so nullAllowed does not let a version 0 handle through.
    if (handle.m_Version == 0)
        Scripting::RaiseArgumentException("The playable passed as an argument is invalid. To create a valid playable, please use the appropriate Create method");
    if (handle.m_Handle == nullptr)
    {
        if (nullAllowed)
            return true;
        Scripting::RaiseArgumentNullException(
            "The playable passed as an argument is null. Call IsValid() on playables to verify that they are valid before you use them.");
    }
    if (!handle.IsValid())
        Scripting::RaiseInvalidOperationException("The playable passed as an argument is invalid. It may have been deleted.");
    return true;
}
