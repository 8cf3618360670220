// Linked as an object file into the file-system test executables, so its
// definition replaces the weak reference of the shared test start-up.
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include "Platform/Host/UserFolders.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FilesModuleRegistration.h"

namespace
{
char gUserFoldersRoot[] = "/tmp/TarvoUserFoldersXXXXXX";
pid_t gUserFoldersOwner = 0;
// Names the folder of the run that made it, for the processes it starts.
const char kTestUserFoldersRootVariable[] = "TARVO_TEST_USER_FOLDERS_ROOT";

int RemoveItem(const char* path, const struct stat*, int, FTW*)
{
    return remove(path);
}

// At exit rather than in the environment's tear-down: a run that only
// lists the tests (as test discovery does) never tears down, and would leave
// a folder behind at every build. A death test's child that exits must not
// take its parent's folders with it.
void RemoveUserFoldersRoot()
{
    if (getpid() == gUserFoldersOwner)
        nftw(gUserFoldersRoot, RemoveItem, 16, FTW_DEPTH | FTW_PHYS);
}

// Stops the file system after the last test.
class FileSystemTestEnvironment : public testing::Environment
{
public:
    void TearDown() override
    {
        DestroyAsyncReadManager();
        CleanupFileSystem();
    }
};
}

void StartFileSystemForTests()
{
    // The folders are computed once, on the first query: redirect them into
    // a fresh temporary folder before anything asks, so no test touches a
    // real home. A death test's re-executed child inherits its parent's
    // folder and leaves its removal to the parent: the child usually dies
    // without running its exit handlers, and a folder of its own would stay.
    const char* inherited = getenv(kTestUserFoldersRootVariable);
    if (inherited != nullptr && inherited[0] != '\0')
    {
        setenv(kUserFoldersOverrideVariable, inherited, 1);
    }
    else
    {
        if (mkdtemp(gUserFoldersRoot) == nullptr)
        {
            perror("mkdtemp");
            abort();
        }
        gUserFoldersOwner = getpid();
        atexit(RemoveUserFoldersRoot);
        setenv(kTestUserFoldersRootVariable, gUserFoldersRoot, 1);
        setenv(kUserFoldersOverrideVariable, gUserFoldersRoot, 1);
    }
    RegisterFilesModuleCallbacks();
    InitializeFileSystem();
    CreateAsyncReadManager();
    testing::AddGlobalTestEnvironment(new FileSystemTestEnvironment);
}
