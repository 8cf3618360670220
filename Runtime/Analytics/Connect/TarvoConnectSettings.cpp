#include "Runtime/Analytics/Connect/TarvoConnectSettings.h"

#include <algorithm>
#include "Runtime/Analytics/CloudServices/CloudServiceHandler.h"
#include "Runtime/Analytics/Connect/GuidText.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/RandomUUID.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PersistentDataPath.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/PlayerPreferences.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
bool s_ConnectConfigured = false;
// An older layout's "values" file is small; more is not read.
const uint64_t kLegacyValuesLimit = 64 * 1024;
const char kZeroUserId[] = "00000000000000000000000000000000";

// The file's first kLegacyValuesLimit bytes; false when it cannot be opened.
bool ReadLegacyValues(const core::string& path, core::string& text)
{
    FileAccessor file;
    if (!file.OpenPath(MakeAbsolutePath(path).c_str(), kFileModeRead))
    {
        file.Close();
        return false;
    }
    const uint64_t size = std::min<uint64_t>(file.Size(), kLegacyValuesLimit);
    text.resize(static_cast<size_t>(size));
    uint64_t actual = 0;
    const bool read = size == 0 || file.Read(size, text.data(), actual);
    file.Close();
    text.resize(static_cast<size_t>(read ? actual : 0));
    return true;
}
} // namespace

TarvoConnectSettings::TarvoConnectSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_Settings{ &m_CrashReportingSettings, &m_TarvoPurchasingSettings, &m_TarvoAnalyticsSettings, &m_TarvoAdsSettings, &m_PerformanceReportingSettings }
{
    for (BaseConnectSettings* settings : m_Settings)
        settings->SetOwner(this);
    s_ConnectConfigured = true;
}

const TypeRecord* TarvoConnectSettings::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* TarvoConnectSettings::GetStaticTypeRecord()
{
    return &TypeRecords::TarvoConnectSettings;
}

void TarvoConnectSettings::Reset()
{
    GlobalGameManager::Reset();
    m_Enabled = false;
    m_TestMode = false;
    m_TestInitMode = 0;
    for (BaseConnectSettings* settings : m_Settings)
        settings->Reset();
}

template<class TransferFunction>
void TarvoConnectSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_TestMode, "m_TestMode");
    transfer.Align();
    transfer.Transfer(m_TestEventUrl, "m_TestEventUrl");
    transfer.Transfer(m_TestConfigUrl, "m_TestConfigUrl");
    transfer.Transfer(m_TestInitMode, "m_TestInitMode");
    transfer.Align();
    transfer.Transfer(m_CrashReportingSettings, "CrashReportingSettings");
    transfer.Transfer(m_TarvoPurchasingSettings, "TarvoPurchasingSettings");
    transfer.Transfer(m_TarvoAnalyticsSettings, "TarvoAnalyticsSettings");
    transfer.Transfer(m_TarvoAdsSettings, "TarvoAdsSettings");
    transfer.Transfer(m_PerformanceReportingSettings, "PerformanceReportingSettings");
}

IMPLEMENT_OBJECT_SERIALIZE(TarvoConnectSettings)

const core::string& TarvoConnectSettings::GetCloudUserId()
{
    if (!m_CloudUserId.empty())
        return m_CloudUserId;
    using namespace TarvoEngine::Connect;
    IPlayerPreferences* preferences = GetPlayerPreferences();
    if (preferences != nullptr)
    {
        const core::string stored = preferences->GetString(kCloudUserIdPreference, core::string());
        if (!stored.empty() && stored != core::string(kZeroUserId))
        {
            m_CloudUserId = stored;
            return m_CloudUserId;
        }
    }
    const core::string legacy = GetLegacyAnalyticsUserId();
    if (!legacy.empty())
    {
        m_CloudUserId = legacy;
        if (preferences != nullptr)
            preferences->SetString(kCloudUserIdPreference, m_CloudUserId);
        return m_CloudUserId;
    }
    m_CloudUserId = GUIDToAnalyticsText(GenerateGUID());
    if (preferences != nullptr)
    {
        preferences->SetString(kCloudUserIdPreference, m_CloudUserId);
        preferences->Save();
    }
    return m_CloudUserId;
}

TarvoConnectSettings* GetTarvoConnectSettings()
{
    Object* manager = GetGlobalManager(kTarvoConnectSettingsSlot);
    return manager != nullptr && manager->IsDerivedFrom(&TypeRecords::TarvoConnectSettings) ? static_cast<TarvoConnectSettings*>(manager) : nullptr;
}

namespace TarvoEngine
{
namespace Connect
{
bool IsConnectConfigured() { return s_ConnectConfigured; }

core::string LegacyUserIdOfText(const core::string& text)
{
    static const char kKey[] = "\"userid\":\"";
    const size_t key = text.find(kKey);
    if (key == core::string::npos)
        return core::string();
    const size_t start = key + sizeof(kKey) - 1;
    const size_t end = text.find('"', start);
    return end == core::string::npos ? core::string() : text.substr(start, end - start);
}

core::string GetLegacyAnalyticsUserId()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const core::string base = GetPersistentDataPath();
    if (settings == nullptr || base.empty() || !CloudWebService::IsUsableProjectId(settings->cloudProjectId))
        return core::string();
    const char* const kLayouts[] = { "%s/Tarvo/%s/Analytics", "%s/Tarvo/%s/Cloud/Analytics" };
    core::string text;
    for (const char* layout : kLayouts)
    {
        const core::string folder = FormatString(layout, base.c_str(), settings->cloudProjectId.c_str());
        if (ReadLegacyValues(JoinPath(folder, core::string("values")), text))
            return LegacyUserIdOfText(text);
    }
    return core::string();
}
} // namespace Connect
} // namespace TarvoEngine

void RegisterConnectSettingsClass()
{
    SetClassFactory(TypeRecords::TarvoConnectSettings, &ObjectFactoryOf<TarvoConnectSettings>, sizeof(TarvoConnectSettings));
}
