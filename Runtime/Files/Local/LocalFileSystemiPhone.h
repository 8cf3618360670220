#pragma once
// The local handler the file system creates: the device's folders come from
// the host (bundle, library, caches), and file flags are the backup-exclusion
// attribute.
#include "Runtime/Files/Local/LocalFileSystemPosix.h"

class LocalFileSystemiPhone : public LocalFileSystemPosix
{
public:
    // Only the backup bits (mask 9) mean something here: a value with one of
    // them sets the attribute; clearing them removes it, except that
    // clearing bit 0 alone keeps it.
    bool SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values) override;

    core::string GetApplicationPath() override;
    core::string GetApplicationContentsPath() override { return GetApplicationPath(); }
    core::string GetCachesPath() override;
    core::string GetUserLibraryPath() override;
};
