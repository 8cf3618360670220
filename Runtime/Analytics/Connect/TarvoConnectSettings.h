#pragma once
// TarvoConnectSettings (class 310, global manager slot 22): the project's
// cloud-service settings, loaded with the global managers: its own test
// mode and endpoints and one record per service. It also keeps the cloud
// user id once worked out.
#include "Runtime/Analytics/Connect/ConnectSubSettings.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

enum { kTarvoConnectSettingsSlot = 22 };

class TarvoConnectSettings : public GlobalGameManager
{
public:
    TarvoConnectSettings(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    DECLARE_OBJECT_SERIALIZE()

    // Clears the own flags and resets every record.
    void Reset() override;

    // The cached id, else "tarvo.cloud_userid" (unless 32 zeros), else the
    // older layout's id (then stored), else a new GUID's text (stored and
    // the preferences written).
    const core::string& GetCloudUserId();

    CrashReportingSettings& GetCrashReportingSettings() { return m_CrashReportingSettings; }
    TarvoPurchasingSettings& GetTarvoPurchasingSettings() { return m_TarvoPurchasingSettings; }
    TarvoAnalyticsSettings& GetTarvoAnalyticsSettings() { return m_TarvoAnalyticsSettings; }
    TarvoAdsSettings& GetTarvoAdsSettings() { return m_TarvoAdsSettings; }
    PerformanceReportingSettings& GetPerformanceReportingSettings() { return m_PerformanceReportingSettings; }

    bool m_Enabled = false;
    bool m_TestMode = false;
    core::string m_TestEventUrl;
    core::string m_TestConfigUrl;
    int32_t m_TestInitMode = 0;

private:
    CrashReportingSettings m_CrashReportingSettings;
    TarvoPurchasingSettings m_TarvoPurchasingSettings;
    TarvoAnalyticsSettings m_TarvoAnalyticsSettings;
    TarvoAdsSettings m_TarvoAdsSettings;
    PerformanceReportingSettings m_PerformanceReportingSettings;
    BaseConnectSettings* m_Settings[5];
    core::string m_CloudUserId;
};

// The manager in slot 22, or null.
TarvoConnectSettings* GetTarvoConnectSettings();

namespace TarvoEngine
{
namespace Connect
{
constexpr const char* kCloudUserIdPreference = "tarvo.cloud_userid";
// Set once connect settings have been made; the connect client reads it.
bool IsConnectConfigured();
// The user id an older layout of the analytics folder kept in its "values"
// file (read up to 64 KiB): "" when none is found or the project id cannot
// name a folder.
core::string GetLegacyAnalyticsUserId();
// The id in such a file's text, "" without one.
core::string LegacyUserIdOfText(const core::string& text);
} // namespace Connect
} // namespace TarvoEngine

// Class 310's factory; called with the analytics classes.
void RegisterConnectSettingsClass();
