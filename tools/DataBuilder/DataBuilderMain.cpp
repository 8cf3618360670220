// TarvoDataBuilder <data folder> [--sample [--archive]]: writes the whole
// game in its build order, the title first (its scripts are the game's own,
// "TarvoGame.dll"), into the bundle's data folder; with --sample the engine's sample data instead,
// with --archive packed as one archive in it. --connect-test-url URL (game
// data only) writes the connect settings in test mode, with URL + "/config"
// and URL + "/events" as the analytics endpoints.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FilesModuleRegistration.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/MonoManagerTestSupport.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Runtime/Objects/ObjectsStartup.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Runtime/Analytics/Connect/TarvoConnectSettings.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/UI/UITexts.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/SampleData.h"

namespace
{
// The script runtime with the engine's and the game's images, the bridge
// and a scripting manager over both, so that the level's behaviours can be
// made; and the GUI module, whose style class the default skin's fields
// are written with. False when an image refuses a class.
bool StartGameScripts()
{
    ScriptRuntime::Initialize("TarvoDataBuilder");
    if (RegisterScriptImages() != 0)
        return false;
    IMGUIModuleInitialize();
    InstallScriptingBridge();
    GetScriptingBridge()->CreateExecutionOrderTable();
    return ProduceMonoManager({ "TarvoEngine.dll", UITexts::kUIImage, KitTexts::kGameImage }) != nullptr;
}

// The console lines of the scripts' start, shown only when it fails: the
// scripting manager reports the engine callbacks that the player's modules
// would answer, which the builder never calls.
std::string s_HeldLines;

bool HoldConsoleLine(int, const char* format, va_list args)
{
    char line[2048];
    vsnprintf(line, sizeof(line), format, args);
    s_HeldLines += line;
    return false;
}

bool StartGameScriptsQuietly()
{
    SetConsoleHook(&HoldConsoleLine);
    const bool started = StartGameScripts();
    SetConsoleHook(nullptr);
    if (!started)
        fputs(s_HeldLines.c_str(), stderr);
    s_HeldLines.clear();
    return started;
}

// The game's analytics are on; --connect-test-url adds test mode with its
// endpoints. The game's own manager set-up runs first.
std::string s_ConnectTestUrl;
void (*s_ConfigureGameManager)(Object& manager) = nullptr;

void ConfigureGameConnectSettings(Object& manager)
{
    if (s_ConfigureGameManager != nullptr)
        s_ConfigureGameManager(manager);
    if (!manager.IsDerivedFrom(&TypeRecords::TarvoConnectSettings))
        return;
    TarvoConnectSettings& settings = static_cast<TarvoConnectSettings&>(manager);
    settings.GetTarvoAnalyticsSettings().m_Enabled = true;
    if (s_ConnectTestUrl.empty())
        return;
    settings.m_TestMode = true;
    settings.m_TestConfigUrl = (s_ConnectTestUrl + "/config").c_str();
    settings.m_TestEventUrl = (s_ConnectTestUrl + "/events").c_str();
}

// What a successful run wrote: each file with its size.
void PrintWritten(const core::string& folder, const SampleDataFiles& files, bool archive)
{
    size_t total = 0;
    for (const SampleDataFile& file : files)
        total += file.bytes.size();
    if (archive)
        printf("Wrote %s, packing %zu files of %zu bytes:\n", JoinPath(folder, kSampleDataArchiveName).c_str(), files.size(), total);
    else
        printf("Wrote %zu files of %zu bytes into %s:\n", files.size(), total, folder.c_str());
    for (const SampleDataFile& file : files)
        printf("  %s (%zu bytes)\n", file.name.c_str(), file.bytes.size());
}
}

int main(int argc, char** argv)
{
    const bool sample = argc >= 3 && strcmp(argv[2], "--sample") == 0;
    const bool archive = sample && argc == 4 && strcmp(argv[3], "--archive") == 0;
    const bool connectTest = argc == 4 && strcmp(argv[2], "--connect-test-url") == 0 && argv[3][0] != '\0';
    if (argc != 2 && !(sample && (argc == 3 || archive)) && !connectTest)
    {
        fprintf(stderr, "usage: %s <data folder> [--sample [--archive] | --connect-test-url URL]\n", argv[0]);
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
    SampleDataFiles files;
    bool built = false;
    if (sample)
        built = BuildSampleDataFiles(files);
    else if (!StartGameScriptsQuietly())
        fprintf(stderr, "The game's scripts could not be started.\n");
    else
    {
        ScriptedBuild build = GameBuild();
        if (connectTest)
            s_ConnectTestUrl = argv[3];
        s_ConfigureGameManager = build.configureManager;
        build.configureManager = &ConfigureGameConnectSettings;
        built = BuildScriptedDataFiles(build, files);
    }
    if (!built || !(archive ? WriteSampleDataArchive(folder, files) : WriteSampleDataFiles(folder, files)))
    {
        fprintf(stderr, "Writing the data to %s failed.\n", folder.c_str());
        return 1;
    }
    PrintWritten(folder, files, archive);
    return 0;
}
