#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Analytics/CloudServices/CloudWebServicesManager.h"
#include "Runtime/Analytics/Connect/AdsIdRequest.h"
#include "Runtime/Analytics/Connect/ApplicationInfo.h"
#include "Runtime/Analytics/Connect/ConnectTestSupport.h"
#include "Runtime/Analytics/Connect/PersistentValues.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"

using namespace TarvoEngine::Connect;
using namespace TarvoEngine::CloudWebService;

namespace
{
const char* const kEmptyValuesJson = "{\"config_etag\":\"\",\"app_info_hash\":0,\"app_installed\":false,\"engine_ver\":\"\",\"app_ver\":\"\","
                                     "\"custom_event_time\":0,\"custom_event_count\":0}";

class AnalyticsService : public testing::Test
{
protected:
    void SetUp() override
    {
        manager = static_cast<CloudWebServicesManager*>(Object::Produce(&TypeRecords::CloudWebServicesManager, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(nullptr, manager);
        handler = manager->GetOrCreateService(kCloudServiceAnalytics);
    }
    void TearDown() override { DestroySingleObject(manager); }

    CloudWebServicesManager* manager = nullptr;
    CloudServiceHandler* handler = nullptr;
};

ProvisioningProfile s_Profile;
bool s_HasProfile = false;
bool TestProfile(ProvisioningProfile& profile)
{
    profile = s_Profile;
    return s_HasProfile;
}
} // namespace

TEST(PersistentValues, WriteAndReadTheStoredObject)
{
    PersistentValues values;
    EXPECT_STREQ(kEmptyValuesJson, values.ToJsonText().c_str());

    values.FromJsonText(core::string("{\"app_installed\":true}"));
    EXPECT_TRUE(values.app_installed);
    EXPECT_EQ(0u, values.app_info_hash);
    EXPECT_STREQ(std::string(kEmptyValuesJson).replace(std::string(kEmptyValuesJson).find("false"), 5, "true").c_str(), values.ToJsonText().c_str());

    values.FromJsonText(core::string("{\"config_etag\":\"\\\"e1\\\"\",\"app_info_hash\":4294967295,\"engine_ver\":\"5.0.0f1\",\"app_ver\":\"1.2\","
                                     "\"custom_event_time\":18446744073709551615,\"custom_event_count\":7}"));
    const core::string full = values.ToJsonText();
    // Text that is not a JSON object changes nothing.
    for (const char* text : { "", "3", "[{\"app_installed\":false}]", "\"x\"", "{\"app_installed\":", "   " })
    {
        SCOPED_TRACE(text);
        values.FromJsonText(core::string(text));
        EXPECT_STREQ(full.c_str(), values.ToJsonText().c_str());
    }
    EXPECT_EQ(18446744073709551615ull, values.custom_event_time);

    values.Reset();
    EXPECT_STREQ("{\"config_etag\":\"\",\"app_info_hash\":0,\"app_installed\":false,\"engine_ver\":\"5.0.0f1\",\"app_ver\":\"1.2\","
                 "\"custom_event_time\":0,\"custom_event_count\":0}",
        values.ToJsonText().c_str());
}

TEST_F(AnalyticsService, PersistentValuesLiveInTheServiceFileOrThePreference)
{
    MemoryPreferences preferences;
    PersistentValues values;
    values.app_installed = true;
    values.app_ver = "2.0";

    // The file: only once the handler has its folder.
    EXPECT_FALSE(SavePersistentValues(values, *handler, kValuesInServiceFile));
    ASSERT_TRUE(handler->Initialize(core::string("values-project"), 2));
    PersistentValues loaded;
    EXPECT_FALSE(LoadPersistentValues(loaded, *handler, kValuesInServiceFile));
    ASSERT_TRUE(SavePersistentValues(values, *handler, kValuesInServiceFile));
    EXPECT_EQ(values.ToJsonText().c_str(), ReadRawFile(std::string(handler->GetServiceFolder().c_str()) + "/values"));
    ASSERT_TRUE(LoadPersistentValues(loaded, *handler, kValuesInServiceFile));
    EXPECT_STREQ(values.ToJsonText().c_str(), loaded.ToJsonText().c_str());
    EXPECT_TRUE(preferences.strings.empty());

    // The preference, written to storage.
    PersistentValues fromPreference;
    EXPECT_FALSE(LoadPersistentValues(fromPreference, *handler, kValuesInPreferences));
    values.custom_event_count = 3;
    ASSERT_TRUE(SavePersistentValues(values, *handler, kValuesInPreferences));
    EXPECT_EQ(1, preferences.saves);
    EXPECT_EQ(values.ToJsonText().c_str(), preferences.strings[kPersistentValuesPreference]);
    ASSERT_TRUE(LoadPersistentValues(fromPreference, *handler, kValuesInPreferences));
    EXPECT_EQ(3u, fromPreference.custom_event_count);
    EXPECT_TRUE(fromPreference.app_installed);
}

TEST(ApplicationInfo, TheProfileDecidesTheInstallMode)
{
    struct Case
    {
        const char* label;
        bool hasProfile;
        bool allDevices;
        size_t devices;
        bool getTaskAllow;
        const char* mode;
        const char* store;
    };
    const Case cases[] = {
        { "no profile", false, false, 0, false, "store", "Apple Store" },
        { "all devices", true, true, 3, true, "enterprise", "" },
        { "all devices, none listed", true, true, 0, false, "enterprise", "" },
        { "devices, get-task-allow", true, false, 2, true, "dev_release", "" },
        { "devices, no get-task-allow", true, false, 2, false, "adhoc", "" },
        { "no devices", true, false, 0, true, "store", "Apple Store" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        s_HasProfile = c.hasProfile;
        s_Profile = ProvisioningProfile{ c.allDevices, c.devices, c.getTaskAllow };
        SetProvisioningProfileSource(&TestProfile);
        ApplicationInfo info;
        EXPECT_STREQ(c.mode, InstallModeName(info.GetInstallMode()));
        EXPECT_STREQ(c.store, info.GetInstallStore().c_str());
        // Kept once known.
        s_HasProfile = !c.hasProfile;
        EXPECT_STREQ(c.mode, InstallModeName(info.GetInstallMode()));
    }
    SetProvisioningProfileSource(nullptr);
    ApplicationInfo onThisHost;
    EXPECT_EQ(kInstallModeStore, onThisHost.GetInstallMode());
    EXPECT_STREQ("org.tarvo.game", onThisHost.GetBundleIdentifier().c_str());
    EXPECT_STREQ("", InstallModeName(0));
    EXPECT_STREQ("editor", InstallModeName(5));
    EXPECT_STREQ("", InstallModeName(6));
}

TEST(ApplicationInfo, TheJailbreakProbeLooksForTwoFiles)
{
    TemporaryFolder folder;
    ASSERT_TRUE(WriteRawFile(folder / "sign", "x"));
    const std::string sign = folder / "sign";
    const std::string none = folder / "none";
    struct Case
    {
        const char* exists;
        const char* opens;
        int32_t status;
    };
    const Case cases[] = {
        { nullptr, nullptr, kJailbreakNoSign }, // the built-in pair is absent on a normal machine
        { sign.c_str(), none.c_str(), kJailbreakSignFound },
        { none.c_str(), sign.c_str(), kJailbreakSignFound },
        { none.c_str(), none.c_str(), kJailbreakNoSign },
        { folder.Path().c_str(), none.c_str(), kJailbreakSignFound },
    };
    for (const Case& c : cases)
    {
        SetJailbreakProbePaths(c.exists, c.opens);
        ApplicationInfo info;
        EXPECT_EQ(c.status, info.GetJailbreakStatus()) << (c.exists != nullptr ? c.exists : "built-in");
    }
    SetJailbreakProbePaths(nullptr, nullptr);
}

TEST(AdsIdRequest, ListenersWaitingAtOnceGetTheSameAnswer)
{
    struct Recorder : IAdsIdListener
    {
        void OnAdsIdReceived(const core::string& id, bool tracking, const core::string& error) override
        {
            answers.push_back(std::string("[") + id.c_str() + "]" + (tracking ? " on" : " off") + " [" + error.c_str() + "]");
        }
        std::vector<std::string> answers;
    };
    AdsIdRequest request;
    Recorder first, second;
    std::thread other([&] { request.Request(&second); });
    EXPECT_TRUE(request.Request(&first));
    other.join();
    EXPECT_EQ((std::vector<std::string>{ "[] off []" }), first.answers);
    EXPECT_EQ(first.answers, second.answers);
}
