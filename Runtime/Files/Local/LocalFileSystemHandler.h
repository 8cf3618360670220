#pragma once
// The device's own file system: the handler of every path no mounted handler
// claims, plus the application, data and user folder queries.
#include "Runtime/Files/FileSystemHandler.h"

class LocalFileSystemHandler : public FileSystemHandler
{
public:
    virtual core::string GetApplicationPath() = 0;
    virtual core::string GetApplicationContentsPath() = 0;
    virtual core::string GetManagedPath() = 0;
    virtual core::string GetDataPath() = 0;
    virtual core::string GetCachesPath() = 0;
    virtual core::string GetUserLibraryPath() = 0;
    virtual core::string GetUserConfigPath() = 0;
    virtual core::string GetLastErrorText() = 0;
    // Bytes available to unprivileged users on the path's file system.
    virtual bool GetAvailableDiskSpace(const char* path, uint64_t& bytes) = 0;
};
