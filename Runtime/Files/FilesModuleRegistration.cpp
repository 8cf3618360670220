/*
 * Registers a clean-up callback that destroys the asset-bundle file system, passing null in place
 * of an init callback.
 */
#include "Runtime/Files/FilesModuleRegistration.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Files/Archive/AssetBundleFileSystem.h"

namespace
{
void CleanupAssetBundleFileSystem(void*)
{
    DestroyAssetBundleFileSystem();
}
}

void RegisterFilesModuleCallbacks()
{
    AddInitAndCleanupCallbacks(nullptr, &CleanupAssetBundleFileSystem);
}
