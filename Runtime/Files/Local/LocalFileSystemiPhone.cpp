/*
 * Answers folder queries with the host's paths, an empty string standing for a folder the host
 * does not have, and turns the backup bits of the file flags into an attribute on the file.
 */
#include "Runtime/Files/Local/LocalFileSystemiPhone.h"
#include "Platform/Host/BackupExclusion.h"
#include "Platform/Host/UserFolders.h"

namespace
{
core::string FolderOrEmpty(const char* folder)
{
    return folder != nullptr ? core::string(folder) : core::string();
}
}

bool LocalFileSystemiPhone::SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values)
{
    if ((mask & kFileFlagBackupBits) == 0)
        return true;
    // Mask 1 with value 0 ends here and changes nothing; mask 8 with value 0 goes on and removes
    // the attribute.
    if ((values & kFileFlagBackupBits) == 0 && (mask & kFileFlagDontBackupForced) == 0)
        return true;
    return SetNoBackup(entry.path, (values & kFileFlagBackupBits) != 0);
}

core::string LocalFileSystemiPhone::GetApplicationPath()
{
    return FolderOrEmpty(GetBundlePath());
}

core::string LocalFileSystemiPhone::GetCachesPath()
{
    // The leading colons pick the host's function; without them the method would call itself.
    return FolderOrEmpty(::GetCachesPath());
}

core::string LocalFileSystemiPhone::GetUserLibraryPath()
{
    return FolderOrEmpty(GetLibraryPath());
}
