/*
 * Checks the start-up and shutdown functions against a recording player entry, so no real engine
 * runs behind them. An entry installs itself when constructed and puts the former one back when
 * destroyed, so a test declares it before calling into the shell. The tests then compare the
 * recorded calls and the shell's own state with what a start, a failed start, a splash screen or a
 * repeated cleanup should leave behind. Frame-driving state outlives a single start, so the splash
 * test calls ResetFrameDriving before both of its starts.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <unistd.h>
#include "Classes/Engine/ScreenManagerIPhone.h"
#include "Classes/ShellGraphics.h"
#include "Classes/ShellTestSupport.h"
#include "Classes/ShellVersionFlags.h"
#include "Classes/TarvoFrame.h"
#include "Classes/TarvoStartup.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Player/Preload/AsyncOperation.h"
#include "Runtime/Files/FileSystemHandler.h"

TEST(ShellStartup, VersionFlagsCompareNumerically)
{
    // "10.3" and "10.0" guard against comparing as text, where "1" sorts before "7" and every flag
    // would be false. "7.1.2" covers a text with more components than the literals.
    const struct
    {
        const char* version;
        bool flags[8];
    } cases[] = {
        { "10.3", { true, true, true, true, true, true, true, true } },
        { "7.1.2", { true, false, false, false, false, false, false, false } },
        { "8.1", { true, true, true, false, false, false, false, false } },
        { "10.0", { true, true, true, true, true, true, true, true } },
        { "9.1", { true, true, true, true, true, true, true, false } },
        { "6.1", { false, false, false, false, false, false, false, false } },
    };
    for (const auto& c : cases)
    {
        const ShellVersionFlags f = ComputeShellVersionFlags(c.version);
        // Listed in the order of the table's columns, so that index i means the same flag on both
        // sides.
        const bool actual[8] = { f.atLeast70, f.atLeast80, f.atLeast81, f.atLeast82, f.atLeast83, f.atLeast90, f.atLeast91, f.atLeast100 };
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(c.flags[i], actual[i]) << c.version << " flag " << i;
    }
}

TEST(ShellStartup, ConsoleGoesToTheSystemLogOnlyWhenOutputIsNoFile)
{
    // A temporary file is a regular file on disk; the pipe further down stands for output that is
    // not one.
    FILE* file = tmpfile();
    ASSERT_NE(nullptr, file);
    EXPECT_FALSE(ShouldRouteConsoleToSystemLog(file));
    fclose(file);

    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    FILE* pipeStream = fdopen(ends[1], "w");
    ASSERT_NE(nullptr, pipeStream);
    EXPECT_TRUE(ShouldRouteConsoleToSystemLog(pipeStream));
    // The stream took over ends[1] through fdopen, so closing it closes that descriptor too and
    // just the read end is left.
    fclose(pipeStream);
    close(ends[0]);
}

// A graphics module whose device cannot be created.
const ShellGraphicsModule kNoDeviceGraphics = { [] {}, [](bool) { return false; }, [] {}, [] {} };

TEST(ShellStartupDeathTest, AFailedStartPrintsOneLineAndExitsWithOne)
{
    // This style runs the test binary again for the child instead of carrying on from a bare fork,
    // which matters once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit check matches what the child writes to standard error, so standard output is
    // redirected there first. The entry is made inside the statement and therefore lives in the
    // child; the parent's player entry is untouched.
    EXPECT_EXIT({
        dup2(STDERR_FILENO, STDOUT_FILENO);
        RecordingPlayerEntry entry;
        entry.engineStarts = false;
        TarvoInitApplicationNoGraphics("/nonexistent");
    }, testing::ExitedWithCode(1), "   engine intialization failed\n");
    EXPECT_EXIT({
        dup2(STDERR_FILENO, STDOUT_FILENO);
        RecordingPlayerEntry entry;
        entry.graphicsStarts = false;
        TarvoInitApplicationGraphics(false);
    }, testing::ExitedWithCode(1), "   gfx intialization failed\n");
    // Both answers of the entry stay true here, so the start gets as far as the module, whose
    // second function returns false. The module is set in the child alone and needs no restoring.
    EXPECT_EXIT({
        dup2(STDERR_FILENO, STDOUT_FILENO);
        RecordingPlayerEntry entry;
        SetShellGraphicsModule(&kNoDeviceGraphics);
        TarvoInitApplicationGraphics(false);
    }, testing::ExitedWithCode(1), "   gfx device intialization failed\n");
}

TEST(ShellStartup, DefaultOrientationSettingRequests)
{
    InitScreenManager();
    const struct
    {
        int setting;
        int32_t requested;
    } cases[] = { { 0, kPortrait }, { 1, kPortraitUpsideDown }, { 2, kLandscapeRight }, { 3, kLandscapeLeft }, { 4, kAutoRotation } };
    // One screen manager serves all the cases, so each request must also replace the one before
    // it.
    for (const auto& c : cases)
    {
        RequestDefaultScreenOrientation(c.setting);
        EXPECT_EQ(c.requested, GetScreenManagerIPhone()->GetState().requestedOrientation) << c.setting;
    }
    ReleaseScreenManager();
    // Without a screen manager nothing is requested (and nothing breaks).
    RequestDefaultScreenOrientation(2);
}

TEST(ShellStartup, CleanupRunsOncePerStart)
{
    RecordingPlayerEntry entry;
    // Asked before the start as well, so that the match below shows that the start did the
    // mounting.
    EXPECT_STRNE("AssetCatalog", FileSystemEntry("res:/asset").handler->Name());
    TarvoInitApplicationNoGraphics("/nonexistent");
    // The launch mounts the asset catalog; the shutdown unmounts it first.
    EXPECT_STREQ("AssetCatalog", FileSystemEntry("res:/asset").handler->Name());
    TarvoCleanup();
    EXPECT_STRNE("AssetCatalog", FileSystemEntry("res:/asset").handler->Name());
    // No start lies between the two calls, so the counts below must stay at 1.
    TarvoCleanup();
    EXPECT_EQ(1, entry.Count("Cleanup"));
    EXPECT_EQ(1, entry.Count("CleanupProcess"));
    EXPECT_TRUE(HasTarvoCleanupRun());
}

namespace
{
// A first-scene load the test completes.
class TarvoFirstSceneLoad : public AsyncOperation
{
public:
    // allow begins as true, so a false value seen later can come only from a call to
    // SetAllowSceneActivation.
    TarvoFirstSceneLoad() : AsyncOperation(kMemTempAlloc) {}
    bool IsDone() const override { return done; }
    float GetProgress() const override { return done ? 1.0f : 0.5f; }
    bool GetAllowSceneActivation() const override { return allow; }
    void SetAllowSceneActivation(bool value) override { allow = value; }
    bool done = false;
    bool allow = true;
};
}

TEST(ShellStartup, TheFirstSceneActivatesBehindTheSplashScreenAndInputWaitsForItsEnd)
{
    RecordingPlayerEntry entry;
    ResetFrameDriving();
    TarvoFirstSceneLoad* load = NewWithLabel<TarvoFirstSceneLoad>(kMemTempAlloc);
    // The test's own reference outlives the shell's.
    load->Retain();
    entry.splashEnabled = true;
    // The entry hands this pointer to the shell, which then owns the reference from creation. The
    // Retain above adds the test's own, so load can still be read after the shell drops its share.
    entry.firstSceneOperation = load;
    TarvoInitApplicationGraphics(false);
    TarvoLoadApplication();
    EXPECT_EQ(1, entry.Count("BeginSplashScreen"));
    EXPECT_EQ(1, entry.Count("LoadFirstScene async"));
    EXPECT_EQ(load, GetFirstSceneOperation());
    EXPECT_FALSE(load->allow);

    // Logos showing: nothing activates, input waits.
    TarvoInputProcess();
    TarvoPlayerLoopImpl(true);
    EXPECT_FALSE(HasTarvoInputStarted());
    EXPECT_FALSE(load->allow);
    // Past the logos: activation allowed, the fade started and held.
    entry.splashFading = true;
    // Two frames in the same state: the second one shows that the fade and the timer pause are
    // requested once, not again in every frame.
    TarvoPlayerLoopImpl(true);
    TarvoPlayerLoopImpl(true);
    EXPECT_TRUE(load->allow);
    EXPECT_EQ(1, entry.Count("BeginSplashScreenFade"));
    EXPECT_EQ(1, entry.Count("PauseSplashScreenTimer true"));
    EXPECT_EQ(0, entry.Count("PauseSplashScreenTimer false"));
    // The scene is there: the fade goes on and the operation is let go.
    load->done = true;
    TarvoPlayerLoopImpl(true);
    EXPECT_EQ(1, entry.Count("PauseSplashScreenTimer false"));
    EXPECT_EQ(nullptr, GetFirstSceneOperation());
    // The count is back to the test's single reference, which proves that the shell released its
    // own.
    EXPECT_EQ(1, load->GetRefCount());
    // The scene is loaded but UpdateSplashScreen still returns false, so input must go on waiting
    // until splashFinished is set.
    TarvoInputProcess();
    EXPECT_FALSE(HasTarvoInputStarted());
    entry.splashFinished = true;
    TarvoInputProcess();
    EXPECT_TRUE(HasTarvoInputStarted());
    load->Release();

    // Disabled: the first scene loads at once and nothing is held.
    RecordingPlayerEntry plain;
    // The second entry was installed over the first and is destroyed before it, so the two hand
    // the player entry back in the right order.
    ResetFrameDriving();
    TarvoInitApplicationGraphics(false);
    TarvoLoadApplication();
    EXPECT_EQ(0, plain.Count("BeginSplashScreen"));
    EXPECT_EQ(1, plain.Count("LoadFirstScene"));
    EXPECT_EQ(nullptr, GetFirstSceneOperation());
    TarvoInputProcess();
    EXPECT_TRUE(HasTarvoInputStarted());
}
