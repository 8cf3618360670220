/*
 * Feeds the process-wide crash record from engine events. The init callback subscribes two
 * recorders and the cleanup callback removes them: one stores the renderer's name after graphics
 * start, the other refreshes the ids at each session state change. Texts are published as heap
 * copies through an atomic pointer with release order, so a reader that loads with acquire order
 * sees the complete text.
 */
#include "Runtime/Analytics/CrashReport/CrashReportMetadata.h"

#include <cstring>
#include "Platform/Host/CrashReportRecord.h"
#include "Runtime/Analytics/Connect/GuidText.h"
#include "Runtime/Analytics/Connect/TarvoConnectClient.h"
#include "Runtime/Analytics/Connect/TarvoConnectSettings.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/Settings/BuildSettings.h"

namespace
{
// Earlier copies stay: a crash handler may be reading one.
void Keep(std::atomic<const char*>& field, const core::string& text) { field.store(strdup(text.c_str()), std::memory_order_release); }

void SubscribeCrashReportMetadata(void*)
{
    GetGlobalCallbacks().afterEngineGraphicsInitialized.Register(&RecordGraphicsDeviceForCrashReport);
    GetGlobalCallbacks().analyticsSessionStateChanged.Register(&RecordSessionForCrashReport);
}

void UnsubscribeCrashReportMetadata(void*)
{
    GetGlobalCallbacks().afterEngineGraphicsInitialized.Unregister(&RecordGraphicsDeviceForCrashReport);
    GetGlobalCallbacks().analyticsSessionStateChanged.Unregister(&RecordSessionForCrashReport);
}
} // namespace

void RecordGraphicsDeviceForCrashReport() { Keep(GetCrashReportRecord().graphicsDeviceName, GetGraphicsCaps().rendererString); }

// The state and the elapsed time are ignored, so a stopping session refreshes the record just as a
// starting one does.
void RecordSessionForCrashReport(uint64_t, uint64_t sessionId, uint64_t)
{
    CrashReportRecord& record = GetCrashReportRecord();
    const BuildSettings* build = GetBuildSettingsPtr();
    // Without build settings an empty text is stored, so the previous GUID does not linger.
    Keep(record.buildGuid, build != nullptr ? TarvoEngine::Connect::GUIDToAnalyticsText(build->buildGUID) : core::string());
    record.sessionId.store(sessionId, std::memory_order_release);
    TarvoConnectSettings* settings = GetTarvoConnectSettings();
    // The first call on a settings object may make a new id and save it to the preferences.
    Keep(record.userId, settings != nullptr ? settings->GetCloudUserId() : core::string());
    Keep(record.deviceId, TarvoEngine::Connect::GetDeviceIdForAnalytics());
}

void RegisterCrashReportMetadata() { AddInitAndCleanupCallbacks(&SubscribeCrashReportMetadata, &UnsubscribeCrashReportMetadata); }
