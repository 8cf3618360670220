// The player's session tracker across runs: the session id and its times
// stay in the player preferences, so a run soon after the last one goes on
// with its session, and one after more than 30 minutes in the background
// starts a new one.
#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include <sys/stat.h>
#include <thread>
#include "Platform/Host/UserDefaults.h"
#include "Tests/Player/PlayerBundle.h"
#include "tools/DataBuilder/SampleData.h"

namespace
{
const char* const kIdKey = "tarvo.player_sessionid";
const char* const kBackgroundKey = "tarvo.player_session_background_time";

class PlayerSessions : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(BuildSampleData(bundle.DataFolder().c_str())); }

    std::string PreferencesFile() const
    {
        const std::string data = bundle.DataFolder();
        return data.substr(0, data.size() - std::string("/Bundle/Data").size()) + "/Library/" + kUserDefaultsFileName;
    }
    // Runs the player and reads back the stored session keys.
    bool Run(UserDefaultsEntries& entries)
    {
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER, 5);
        EXPECT_EQ(0, run.exitStatus) << run.output;
        const std::string bytes = ReadRawFile(PreferencesFile());
        entries.clear();
        return ParseUserDefaults(bytes.data(), bytes.size(), entries) && entries.count(core::string(kIdKey)) != 0;
    }
    static unsigned FileMode(const std::string& path)
    {
        struct stat info;
        return stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode) : 0u;
    }
    static std::string Text(UserDefaultsEntries& entries, const char* key) { return entries[core::string(key)].text.c_str(); }

    PlayerBundle bundle;
};
} // namespace

TEST_F(PlayerSessions, ARunSoonAfterTheLastKeepsItsSessionAndOneAfterHalfAnHourGetsANewOne)
{
    UserDefaultsEntries entries;
    ASSERT_TRUE(Run(entries));
    const std::string first = Text(entries, kIdKey);
    EXPECT_NE("0", first);
    EXPECT_NE("0", Text(entries, "tarvo.player_session_elapsed_time")) << "the run's foreground time is kept";
    EXPECT_EQ(0600u, FileMode(PreferencesFile()) & 0777u);

    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(Run(entries));
    EXPECT_EQ(first, Text(entries, kIdKey));

    // The last run went to the background 31 minutes ago.
    UserDefaultsValue& background = entries[core::string(kBackgroundKey)];
    background.text = std::to_string(std::stoull(background.text.c_str()) - 31ull * 60 * 1000).c_str();
    core::string bytes;
    SerializeUserDefaults(entries, bytes);
    ASSERT_TRUE(WriteRawFile(PreferencesFile(), std::string(bytes.c_str(), bytes.size())));
    ASSERT_TRUE(Run(entries));
    EXPECT_NE(first, Text(entries, kIdKey));
}
