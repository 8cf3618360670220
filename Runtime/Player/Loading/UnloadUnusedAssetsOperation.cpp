#include "Runtime/Player/Loading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Player/UnusedAssets/CollectUnusedAssets.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"

void UnloadUnusedAssetsOperation::Perform()
{
    if (FilePersistentManager* manager = GetPersistentManager())
        manager->UnloadUnusedFiles();
}

void UnloadUnusedAssetsOperation::IntegrateOnMainThread()
{
    CollectUnusedAssets(m_Flags != 0);
    SetProgress(1.0f);
}
