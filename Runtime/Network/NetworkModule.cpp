/*
 * Hooks the web-request code into the player by installing pointers and takes them out again at
 * cleanup. RegisterNetworkModule hands both functions to the callback registry, which decides when
 * they run. One flag makes a repeated start or cleanup do nothing and lets the module start again
 * after a cleanup.
 */
#include "Runtime/Network/NetworkModule.h"

#include "Classes/Engine/WWWAssetBundleStream.h"
#include "Classes/Engine/WWWConnection.h"
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Network/MasterServer/MasterServerInterface.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Network/WebRequest/WWWCoroutineWait.h"
#include "Runtime/Network/WebRequest/WebRequestLists.h"
#include "Runtime/Network/WebRequest/iPhoneWebRequestTransport.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"

namespace
{
bool g_Initialized = false;

// Fills the registry's per-module callback, for which this module has no work.
void NetworkModuleNoStep() {}
} // namespace

void NetworkModuleInitialize()
{
    if (g_Initialized)
        return;
    SetWWWConnectionReports(&GetWWWTransportReports());
    InstallWWWCoroutineWait();
    GetPlayerLoopCallbacks().steps[kPlayerLoopWebRequestsUpdateSlot] = &PlayerLoopWebRequestsUpdate;
    g_Initialized = true;
}

void NetworkModuleCleanup()
{
    if (!g_Initialized)
        return;
    // Transfers are aborted first, while the reports and the coroutine wait are still installed.
    AbortInFlightWebRequests();
    GetPlayerLoopCallbacks().steps[kPlayerLoopWebRequestsUpdateSlot] = nullptr;
    RemoveWWWCoroutineWait();
    ReleaseAllWWWAssetBundleStreams();
    SetWWWConnectionReports(nullptr);
    g_Initialized = false;
}

void RegisterNetworkModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&NetworkModuleInitialize);
    registry.perModule.Register(&NetworkModuleNoStep);
    registry.cleanup.Register(&NetworkModuleCleanup);
}

void RegisterNetworkClasses()
{
    RegisterNetworkManagerClass();
    RegisterMasterServerInterfaceClass();
}
