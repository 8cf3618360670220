// Linked as an object file into the file-system test executables, so its
// definition replaces the weak reference of the shared test start-up.
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <gtest/gtest.h>
#include "Platform/Host/UserFolders.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FilesModuleRegistration.h"

namespace
{
char gUserFoldersRoot[] = "/tmp/TarvoUserFoldersXXXXXX";

int RemoveItem(const char* path, const struct stat*, int, FTW*)
{
    return remove(path);
}

// Stops the file system after the last test and removes the redirected
// user folders.
class FileSystemTestEnvironment : public testing::Environment
{
public:
    void TearDown() override
    {
        DestroyAsyncReadManager();
        CleanupFileSystem();
        nftw(gUserFoldersRoot, RemoveItem, 16, FTW_DEPTH | FTW_PHYS);
    }
};
}

void StartFileSystemForTests()
{
    // The folders are computed once, on the first query: redirect them into
    // a fresh temporary folder before anything asks, so no test touches a
    // real home.
    if (mkdtemp(gUserFoldersRoot) == nullptr)
    {
        perror("mkdtemp");
        abort();
    }
    setenv(kUserFoldersOverrideVariable, gUserFoldersRoot, 1);
    RegisterFilesModuleCallbacks();
    InitializeFileSystem();
    CreateAsyncReadManager();
    testing::AddGlobalTestEnvironment(new FileSystemTestEnvironment);
}
