#pragma once
// The process's connect client: the base's state machine with the
// analytics service handler, the persistent values, the remote settings
// store, the count of users (the analytics object, performance reporting)
// that keep events flowing, and the advertising form of deviceInfo.
#include "Runtime/Analytics/Connect/AdsIdRequest.h"
#include "Runtime/Analytics/Connect/BaseTarvoConnectClient.h"
#include "Runtime/Analytics/Connect/Config/RemoteSettingsStore.h"
#include "Runtime/Analytics/Connect/PersistentValues.h"

namespace TarvoEngine
{
namespace Connect
{
class TarvoConnectClient : public BaseTarvoConnectClient, public IAdsIdListener
{
public:
    // Subscribes to the session states, registers the "prefs" section and
    // installs PlayerLoopConnectClientUpdate.
    TarvoConnectClient();
    ~TarvoConnectClient() override;

    // true adds a user; false removes one (never below 0).
    void SetUserEnabled(bool enabled);
    int32_t GetEnabledUsers() const { return enabledUsers; }
    // Dropped while no user is enabled.
    void SendEvent(CloudWebService::CloudServiceEvent& event, bool immediate) override;
    void OnAdsIdReceived(const core::string& adsId, bool trackingEnabled, const core::string& error) override;
    PersistentValues& GetPersistentValues() { return values; }
    RemoteSettingsStore& GetRemoteSettings() { return remoteSettings; }

protected:
    CloudWebService::CloudServiceHandler* CreateCloudServiceHandler() override;
    void OnInitialized() override;
    void SendAppRunning() override;
    void OnSessionBegun() override;

private:
    static void OnSessionAnnounced(const void* client, uint64_t state, uint64_t sessionId, uint64_t elapsedMs);

    PersistentValues values;
    RemoteSettingsStore remoteSettings;
    int32_t enabledUsers = 1;
};

// The process's client, made on first use (the analytics module makes it
// at start-up and destroys it at cleanup).
TarvoConnectClient& GetTarvoConnectClient();
// The client when one exists.
TarvoConnectClient* FindTarvoConnectClient();
void DestroyTarvoConnectClient();
// The platform's device identifier.
core::string GetDeviceIdForAnalytics();
// The frame step: the appRunning timer.
void PlayerLoopConnectClientUpdate();
} // namespace Connect
} // namespace TarvoEngine
