#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Graphics/GraphicsRegistration.h"
#include "Runtime/Mono/DebugLogBindings.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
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

void RegisterLibraryClasses()
{
    RegisterMonoManagerClass();
    RegisterScriptAssetClasses();
    RegisterMonoBehaviourClass();
    RegisterGraphicsClasses();
}

void InstallRegistrationLists()
{
    static const RegistrationLists s_Lists = { &RegisterStaticallyLinkedModules, &RegisterAllInternalCalls, &RegisterLibraryClasses };
    SetRegistrationLists(&s_Lists);
}
