#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Mono/DebugLogBindings.h"
#include "Runtime/Objects/Scripting/ObjectInternalCalls.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"

void RegisterStaticallyLinkedModules()
{
    // No statically linked module exists yet; each adds its line here.
}

void RegisterAllInternalCalls()
{
    RegisterObjectInternalCalls();
    RegisterDebugLogBindings();
}

void InstallRegistrationLists()
{
    static const RegistrationLists s_Lists = { &RegisterStaticallyLinkedModules, &RegisterAllInternalCalls };
    SetRegistrationLists(&s_Lists);
}
