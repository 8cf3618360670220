/*
 * Brings the engine up in stages and takes it down again. PlayerInitializeProcess comes first,
 * then PlayerInitEngineNoGraphics with the settings managers, then PlayerInitEngineGraphics with
 * shaders, built-in resources and the remaining global managers, then the first scene. Two flags
 * keep the process and graphics stages from running twice until their cleanup clears them. The
 * loads report failure as a text that is empty on success; a stage prints it and answers false at
 * once, undoing nothing. Meanwhile an observer on the reading thread records corrupt start files
 * in an atomic flag that outlives the shutdown.
 */
#include "Runtime/PlayerRuntime/Startup/PlayerStartup.h"

#include <atomic>
#include "Classes/Engine/ScreenManagerIPhone.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/MeshModule.h"
#include "Runtime/Objects/Modules/ShaderModule.h"
#include "Runtime/Objects/ObjectsStartup.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Player/BatchDelete/BatchDelete.h"
#include "Runtime/Player/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Player/Loading/LoadSceneOperation.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopSteps.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Serialization/CacheReaders/CacheReaderBase.h"
#include "Runtime/Serialization/PathNames/BuiltinResourcePaths.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"

// True from the start of PlayerInitializeProcess until PlayerCleanupProcess.
static bool s_ProcessInitialized = false;
static bool s_EngineGraphicsInitialized = false;

static const char kGlobalManagersFile[] = "globalgamemanagers";
static const char kGlobalAssetsFile[] = "globalgamemanagers.assets";
static const char kFirstSceneFile[] = "level0";
static const char kFirstSceneAssetsFile[] = "sharedassets0.assets";
// A file of the start reported corrupt: its damaged objects were dropped
// and the run went on, but it does not end well.
static std::atomic<bool> s_StartFileReportedCorrupt{ false };
// The managers the first load brings: settings, input, build settings,
// graphics, quality and the runtime-initialize lists.
static constexpr uint32_t kFirstManagerSlots = (1u << 0) | (1u << 1) | (1u << 6) | (1u << 10) | (1u << 11) | (1u << 19);
// One bit for each manager slot below kFirstLevelManagerSlot: were that slot 4, the value would be
// (1 << 4) - 1 = 15, bits 0 to 3. The slot has to stay below 32, the width of the shifted value.
static constexpr uint32_t kGlobalManagerSlots = (1u << kFirstLevelManagerSlot) - 1u;

// A failed start-up stage names the file behind it when that file cannot be
// read: missing, or with its load error.
static void PrintUnreadableFile(const char* path)
{
    // Prints nothing when there is no manager or when the file was readable, so callers may ask
    // after any failed load and still print their own error.
    FilePersistentManager* manager = GetPersistentManager();
    const core::string reason = manager != nullptr ? manager->GetUnreadableFileMessage(core::string(path)) : core::string();
    if (!reason.empty())
        PrintToConsole("%s\n", reason.c_str());
}

// On the reading thread.
static void NoteCorruptStartFile(const core::string& path)
{
    // Compares the last path component whole, whatever folder the file was read from:
    // "data/level0" sets the flag, "data/level01" does not.
    const core::string name = GetLastPathComponent(path);
    for (const char* startFile : { kGlobalManagersFile, kGlobalAssetsFile, kFirstSceneFile, kFirstSceneAssetsFile })
        if (name == startFile)
            s_StartFileReportedCorrupt.store(true, std::memory_order_relaxed);
}

bool PlayerStartFilesReportedCorrupt()
{
    // Relaxed order is enough because the flag stands alone: no other data is published through it
    // between the reading thread and this one.
    return s_StartFileReportedCorrupt.load(std::memory_order_relaxed);
}

void PlayerInitializeProcess()
{
    if (s_ProcessInitialized)
        return;
    // Set before the work, so a nested or repeated call returns at once. The steps below go from
    // the bottom up: the callbacks come last and find the main thread known, its allocators ready
    // and the file system running.
    s_ProcessInitialized = true;
    SetMainThreadID(GetCurrentThreadID());
    MemoryManager::InitializeMainThreadAllocators();
    InitializeFileSystem();
    ExecuteInitCallbacks();
}

// Dereferences the persistent manager without a check, so it must exist by now, whereas
// PrintUnreadableFile copes with a null one.
void SetupBuiltinResourcePaths(const core::string& applicationFolder)
{
    SetStartupPathRemaps(*GetPersistentManager(), applicationFolder);
}

bool InitializeEngine()
{
    SetMainThreadID(GetCurrentThreadID());
    StartBatchDeleteThread();
    RegisterObjectModelClasses(nullptr);
    if (ScriptingBridge* bridge = GetScriptingBridge())
        bridge->CreateExecutionOrderTable();
    CreateAsyncReadManager();
    InitializeObjectModelMessageHandler();
    // The temporary render-texture pool belongs to the render module.
    ModuleCallbackRegistry& modules = GetModuleCallbackRegistry();
    // Registration has to precede the Invoke below, which reaches just the callbacks registered by
    // then.
    EnsureModulesRegistered(modules);
    modules.initialize.Invoke();
    InitScreenManager();
    CallObjectModelInitializeHooks();
    RegisterPlayerLoopCallbacks();
    return true;
}

bool PlayerInitEngineNoGraphics(const core::string& dataFolder, const core::string& applicationFolder)
{
    SetCurrentDirectory(dataFolder);
    // The persistent manager is made by the object model's start-up
    // callback, before this.
    SetupBuiltinResourcePaths(applicationFolder);
    if (!InitializeEngine())
    {
        PrintToConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    GetFileSystem()->MountDataArchive(dataFolder.c_str(), JoinPath(dataFolder, "data.tarvo3d").c_str());
    // Cleared before the observer is installed, so a report from this start cannot be wiped, and
    // one left by an earlier engine start does not count against this one.
    s_StartFileReportedCorrupt.store(false, std::memory_order_relaxed);
    SetCorruptFileObserver(&NoteCorruptStartFile);
    const core::string managersPath = JoinPath(dataFolder, kGlobalManagersFile);
    // Tested ahead of the load so that a missing file gets its own message, naming the data
    // folder, instead of the load's error text.
    if (!FileExists(managersPath))
    {
        PrintToConsole("No GlobalGameManagers file was found at %s, quitting player!\n", dataFolder.c_str());
        return false;
    }
    // Loaded by the names the data's external references use (relative to
    // the data folder, the current directory), so that a reference into
    // either file finds the file already open.
    const core::string error = LoadGlobalManagersNoGraphics(kGlobalManagersFile);
    if (!error.empty())
    {
        PrintUnreadableFile(kGlobalManagersFile);
        PrintToConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    GetGlobalCallbacks().afterGlobalManagersLoaded.Invoke();
    return true;
}

// Loads the shaders the graphics settings always include.
static void LoadAlwaysIncludedShaders()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return;
    // Resolving the instance ID is what loads the shader; the returned object is not needed and a
    // failed one does not stop the loop.
    for (const ShaderPPtr& shader : settings->m_AlwaysIncludedShaders)
        InstanceIDToObject(shader.GetInstanceID());
}

bool InitializeEngineGraphics()
{
    if (s_EngineGraphicsInitialized)
        return true;
    PrintToConsole("Initialize engine version: %s\n", kEngineVersionString);
    // The job system is made by the core's start-up callback.
    IShaderModule* shaders = GetShaderModule();
    if (shaders != nullptr)
    {
        shaders->InitializeShaderRuntime();
        shaders->CreateGlobalPassContext();
    }
    PostInitializeObjectModel();
    InitializeBuiltinResources();
    if (IMeshModule* meshes = GetMeshModule())
        meshes->CreateStaticVertexFormats();
    // The error shader comes first: every shader parsed later falls back to it.
    if (shaders != nullptr)
        shaders->LoadErrorShader();
    LoadAlwaysIncludedShaders();
    if (const GraphicsSettings* settings = GetGraphicsSettingsPtr())
        settings->WarmUpPreloadedShaders();
    // Set before the callbacks run, so a listener that asks IsEngineGraphicsInitialized gets true,
    // and one that calls InitializeEngineGraphics again does not repeat the work.
    s_EngineGraphicsInitialized = true;
    GetGlobalCallbacks().afterEngineGraphicsInitialized.Invoke();
    return true;
}

void CleanupEngineGraphics()
{
    if (!s_EngineGraphicsInitialized)
        return;
    // Fetched once and tested at both uses: without a shader module the built-in resources are
    // still destroyed. The pass context, made early in InitializeEngineGraphics, goes last.
    IShaderModule* shaders = GetShaderModule();
    if (shaders != nullptr)
        shaders->UnloadDefaultShader();
    if (IBuiltinResourceManager* resources = GetBuiltinResourceManager())
        resources->DestroyAllResources();
    if (shaders != nullptr)
        shaders->DestroyGlobalPassContext();
    // From here InitializeEngineGraphics would do its full work again, and a second cleanup
    // returns at once.
    s_EngineGraphicsInitialized = false;
}

bool IsEngineGraphicsInitialized()
{
    return s_EngineGraphicsInitialized;
}

bool PlayerInitEngineGraphics()
{
    // The flag behind this call stays set when a later check here fails, so a repeated
    // PlayerInitEngineGraphics goes straight on to the GPU check.
    if (!InitializeEngineGraphics())
    {
        PrintToConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    // Without a shader module there is nothing to ask, which counts as no problem.
    IShaderModule* shaders = GetShaderModule();
    const core::string gpuProblem = shaders != nullptr ? shaders->CheckGpuRequirements() : core::string();
    if (!gpuProblem.empty())
    {
        PrintToConsole("PlayerInitEngineGraphics: GPU not supported; %s\n", gpuProblem.c_str());
        return false;
    }
    // Takes the slots below the first level's minus the six of the first load, so no manager is
    // loaded twice. With slots 0 to 19 as the global ones, 0, 1, 6, 10, 11 and 19 drop out and 14
    // remain.
    const core::string error = LoadRemainingGlobalManagers(kGlobalManagersFile, kGlobalAssetsFile, kGlobalManagerSlots & ~kFirstManagerSlots);
    if (!error.empty())
    {
        PrintUnreadableFile(kGlobalAssetsFile);
        PrintToConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    if (shaders != nullptr)
        shaders->SetShaderTimeValues(-1.0f);
    GetGlobalCallbacks().afterGlobalAssetsLoaded.Invoke();
    return true;
}

PreloadManagerOperation* LoadFirstScene(bool asynchronous, bool* filesRead)
{
    RuntimeSceneManager& scenes = *GetRuntimeSceneManager();
    // Roots kept across scene loads are let go and the time is reset, so the first scene starts
    // without leftovers from an earlier run.
    scenes.GetDontDestroyOnLoadScene().DetachAllRoots();
    if (TimeManager* time = GetTimeManager())
        time->ResetTime(true);
    const BuildSettings* settings = GetBuildSettingsPtr();
    // The path is empty when the build settings are absent or list no scenes. The load goes ahead
    // regardless, since the data comes from the fixed names level0 and sharedassets0.assets.
    const core::string scenePath = settings != nullptr && settings->GetSceneCount() > 0 ? settings->scenes[0] : core::string();
    const GUID noGUID = {};
    // This branch leaves filesRead untouched, as the files have yet to be read when it returns; a
    // caller must not take its value as an answer.
    if (asynchronous)
        return scenes.CreateSceneAndLoad(scenePath, kFirstSceneFile, kFirstSceneAssetsFile, noGUID, 0, kLoadSceneFirst, false);
    scenes.LoadSceneNow(scenePath, kFirstSceneFile, kFirstSceneAssetsFile, noGUID, 0, kLoadSceneFirst, filesRead);
    return nullptr;
}

PreloadManagerOperation* PlayerLoadFirstScene(bool asynchronous, bool* filesRead)
{
    // Goes before the callbacks, so that listeners of beforeFirstSceneLoad already run with an
    // active scene.
    GetRuntimeSceneManager()->CreateAndActivateEmptyScene();
    GetGlobalCallbacks().beforeFirstSceneLoad.Invoke();
    return LoadFirstScene(asynchronous, filesRead);
}

void PlayerCleanupProcess()
{
    if (!s_ProcessInitialized)
        return;
    s_ProcessInitialized = false;
    // Detached first, so that file reads during the teardown below no longer reach the flag.
    SetCorruptFileObserver(nullptr);
    // The reverse of the start: the cleanup callbacks run while the file system is still up, and
    // the thread's allocator cleanup waits until the other steps have released their memory.
    ExecuteCleanupCallbacks();
    CleanupFileSystem();
    SetCurrentDirectory(core::string());
    GetMemoryManager().FrameMaintenance(true);
    GetMemoryManager().ThreadCleanup();
}
