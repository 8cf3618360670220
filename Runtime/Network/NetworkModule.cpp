#include "Runtime/Network/NetworkModule.h"

#include "Classes/Engine/WWWConnection.h"
#include "Platform/Net/NetURLConnection.h"
#include "Runtime/Network/WebRequest/iPhoneWebRequestTransport.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"

namespace
{
bool g_Initialized = false;
}

void NetworkModuleInitialize()
{
    if (g_Initialized)
        return;
    NetGlobalInit();
    SetWWWConnectionReports(&GetWWWTransportReports());
    g_Initialized = true;
}

void NetworkModuleCleanup()
{
    if (!g_Initialized)
        return;
    SetWWWConnectionReports(nullptr);
    g_Initialized = false;
}

void RegisterNetworkModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&NetworkModuleInitialize);
    registry.cleanup.Register(&NetworkModuleCleanup);
}
