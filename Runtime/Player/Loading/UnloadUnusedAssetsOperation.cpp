#include "Runtime/Player/Loading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"

void UnloadUnusedAssetsOperation::Perform()
{
    if (FilePersistentManager* manager = GetPersistentManager())
        manager->UnloadUnusedFiles();
}

void UnloadUnusedAssetsOperation::IntegrateOnMainThread()
{
    // The unused-asset collection with m_Flags joins here once it exists.
    (void)m_Flags;
    SetProgress(1.0f);
}
