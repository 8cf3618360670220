/*
 * Records two session changes with different users and checks that the crash record follows them
 * while a text handed out earlier stays readable.
 */
#include <gtest/gtest.h>
#include "Platform/Host/CrashReportRecord.h"
#include "Runtime/Analytics/Connect/ConnectTestSupport.h"
#include "Runtime/Analytics/Connect/TarvoConnectSettings.h"
#include "Runtime/Analytics/CrashReport/CrashReportMetadata.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Settings/BuildSettings.h"

using namespace TarvoEngine::Connect;

TEST(CrashReportMetadata, EachSessionChangeReplacesTheIdsAndTheBuild)
{
    MemoryPreferences preferences;
    ScopedGlobalManager<BuildSettings> build(kBuildSettingsSlot, &TypeRecords::BuildSettings);
    // The first word prints as abcdef01 and the three zero words add 24 zeros.
    build->buildGUID.data[0] = 0xABCDEF01u;
    const CrashReportRecord& record = GetCrashReportRecord();
    {
        ScopedGlobalManager<TarvoConnectSettings> settings(kTarvoConnectSettingsSlot, &TypeRecords::TarvoConnectSettings);
        preferences.strings[kCloudUserIdPreference] = "first-user";
        RecordSessionForCrashReport(1, 11, 0);
    }
    const char* firstUser = record.userId.load();
    EXPECT_STREQ("first-user", firstUser);
    {
        // A new settings object is needed, because the first one has cached first-user and would
        // return it again.
        ScopedGlobalManager<TarvoConnectSettings> settings(kTarvoConnectSettingsSlot, &TypeRecords::TarvoConnectSettings);
        preferences.strings[kCloudUserIdPreference] = "second-user";
        RecordSessionForCrashReport(3, 12, 0);
    }
    EXPECT_STREQ("second-user", record.userId.load());
    EXPECT_EQ(12u, record.sessionId.load());
    EXPECT_STREQ("abcdef01000000000000000000000000", record.buildGuid.load());
    // The old pointer is read after its replacement: this fails if storing a newer text ever frees
    // the older one.
    EXPECT_STREQ("first-user", firstUser);
    // Only presence is checked.
    ASSERT_NE(nullptr, record.deviceId.load());
}
