#include "Runtime/Files/PersistentDataPath.h"
#include "Platform/Host/UserFolders.h"
#include "Runtime/Files/FileUtilities.h"

core::string GetPersistentDataPath()
{
    const char* documents = GetDocumentsPath();
    if (documents == nullptr)
        return core::string();
    const core::string folder(documents);
    if (DirectoryExists(folder) || CreateDirectoryRecursive(folder))
        return folder;
    return core::string();
}
