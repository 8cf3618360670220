/*
 * Creates the single manager, installs it and registers the type conversions, then undoes all of
 * this at shut-down, with one static pointer as the shared state.
 */
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Serialization/PathNames/PathNamePersistentManager.h"
#include "Runtime/Serialization/SafeReader/TypeConversions.h"

static PathNamePersistentManager* s_Manager = nullptr;

FilePersistentManager* InitPersistentManager()
{
    s_Manager = new (kMemManager, 16, "", 0) PathNamePersistentManager();
    if (s_Manager == nullptr)
        return nullptr;
    SetPersistentManager(s_Manager);
    RegisterDefaultTypeConversions();
    return s_Manager;
}

FilePersistentManager* GetPersistentManager()
{
    return s_Manager;
}

void CleanupPersistentManager()
{
    if (s_Manager == nullptr)
        return;
    // Uninstalls only if this manager is still the installed one; another put in its place stays.
    if (GetPersistentManagerPtr() == s_Manager)
        SetPersistentManager(nullptr);
    DeleteWithLabel(s_Manager, kMemManager);
    s_Manager = nullptr;
    ClearTypeConversions();
}
