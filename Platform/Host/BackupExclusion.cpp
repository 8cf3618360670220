/*
 * Flags of 0 let setxattr create or replace the attribute, so excluding a file twice succeeds;
 * removing an absent attribute fails.
 */
#include "Platform/Host/BackupExclusion.h"
#include <sys/xattr.h>

bool SetNoBackup(const char* path, bool exclude)
{
    if (exclude)
    {
        const char value = 1;
        return setxattr(path, kBackupExclusionAttribute, &value, 1, 0) == 0;
    }
    return removexattr(path, kBackupExclusionAttribute) == 0;
}
