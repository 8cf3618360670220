#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/PersistentManager.h"

int32_t g_DisableImmediateDestruction = 0;
uint64_t g_ObjectDestructionCount = 0;

void Object::PreDestroy(Object* object)
{
    // Counted before anything of the object goes, so a reader that sees the
    // old count after its call knows the object was untouched.
    __atomic_fetch_add(&g_ObjectDestructionCount, 1, __ATOMIC_ACQ_REL);
    if (object->m_EventList != nullptr)
    {
        object->InvokeEvent(kObjectWillBeDestroyed);
        object->ReleaseAllEvents();
    }
    // An object that never entered the map (made on the loading thread and
    // not published) must not unmap another object of the same ID.
    InstanceIDMap* map = GetInstanceIDMap();
    if (map != nullptr && map->Find(object->m_InstanceID) == object)
        map->Erase(object->m_InstanceID);
    object->CleanupBeforeDestroy();
    object->m_InstanceID = 0;
    if (object->m_ScriptingObject.HasHandle())
        object->SetScriptWrapper(nullptr);
}

void DeleteObjectAfterPreDestroy(Object* object)
{
    const MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    FreeWithLabel(object, label);
}

void DestroySingleObjectUnlocked(Object* object)
{
    if (object == nullptr)
        return;
    Object::PreDestroy(object);
    DeleteObjectAfterPreDestroy(object);
}

void DestroySingleObject(Object* object)
{
    InstanceIDMapLock lock;
    DestroySingleObjectUnlocked(object);
}

void DestroyOneObject(Object* object)
{
    if (object == nullptr)
        return;
    // Outside the instance-ID lock: the persistent manager's lock comes first.
    if (object->IsPersistent())
        if (PersistentManager* manager = GetPersistentManagerPtr())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), kDestroyFromFile);
    DestroySingleObject(object);
}

void DestroyObjectFromInstanceID(int32_t instanceID)
{
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->MakeObjectUnpersistent(instanceID, kDontDestroyFromFile);
    InstanceIDMapLock lock;
    if (InstanceIDMap* map = GetInstanceIDMap())
        DestroySingleObjectUnlocked(map->Find(instanceID));
}

int32_t SetDisableImmediateDestruction(int32_t word)
{
    const int32_t previous = g_DisableImmediateDestruction;
    g_DisableImmediateDestruction = word;
    return previous;
}
