#include "Runtime/Serialization/PersistentManager.h"

static PersistentManager* s_PersistentManager = nullptr;

PersistentManager* GetPersistentManagerPtr()
{
    return s_PersistentManager;
}

void SetPersistentManager(PersistentManager* manager)
{
    s_PersistentManager = manager;
}
