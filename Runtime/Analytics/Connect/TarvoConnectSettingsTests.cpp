/*
 * Checks the connect settings record, the lookup of the cloud user id, the text form of a GUID and
 * the VR device registry. One helper fills a settings object with known values and a second
 * expects exactly those, so the serialization test can pass one record through a reader into a
 * fresh object and compare. The player, build and connect managers exist only while their scoped
 * guards do, and a new guard gives a test an object with no cached state. The user id tests also
 * write real files under the persistent data path, so they remove their folders when done.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <string>
#include "Runtime/Analytics/Connect/ConnectTestSupport.h"
#include "Runtime/Analytics/Connect/GuidText.h"
#include "Runtime/Analytics/Connect/TarvoConnectSettings.h"
#include "Runtime/Analytics/Connect/VRDeviceRegistry.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Files/PersistentDataPath.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Plugins/PluginInterfaceRegistry.h"
#include "Runtime/Player/SettingsTestSupport.h"

using namespace TarvoEngine::Connect;

namespace
{
class ScopedConnectSettings : public ScopedGlobalManager<TarvoConnectSettings>
{
public:
    ScopedConnectSettings() : ScopedGlobalManager(kTarvoConnectSettingsSlot, &TypeRecords::TarvoConnectSettings) {}
};

// The values differ from those Reset leaves behind, so both the reading test and the reset test
// can tell a filled field from an untouched one.
void FillConnectSettings(TarvoConnectSettings& s)
{
    s.m_Enabled = true;
    s.m_TestMode = true;
    s.m_TestEventUrl = "http://127.0.0.1:1/events";
    s.m_TestConfigUrl = "http://127.0.0.1:1/config";
    s.m_TestInitMode = 2;
    s.GetCrashReportingSettings().m_EventUrl = "crash-url";
    s.GetCrashReportingSettings().m_Enabled = true;
    // Only the test mode is set in this section. Its m_Enabled stays false and is checked as such,
    // so a reader that swaps the two flags fails.
    s.GetTarvoPurchasingSettings().m_TestMode = true;
    s.GetTarvoAnalyticsSettings().m_Enabled = true;
    // Reset turns this flag on, so false is the value that proves it was carried over.
    s.GetTarvoAnalyticsSettings().m_InitializeOnStartup = false;
    s.GetTarvoAnalyticsSettings().m_TestConfigUrl = "analytics-config";
    s.GetTarvoAdsSettings().m_EnabledPlatforms = 5;
    s.GetTarvoAdsSettings().m_AndroidGameId = "g2";
    s.GetPerformanceReportingSettings().m_Enabled = true;
}

void ExpectConnectSettingsFilled(TarvoConnectSettings& s)
{
    EXPECT_TRUE(s.m_Enabled);
    EXPECT_TRUE(s.m_TestMode);
    EXPECT_STREQ("http://127.0.0.1:1/events", s.m_TestEventUrl.c_str());
    EXPECT_STREQ("http://127.0.0.1:1/config", s.m_TestConfigUrl.c_str());
    EXPECT_EQ(2, s.m_TestInitMode);
    EXPECT_STREQ("crash-url", s.GetCrashReportingSettings().m_EventUrl.c_str());
    EXPECT_TRUE(s.GetCrashReportingSettings().m_Enabled);
    EXPECT_FALSE(s.GetTarvoPurchasingSettings().m_Enabled);
    EXPECT_TRUE(s.GetTarvoPurchasingSettings().m_TestMode);
    EXPECT_TRUE(s.GetTarvoAnalyticsSettings().m_Enabled);
    EXPECT_FALSE(s.GetTarvoAnalyticsSettings().m_InitializeOnStartup);
    EXPECT_STREQ("analytics-config", s.GetTarvoAnalyticsSettings().m_TestConfigUrl.c_str());
    EXPECT_EQ(5u, s.GetTarvoAdsSettings().m_EnabledPlatforms);
    EXPECT_STREQ("g2", s.GetTarvoAdsSettings().m_AndroidGameId.c_str());
    EXPECT_TRUE(s.GetPerformanceReportingSettings().m_Enabled);
}

// Judges success by the error code, because create_directories also returns false when the folders
// already exist.
bool MakeRawFolders(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return !error;
}

// The overload with an error code reports failure without throwing a filesystem error, and a
// missing path is no error, so cleaning up does not fail a test.
void RemoveRawTree(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

// The object lives only for the call, so the body must not keep a reference to it. It is made
// while the caller's source object is still in scope, so two guards of the same slot nest here.
void WithFreshConnectSettings(const std::function<void(TarvoConnectSettings&)>& body)
{
    ScopedConnectSettings fresh;
    body(*fresh);
}
} // namespace

TEST(ConnectSettings, EveryKindReadsTheWholeRecordInItsOrder)
{
    ScopedConnectSettings source;
    // Asked before any field is filled: the settings object being present is enough, whatever its
    // m_Enabled says.
    EXPECT_TRUE(IsConnectConfigured());
    FillConnectSettings(*source);
    ExpectEveryKindReads<TarvoConnectSettings>(*source, WithFreshConnectSettings, ExpectConnectSettingsFilled);

    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    std::string names;
    for (size_t i = 0; i < tree.m_Nodes.size(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        // Depth 1 holds the record's direct fields, so nodes nested inside them are skipped. A
        // field named like its type gets an equals sign: CrashReportingSettings becomes
        // "CrashReportingSettings= ", while m_Enabled stays plain.
        if (node.GetNode().m_Depth == 1)
            names += std::string(node.Name()) + (std::string(node.Name()) == node.Type() ? "=" : "") + " ";
    }
    // The names are searched for as one unbroken run. Fields outside the run do not matter, but
    // one added, dropped or moved within it fails the test.
    EXPECT_NE(std::string::npos, names.find("m_Enabled m_TestMode m_TestEventUrl m_TestConfigUrl m_TestInitMode CrashReportingSettings= "
                                            "TarvoPurchasingSettings= TarvoAnalyticsSettings= TarvoAdsSettings= PerformanceReportingSettings= "))
        << names;
}

TEST(ConnectSettings, ResetRestoresTheFlagsAndKeepsTheUrls)
{
    ScopedConnectSettings settings;
    FillConnectSettings(*settings);
    // The fill helper sets only the Android id, so this one needs a value before its clearing can
    // be seen.
    settings->GetTarvoAdsSettings().m_IosGameId = "g1";
    settings->Reset();
    EXPECT_FALSE(settings->m_Enabled);
    EXPECT_FALSE(settings->m_TestMode);
    EXPECT_EQ(0, settings->m_TestInitMode);
    EXPECT_FALSE(settings->GetCrashReportingSettings().m_Enabled);
    EXPECT_STREQ("crash-url", settings->GetCrashReportingSettings().m_EventUrl.c_str());
    EXPECT_TRUE(settings->GetTarvoAnalyticsSettings().m_InitializeOnStartup);
    EXPECT_STREQ("analytics-config", settings->GetTarvoAnalyticsSettings().m_TestConfigUrl.c_str());
    // This is all 32 bits set, replacing the 5 from the fill helper. The game ids are cleared as
    // well, so of the texts checked here only the two URLs survive.
    EXPECT_EQ(4294967295u, settings->GetTarvoAdsSettings().m_EnabledPlatforms);
    EXPECT_STREQ("", settings->GetTarvoAdsSettings().m_IosGameId.c_str());
    EXPECT_STREQ("", settings->GetTarvoAdsSettings().m_AndroidGameId.c_str());
    EXPECT_FALSE(settings->GetPerformanceReportingSettings().m_Enabled);
}

TEST(ConnectSettings, TheLegacyUserIdIsTheTextAfterItsKey)
{
    struct Case
    {
        const char* text;
        const char* id;
    };
    // The lookup does not need well-formed JSON: the second text has no closing brace and still
    // gives abc. A value without its closing quote gives an empty id, as does a text without the
    // key.
    const Case cases[] = {
        { "{\"userid\":\"abc\"}", "abc" },
        { "{\"other\":1,\"userid\":\"abc\"", "abc" },
        { "{\"user\":\"abc\"}", "" },
        { "{\"userid\":\"abc", "" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.id, LegacyUserIdOfText(core::string(c.text)).c_str()) << c.text;
}

TEST(ConnectSettings, TheLegacyFileIsFoundUnderEitherLayoutOfASafeProjectId)
{
    ScopedGlobalManager<PlayerSettings> player(kPlayerSettingsSlot, &TypeRecords::PlayerSettings);
    const std::string base = GetPersistentDataPath().c_str();
    // With an empty base the folders below would be created from the file system root.
    ASSERT_FALSE(base.empty());
    player->cloudProjectId = "legacy-project";
    EXPECT_STREQ("", GetLegacyAnalyticsUserId().c_str());
    // The second layout is written first and alone, to show that it is found by itself. Once the
    // first layout's file exists too, that one wins.
    const std::string second = base + "/Tarvo/legacy-project/Cloud/Analytics";
    ASSERT_TRUE(MakeRawFolders(second));
    ASSERT_TRUE(WriteRawFile(second + "/values", "{\"userid\":\"from-second\"}"));
    EXPECT_STREQ("from-second", GetLegacyAnalyticsUserId().c_str());
    const std::string first = base + "/Tarvo/legacy-project/Analytics";
    ASSERT_TRUE(MakeRawFolders(first));
    ASSERT_TRUE(WriteRawFile(first + "/values", "{\"userid\":\"from-first\"}"));
    EXPECT_STREQ("from-first", GetLegacyAnalyticsUserId().c_str());
    // Past 64 KiB nothing is read.
    ASSERT_TRUE(WriteRawFile(first + "/values", std::string(64 * 1024, ' ') + "{\"userid\":\"late\"}"));
    // The key starts at offset 65536, just past the limit. The second layout's file still holds
    // from-second, so the empty result also shows that a first file without a usable id ends the
    // search.
    EXPECT_STREQ("", GetLegacyAnalyticsUserId().c_str());
    player->cloudProjectId = "../legacy-project/Analytics/..";
    EXPECT_STREQ("", GetLegacyAnalyticsUserId().c_str());
    // Files left behind would give the next run an id at its first check, which expects none.
    RemoveRawTree(base + "/Tarvo/legacy-project");
}

// The sources are tried in order: the id cached in the settings object, the stored preference, the
// legacy file, then a newly made id. Each block makes its own settings object, since a cached id
// would hide the later sources.
TEST(ConnectSettings, TheCloudUserIdIsCachedStoredOrMadeOnce)
{
    ScopedGlobalManager<PlayerSettings> player(kPlayerSettingsSlot, &TypeRecords::PlayerSettings);
    player->cloudProjectId = "user-id-project";
    {
        MemoryPreferences preferences;
        preferences.strings[kCloudUserIdPreference] = "stored-id";
        ScopedConnectSettings settings;
        EXPECT_STREQ("stored-id", settings->GetCloudUserId().c_str());
        preferences.strings[kCloudUserIdPreference] = "changed";
        EXPECT_STREQ("stored-id", settings->GetCloudUserId().c_str()); // cached
        // An id that came from the preferences is not written back.
        EXPECT_EQ(0, preferences.saves);
    }
    const std::string folder = std::string(GetPersistentDataPath().c_str()) + "/Tarvo/user-id-project/Analytics";
    ASSERT_TRUE(MakeRawFolders(folder));
    ASSERT_TRUE(WriteRawFile(folder + "/values", "{\"userid\":\"legacy-id\"}"));
    {
        MemoryPreferences preferences;
        preferences.strings[kCloudUserIdPreference] = "00000000000000000000000000000000";
        ScopedConnectSettings settings;
        EXPECT_STREQ("legacy-id", settings->GetCloudUserId().c_str());
        // The legacy id is copied into the preferences, so later lookups no longer depend on the
        // file.
        EXPECT_EQ("legacy-id", preferences.strings[kCloudUserIdPreference]);
    }
    // Must go before the last block, which would otherwise find the legacy id and make no new one.
    RemoveRawTree(std::string(GetPersistentDataPath().c_str()) + "/Tarvo/user-id-project");
    {
        MemoryPreferences preferences;
        ScopedConnectSettings settings;
        const std::string made = settings->GetCloudUserId().c_str();
        // 32 characters are the 16 bytes of a GUID at two hex digits each.
        EXPECT_EQ(32u, made.size());
        EXPECT_EQ(std::string::npos, made.find_first_not_of("0123456789abcdef"));
        EXPECT_EQ(made, preferences.strings[kCloudUserIdPreference]);
        EXPECT_EQ(1, preferences.saves);
    }
}

TEST(GuidText, WordsAreLittleEndianInLowerCaseHex)
{
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    GUID guid;
    // The bytes 00 01 02 03 become the first word. On a little-endian host that is 0x03020100,
    // printed as 03020100, so each group of four bytes appears reversed.
    std::memcpy(guid.data, bytes, sizeof(bytes));
    EXPECT_STREQ("03020100070605040b0a09080f0e0d0c", GUIDToAnalyticsText(guid).c_str());
}

TEST(VRDevices, OnlyEnabledNamesAreKeptAndALaterDefinitionReplacesItsName)
{
    ScopedGlobalManager<BuildSettings> build(kBuildSettingsSlot, &TypeRecords::BuildSettings);
    build->enabledVRDevices.assign({ core::string("DeviceA"), core::string("DeviceB") });
    PluginInterfaceRegistry* registry = GetPluginInterfaceRegistry();
    ASSERT_NE(nullptr, registry);
    RegisterVRDeviceInterface();
    // The identifier is spelled out instead of taken from the header's constants, so a change to
    // those constants, which plug-ins rely on, fails here.
    const VRDeviceInterface* table = static_cast<const VRDeviceInterface*>(registry->FindInterfaceByHalves(0x3C1FEEFF22F14E65ull, 0x80CCBA4F19682DF3ull));
    ASSERT_NE(nullptr, table);
    auto offer = [&](const char* name, uint8_t mark) {
        VRDeviceDefinition definition = {};
        std::strncpy(definition.deviceName, name, sizeof(definition.deviceName));
        definition.rest[0] = mark;
        table->RegisterDevice(&definition);
    };
    offer("devicea", 1);
    offer("DeviceC", 2);
    offer("DEVICEB", 3);
    // Overwrites the entry made with mark 1 and keeps its place at index 0. DeviceC was dropped
    // because the build does not enable it, which leaves two entries.
    offer("devicea", 4);
    // A name filling its whole field is read within it.
    VRDeviceDefinition unterminated;
    // All 1216 bytes are 'x', so the 64-byte name has no terminator. It matches neither enabled
    // device and the count stays at two.
    std::memset(&unterminated, 'x', sizeof(unterminated));
    table->RegisterDevice(&unterminated);
    table->ForwardToDeviceModule(nullptr);
    const VRDeviceList& kept = GetRegisteredVRDevices();
    ASSERT_EQ(2u, kept.size());
    EXPECT_STREQ("devicea", kept[0].deviceName);
    EXPECT_EQ(4, kept[0].rest[0]);
    EXPECT_STREQ("DEVICEB", kept[1].deviceName);
    // The list is shared by the whole process, so the entries would outlive this test.
    ClearRegisteredVRDevices();
}
