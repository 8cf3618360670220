// The test build crashed on purpose: a script exception that escapes a
// thread entry on the main thread ends the process by SIGILL and leaves an
// owner-only crash report under the caches folder with the run's session,
// build and graphics device and the exception's three texts, but neither
// the user id nor the device id. A normal run leaves no report.
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "Platform/Host/DeviceIdentifiers.h"
#include "Platform/Host/UserDefaults.h"
#include "Tests/Analytics/ChildProcesses.h"
#include "Tests/Player/PlayerBundle.h"

namespace
{
class PlayerCrashReport : public testing::Test
{
protected:
    // The game's data, whose script images include the engine's, which
    // subscribes the catcher of unhandled exceptions.
    void SetUp() override
    {
        const ChildProcessResult built = bundle.RunWithArguments(TARVO_DATA_BUILDER, { bundle.DataFolder() });
        ASSERT_EQ(0, built.exitStatus) << built.output;
    }

    std::string Home() const
    {
        const std::string data = bundle.DataFolder();
        return data.substr(0, data.size() - std::string("/Bundle/Data").size());
    }
    std::string ReportsFolder() const { return Home() + "/Library/Caches/CrashReports"; }
    std::string Preference(const char* key) const
    {
        const std::string bytes = ReadRawFile(Home() + "/Library/" + kUserDefaultsFileName);
        UserDefaultsEntries entries;
        if (!ParseUserDefaults(bytes.data(), bytes.size(), entries) || entries.count(core::string(key)) == 0)
            return std::string();
        return entries[core::string(key)].text.c_str();
    }

    PlayerBundle bundle;
};
} // namespace

TEST_F(PlayerCrashReport, AnUnhandledScriptExceptionOnTheMainThreadLeavesAnOwnerOnlyReport)
{
    // A first run stores the session the crashing run goes on with, and
    // removes its own report at its normal exit.
    const ChildProcessResult first = bundle.Run(TARVO_PLAYER_TEST_BUILD, 5);
    ASSERT_EQ(0, first.exitStatus) << first.output;
    EXPECT_TRUE(FolderEntries(ReportsFolder()).empty());
    const std::string session = Preference("tarvo.player_sessionid");
    ASSERT_FALSE(session.empty());

    const ChildProcessResult crashed = bundle.Run(TARVO_PLAYER_TEST_BUILD, 100, { "-unhandled-exception-at-frame", "3" });
    EXPECT_EQ(SIGILL, crashed.signal) << crashed.output;
    const std::vector<std::string> reports = FolderEntries(ReportsFolder());
    ASSERT_EQ(1u, reports.size()) << crashed.output;
    const std::string path = ReportsFolder() + "/" + reports[0];
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(0600u, static_cast<unsigned>(info.st_mode) & 0777u);

    const std::string report = ReadRawFile(path);
    EXPECT_NE(std::string::npos, report.find("signal: 4\n")) << report;
    EXPECT_NE(std::string::npos, report.find("sessionId: " + session + "\n")) << report;
    EXPECT_NE(std::string::npos, report.find("scriptExceptionType: System.InvalidOperationException\n")) << report;
    EXPECT_NE(std::string::npos, report.find("scriptExceptionMessage: planned unhandled failure after frame 3\n")) << report;
    // The script frame the exception was raised in.
    EXPECT_NE(std::string::npos, report.find("scriptExceptionStackTrace: PlayerTests.PlannedFailure:RaiseAfterFrame")) << report;
    for (const char* field : { "graphicsDeviceName: ", "buildGuid: " })
    {
        const size_t at = report.find(field);
        ASSERT_NE(std::string::npos, at) << field << report;
        EXPECT_NE('\n', report[at + strlen(field)]) << field << "is empty";
    }
    const std::string deviceId = GetDeviceUniqueIdentifier();
    ASSERT_FALSE(deviceId.empty());
    EXPECT_EQ(std::string::npos, report.find(deviceId)) << report;
    const std::string userId = Preference("tarvo.cloud_userid");
    ASSERT_FALSE(userId.empty());
    EXPECT_EQ(std::string::npos, report.find(userId)) << report;
}
