#include "Runtime/Analytics/Connect/AnalyticsModule.h"

#include "Runtime/Analytics/Connect/AdsIdRequest.h"
#include "Runtime/Analytics/Connect/ApplicationInfo.h"
#include "Runtime/Analytics/Connect/TarvoConnectClient.h"
#include "Runtime/Analytics/Connect/TarvoConnectService.h"
#include "Runtime/Analytics/Connect/VRDeviceRegistry.h"
#include "Runtime/Analytics/CrashReport/CrashReportMetadata.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"

namespace TarvoEngine
{
namespace Connect
{
namespace
{
ApplicationInfo* s_ApplicationInfo = nullptr;
AdsIdRequest* s_AdsIdRequest = nullptr;
TarvoConnectService* s_ConnectService = nullptr;

void CreateApplicationInfo(void*) { s_ApplicationInfo = NewWithLabel<ApplicationInfo>(kMemCloudService); }
void DestroyApplicationInfo(void*)
{
    DeleteWithLabel(s_ApplicationInfo, kMemCloudService);
    s_ApplicationInfo = nullptr;
}
void CreateAdsIdRequest(void*) { s_AdsIdRequest = NewWithLabel<AdsIdRequest>(kMemCloudService); }
void DestroyAdsIdRequest(void*)
{
    DeleteWithLabel(s_AdsIdRequest, kMemCloudService);
    s_AdsIdRequest = nullptr;
}
void CreateConnectService(void*) { s_ConnectService = NewWithLabel<TarvoConnectService>(kMemCloudService); }
void DestroyConnectService(void*)
{
    DeleteWithLabel(s_ConnectService, kMemCloudService);
    s_ConnectService = nullptr;
}
// Before the first scene, so the first session start reaches it.
void CreateConnectClient(void*) { GetTarvoConnectClient(); }
void DestroyConnectClient(void*) { DestroyTarvoConnectClient(); }
// After the plug-in interface registry's own start-up (order -1).
void OfferVRDeviceInterface(void*) { RegisterVRDeviceInterface(); }
void ForgetVRDevices(void*) { ClearRegisteredVRDevices(); }
} // namespace

ApplicationInfo* GetApplicationInfo() { return s_ApplicationInfo; }
ApplicationInfo* ReplaceApplicationInfo(ApplicationInfo* info)
{
    ApplicationInfo* previous = s_ApplicationInfo;
    s_ApplicationInfo = info;
    return previous;
}
AdsIdRequest* GetAdsIdRequest() { return s_AdsIdRequest; }
} // namespace Connect
} // namespace TarvoEngine

void RegisterAnalyticsModule()
{
    using namespace TarvoEngine::Connect;
    AddInitAndCleanupCallbacks(&CreateApplicationInfo, &DestroyApplicationInfo);
    AddInitAndCleanupCallbacks(&CreateAdsIdRequest, &DestroyAdsIdRequest);
    AddInitAndCleanupCallbacks(&CreateConnectService, &DestroyConnectService);
    AddInitAndCleanupCallbacks(&CreateConnectClient, &DestroyConnectClient);
    AddInitAndCleanupCallbacks(&OfferVRDeviceInterface, &ForgetVRDevices);
    RegisterCrashReportMetadata();
}
