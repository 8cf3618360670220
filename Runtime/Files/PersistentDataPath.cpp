#include "Runtime/Files/PersistentDataPath.h"
#include "Platform/Host/UserFolders.h"
#include "Runtime/Files/FileUtilities.h"

namespace
{
// The host's folder, created with its parents when missing; empty when the
// host gives none or it cannot be created.
core::string ExistingUserFolder(const char* hostFolder)
{
    if (hostFolder == nullptr)
        return core::string();
    const core::string folder(hostFolder);
    if (DirectoryExists(folder) || CreateDirectoryRecursive(folder))
        return folder;
    return core::string();
}
}

core::string GetPersistentDataPath()
{
    return ExistingUserFolder(GetDocumentsPath());
}

core::string GetTemporaryCachePath()
{
    return ExistingUserFolder(GetCachesPath());
}

core::string GetSharedCacheFolderName()
{
    return core::string("Shared");
}
