// TarvoDataBuilder <data folder> [--archive]: writes the sample bundle's
// data folder, or with --archive the same data packed as one archive in it.
#include <cstdio>
#include <cstring>
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FilesModuleRegistration.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Objects/ObjectsStartup.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "tools/DataBuilder/SampleData.h"

int main(int argc, char** argv)
{
    const bool archive = argc == 3 && strcmp(argv[2], "--archive") == 0;
    if (argc != 2 && !archive)
    {
        fprintf(stderr, "usage: %s <data folder> [--archive]\n", argv[0]);
        return 2;
    }
    SetMainThreadID(GetCurrentThreadID());
    MemoryManager::InitializeMainThreadAllocators();
    RegisterCoreModuleCallbacks();
    ExecuteInitCallbacks();
    InstallRegistrationLists();
    RegisterObjectModelCallbacks();
    // The shaders and materials of the resources.
    RegisterGfxDeviceModuleCallbacks();
    ExecuteInitCallbacks();
    InitializeObjectModel(nullptr);
    PostInitializeObjectModel();
    RegisterFilesModuleCallbacks();
    InitializeFileSystem();

    const core::string folder = MakeAbsolutePath(core::string(argv[1]));
    const bool written = archive ? BuildSampleDataArchive(folder) : BuildSampleData(folder);
    if (!written)
    {
        fprintf(stderr, "Writing the sample data to %s failed.\n", folder.c_str());
        return 1;
    }
    return 0;
}
