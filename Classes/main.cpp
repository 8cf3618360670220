// The player's entry. Until the player provides its full start-up and
// shutdown, the program's own entry runs the engine start-up and shut-down
// that exist so far; every other entry point answers success and keeps the
// pause and focus state.
#include "Classes/Engine/PlayerPrefs.h"
#include "Classes/Engine/ScreenManagerIPhone.h"
#include "Classes/OpenGLESContextBridge.h"
#include "Classes/PlayerEntry.h"
#include "Classes/ShellGraphics.h"
#include "Classes/TarvoAppController.h"
#include "Classes/TarvoFrame.h"
#include "Classes/TarvoStartup.h"
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Objects/ObjectsStartup.h"
#include "Runtime/Player/BatchDelete/BatchDelete.h"
#include "Runtime/Registration/RegistrationLists.h"

namespace
{
class ProgramPlayerEntry : public IPlayerEntry
{
public:
    void InitializeProcess() override
    {
        SetMainThreadID(GetCurrentThreadID());
        MemoryManager::InitializeMainThreadAllocators();
        InstallRegistrationLists();
        RegisterCoreModuleCallbacks();
        RegisterObjectModelCallbacks();
        RegisterGfxDeviceModuleCallbacks();
        ExecuteInitCallbacks();
        InitializeObjectModel(nullptr);
        PostInitializeObjectModel();
        StartBatchDeleteThread();
    }
    bool InitEngineNoGraphics(const char*, const char*) override
    {
        InitScreenManager();
        LogString("Tarvo player: engine core and object model started; no data folder is loaded yet.");
        return true;
    }
    bool InitEngineGraphics() override { return true; }
    AsyncOperation* LoadFirstScene(bool) override { return nullptr; }
    void SetPause(int32_t state, bool) override { m_Pause = state; }
    int32_t GetPause() const override { return m_Pause; }
    void SetFocus(bool) override {}
    void LowMemory() override {}
    bool Cleanup(bool) override
    {
        m_Pause = 2;
        PlayerPrefs::Sync();
        ReleaseScreenManager();
        return true;
    }
    void CleanupProcess() override
    {
        // Last of the engine's threads: whatever was destroyed is deleted first.
        StopBatchDeleteThread();
        ExecuteCleanupCallbacks();
        GetMemoryManager().FrameMaintenance(true);
        GetMemoryManager().ThreadCleanup();
    }

private:
    int32_t m_Pause = 0;
};

// The shell's graphics start-up and clean-up: the process's device on the
// API the shell selected, told to the controller once it exists.
bool CreateShellGfxDevice(bool forceDirect)
{
    if (forceDirect)
        SetGfxThreadingMode(kGfxThreadingDirect);
    GetGfxDeviceHooks().gfxInited = &TarvoGfxInitedCallback;
    return InitializeGfxDevice(0) != nullptr;
}

void BeginShellFrameStats()
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->BeginFrameStats();
}

const ShellGraphicsModule kShellGraphics = { &ParseGfxThreadingOptions, &CreateShellGfxDevice, &DestroyGfxDevice, &BeginShellFrameStats };
}

int main(int argc, char** argv)
{
    static ProgramPlayerEntry s_Entry;
    SetPlayerEntry(&s_Entry);
    InstallOpenGLESContextBridge();
    SetShellGraphicsModule(&kShellGraphics);
    TarvoAppController controller(GetHostRenderingAPIProbes());
    ReportRetiredControllerHooks<TarvoAppController>();
    return TarvoMain(argc, argv, controller);
}
