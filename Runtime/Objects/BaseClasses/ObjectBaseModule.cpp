/*
 * Gives EditorExtension its factory and looks after the instance-ID map and the event pool, which
 * are destroyed in the reverse order of their creation.
 */
#include "Runtime/Objects/BaseClasses/ObjectBaseModule.h"
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectEvents.h"
#include "Runtime/Objects/Types/ClassRegistration.h"

void RegisterObjectBaseClasses()
{
    // Object::Produce still returns null for this type.
    SetClassFactory(TypeRecords::EditorExtension, &AbstractObjectFactory, sizeof(EditorExtension));
}

void CreateObjectBaseGlobals()
{
    CreateInstanceIDMap();
    CreateObjectEventPool();
}

void DestroyObjectBaseGlobals()
{
    DestroyObjectEventPool();
    DestroyInstanceIDMap();
}
