/*
 * Runs the preferences against throwaway stores: typed reads, the key mapping, and a synced value
 * that outlives a killed process. ScopedPrefsStore installs a store on construction and takes it
 * away on destruction, so these tests leave the standard user defaults alone. The kill test writes
 * in a child process and reads the result through a second store on the same path.
 */
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Classes/Engine/PlayerPrefs.h"
#include "Platform/Host/UserDefaults.h"

namespace
{
// A fresh store in a temporary folder, used by the preferences for the
// test's scope.
struct ScopedPrefsStore
{
    std::string folder;
    std::string path;
    UserDefaults* store;
    ScopedPrefsStore()
    {
        // mkdtemp replaces the X's in place, so this must be a writable array; on success it holds
        // the folder's real name.
        char pattern[] = "/tmp/tarvo-prefs-XXXXXX";
        folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        path = folder + "/prefs";
        store = new UserDefaults(path.c_str());
        PlayerPrefs::SetStore(store);
    }
    ~ScopedPrefsStore()
    {
        // The preferences let go of the store before it is deleted; otherwise they would keep a
        // dangling pointer.
        PlayerPrefs::SetStore(nullptr);
        delete store;
        (void)system(("rm -rf '" + folder + "'").c_str());
    }
};
}

TEST(PlayerPrefs, ReadsAnswerTheDefaultUnlessTheStoredTypeFits)
{
    ScopedPrefsStore scope;
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "text");
    // Written straight to the store, because PlayerPrefs has no setter for doubles or 64-bit
    // integers.
    scope.store->SetDouble("d", 0.5);
    scope.store->SetInteger("big", (int64_t(1) << 32) + 5);

    // The values -1, -1.0f and "default" are the defaults passed to the getters, so in a row they
    // mean that the stored type did not fit or the key is missing.
    const struct
    {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asString;
    } cases[] = {
        { "i", 7, -1.0f, "default" },
        { "f", -1, 2.5f, "default" },
        { "s", -1, -1.0f, "text" },
        { "d", -1, 0.5f, "default" },
        { "big", 5, -1.0f, "default" },
        { "missing", -1, -1.0f, "default" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.asInt, PlayerPrefs::GetInt(c.key, -1)) << c.key;
        EXPECT_EQ(c.asFloat, PlayerPrefs::GetFloat(c.key, -1.0f)) << c.key;
        EXPECT_EQ(core::string(c.asString), PlayerPrefs::GetString(c.key, "default")) << c.key;
        EXPECT_EQ(std::string(c.key) != "missing", PlayerPrefs::HasKey(c.key)) << c.key;
    }
}

TEST(PlayerPrefs, AtSignAndUnderscoreNameOneEntry)
{
    ScopedPrefsStore scope;
    PlayerPrefs::SetInt("a@b", 1);
    EXPECT_EQ(1, PlayerPrefs::GetInt("a_b", 0));
    PlayerPrefs::SetInt("a_b", 2);
    EXPECT_EQ(2, PlayerPrefs::GetInt("a@b", 0));
    // Asks the store directly, since a read through PlayerPrefs would map the key and hide which
    // name was really stored.
    EXPECT_NE(nullptr, scope.store->Find("a_b"));
    EXPECT_EQ(nullptr, scope.store->Find("a@b"));
}

namespace
{
const char* const kKillFolderVariable = "TARVO_TEST_PREFS_KILL_FOLDER";

[[noreturn]] void WriteScoreAndDie(const char* folder)
{
    UserDefaults store((std::string(folder) + "/prefs").c_str());
    PlayerPrefs::SetStore(&store);
    PlayerPrefs::SetInt("score", 42);
    PlayerPrefs::Sync();
    // SIGKILL cannot be caught, so no destructor or exit handler runs, and the value can be found
    // later only if it was stored before this point.
    raise(SIGKILL);
    // Reached only if the signal could not be raised; a normal exit then fails the KilledBySignal
    // check.
    _exit(0);
}
}

TEST(PlayerPrefs, AValueSyncedBeforeAKillIsReadable)
{
    // The writer starts afresh rather than as a fork of this process, whose
    // other threads may hold a lock it needs: its run of this test finds the
    // folder in the environment it inherits.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (const char* folder = getenv(kKillFolderVariable))
        WriteScoreAndDie(folder);
    ScopedPrefsStore scope;
    // Set before the child starts, which inherits it, and unset afterwards so that a repeated run
    // in this process does not take the writer's branch.
    setenv(kKillFolderVariable, scope.folder.c_str(), 1);
    EXPECT_EXIT(WriteScoreAndDie(scope.folder.c_str()), testing::KilledBySignal(SIGKILL), "");
    unsetenv(kKillFolderVariable);
    UserDefaults reread(scope.path.c_str());
    PlayerPrefs::SetStore(&reread);
    EXPECT_EQ(42, PlayerPrefs::GetInt("score", 0));
    // reread is destroyed before scope, so the preferences are pointed back at a store that is
    // still alive.
    PlayerPrefs::SetStore(scope.store);
}
