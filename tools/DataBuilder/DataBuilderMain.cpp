// TarvoDataBuilder <data folder> [--sample [--archive]]: writes the game's
// level data (its scripts are the game's own, "TarvoGame.dll") into the
// bundle's data folder; with --sample the engine's sample data instead,
// with --archive packed as one archive in it.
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
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Runtime/Objects/ObjectsStartup.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Kits/KitTexts.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/SampleData.h"

namespace
{
// The script runtime with the engine's and the game's images, the bridge
// and a scripting manager over both, so that the level's behaviours can be
// made. False when an image refuses a class.
bool StartGameScripts()
{
    ScriptRuntime::Initialize("TarvoDataBuilder");
    if (RegisterScriptImages() != 0)
        return false;
    InstallScriptingBridge();
    GetScriptingBridge()->CreateExecutionOrderTable();
    return ProduceMonoManager({ "TarvoEngine.dll", KitTexts::kGameImage }) != nullptr;
}
}

int main(int argc, char** argv)
{
    const bool sample = argc >= 3 && strcmp(argv[2], "--sample") == 0;
    const bool archive = sample && argc == 4 && strcmp(argv[3], "--archive") == 0;
    if (argc != 2 && !(sample && (argc == 3 || archive)))
    {
        fprintf(stderr, "usage: %s <data folder> [--sample [--archive]]\n", argv[0]);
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
    bool written = false;
    if (sample)
        written = archive ? BuildSampleDataArchive(folder) : BuildSampleData(folder);
    else if (!StartGameScripts())
        fprintf(stderr, "The game's scripts could not be started.\n");
    else
        written = BuildGameLevelData(folder);
    if (!written)
    {
        fprintf(stderr, "Writing the data to %s failed.\n", folder.c_str());
        return 1;
    }
    return 0;
}
