#include "Runtime/Analytics/Connect/TarvoConnectClient.h"

#include "Platform/Host/DeviceIdentifiers.h"
#include "Runtime/Analytics/CloudServices/CloudWebServicesManager.h"
#include "Runtime/Analytics/Connect/Events/AppEvents.h"
#include "Runtime/Analytics/Connect/Events/DeviceInfoEvent.h"
#include "Runtime/Analytics/Connect/GuidText.h"
#include "Runtime/Analytics/Connect/TarvoConnectService.h"
#include "Runtime/Analytics/Connect/TarvoConnectSettings.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Player/Settings/BuildSettings.h"

namespace TarvoEngine
{
namespace Connect
{
namespace
{
TarvoConnectClient* s_Client = nullptr;
}

TarvoConnectClient::TarvoConnectClient()
{
    serviceName = "analytics";
    persistentValues = &values;
    GetGlobalCallbacks().analyticsSessionStateChanged.Register(nullptr, &OnSessionAnnounced, this);
    remoteSettings.Register(*configSections);
    GetPlayerLoopCallbacks().steps[kPlayerLoopConnectClientUpdateSlot] = &PlayerLoopConnectClientUpdate;
}

TarvoConnectClient::~TarvoConnectClient()
{
    if (GetPlayerLoopCallbacks().steps[kPlayerLoopConnectClientUpdateSlot] == &PlayerLoopConnectClientUpdate)
        GetPlayerLoopCallbacks().steps[kPlayerLoopConnectClientUpdateSlot] = nullptr;
    remoteSettings.Unregister(*configSections);
    GetGlobalCallbacks().analyticsSessionStateChanged.Unregister(&OnSessionAnnounced, this);
    // The state handlers are this class's: the base's destructor could not
    // reach them.
    Shutdown();
}

void TarvoConnectClient::OnSessionAnnounced(const void* client, uint64_t sessionState, uint64_t sessionId, uint64_t elapsedMs)
{
    const_cast<TarvoConnectClient*>(static_cast<const TarvoConnectClient*>(client))
        ->OnSessionStateChanged(static_cast<int32_t>(sessionState), sessionId, elapsedMs);
}

void TarvoConnectClient::SetUserEnabled(bool enabled)
{
    if (enabled)
        ++enabledUsers;
    else if (enabledUsers != 0)
        --enabledUsers;
}

void TarvoConnectClient::SendEvent(CloudWebService::CloudServiceEvent& event, bool immediate)
{
    if (enabledUsers != 0)
        BaseTarvoConnectClient::SendEvent(event, immediate);
}

CloudWebService::CloudServiceHandler* TarvoConnectClient::CreateCloudServiceHandler()
{
    CloudWebService::CloudWebServicesManager* manager = CloudWebService::GetCloudWebServicesManager();
    CloudWebService::CloudServiceHandler* handler =
        manager != nullptr ? manager->GetOrCreateService(CloudWebService::kCloudServiceAnalytics) : nullptr;
    if (handler != nullptr)
        handler->AddRef();
    return handler;
}

void TarvoConnectClient::OnInitialized()
{
    commonHeader.deviceid = GetDeviceIdForAnalytics();
    const BuildSettings* build = GetBuildSettingsPtr();
    commonHeader.build_guid = build != nullptr ? GUIDToAnalyticsText(build->buildGUID) : core::string(kMemCloudService);
    BaseTarvoConnectClient::OnInitialized();
}

void TarvoConnectClient::SendAppRunning()
{
    const TarvoConnectService* tracker = GetTarvoConnectService();
    AppRunningEvent running(tracker != nullptr ? static_cast<uint32_t>(tracker->GetForegroundTimeMs() / 1000u) : 0u);
    running.local_time_offset = LocalTimeOffsetMs();
    SendEvent(running, false);
}

void TarvoConnectClient::OnSessionBegun()
{
    TarvoConnectSettings* settings = GetTarvoConnectSettings();
    AdsIdRequest* request = GetAdsIdRequest();
    if (settings != nullptr && settings->GetTarvoAdsSettings().m_Enabled && IsRunningInteractively() && request != nullptr)
        request->Request(this);
}

void TarvoConnectClient::OnAdsIdReceived(const core::string& adsId, bool trackingEnabled, const core::string& error)
{
    if (!error.empty() || adsId.empty())
        return;
    DeviceInfoEvent ads(adsId, trackingEnabled);
    SendEvent(ads, false);
}

TarvoConnectClient& GetTarvoConnectClient()
{
    if (s_Client == nullptr)
        s_Client = NewWithLabel<TarvoConnectClient>(kMemCloudService);
    return *s_Client;
}

TarvoConnectClient* FindTarvoConnectClient() { return s_Client; }

void DestroyTarvoConnectClient()
{
    DeleteWithLabel(s_Client, kMemCloudService);
    s_Client = nullptr;
}

core::string GetDeviceIdForAnalytics() { return core::string(GetDeviceUniqueIdentifier(), kMemCloudService); }

void PlayerLoopConnectClientUpdate()
{
    if (s_Client != nullptr)
        s_Client->UpdateRunningTimer();
}
} // namespace Connect
} // namespace TarvoEngine
