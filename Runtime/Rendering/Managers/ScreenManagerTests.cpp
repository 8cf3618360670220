/*
 * Runs ScreenManager's request and autorotation logic on a subclass of fixed size, so results
 * depend on no real display. The first test queues a resolution and lets Update hand it to the
 * recording override; the second changes autorotation bits and default orientations and reads the
 * outcome back.
 */
#include <gtest/gtest.h>
#include "Runtime/Rendering/Managers/ScreenManager.h"

namespace
{
// A fixed 800 x 600 screen that records what it is asked to apply.
class FixedScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 800; }
    int32_t GetHeight() const override { return 600; }
    bool SetResolutionImmediate(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate) override
    {
        applied = Resolution{ width, height, refreshRate };
        appliedFullscreen = fullscreen;
        ++applyCount;
        return true;
    }
    Resolution applied = {};
    int32_t appliedFullscreen = -1;
    int applyCount = 0;
};
}

TEST(ScreenManager, UpdateAppliesAPendingRequestOnceFillingTheRestFromTheCurrentState)
{
    FixedScreen screen;
    EXPECT_FALSE(screen.Update());
    EXPECT_EQ(0, screen.applyCount);

    // The three -1 arguments leave height, fullscreen and refresh rate open: the height is filled
    // with GetHeight's 600, the other two read 0.
    screen.RequestResolution(1024, -1, -1, -1);
    EXPECT_TRUE(screen.Update());
    EXPECT_EQ(1024, screen.applied.width);
    EXPECT_EQ(600, screen.applied.height);
    EXPECT_EQ(0, screen.appliedFullscreen);
    EXPECT_EQ(0, screen.applied.refreshRate);
    EXPECT_FALSE(screen.Update());
    EXPECT_EQ(1, screen.applyCount);

    // GetWidth does not follow the applied 1024, so the current width is still 800.
    screen.RequestCurrentResolution();
    EXPECT_TRUE(screen.Update());
    EXPECT_EQ(800, screen.applied.width);
}

TEST(ScreenManager, AutorotationBitsAndDefaultOrientation)
{
    static int s_Attempts = 0;
    SetAttemptRotationHook([] { ++s_Attempts; });
    FixedScreen screen;
    screen.SetAllowedAutorotation(kAutorotateToPortrait | kAutorotateToLandscapeLeft | kAutorotateToLandscapeRight, true);
    screen.SetAllowedAutorotation(kAutorotateToLandscapeLeft, false);
    EXPECT_EQ(uint32_t(kAutorotateToPortrait | kAutorotateToLandscapeRight), screen.GetAllowedAutorotation());
    // One attempt for each of the two calls, whether it sets or clears bits.
    EXPECT_EQ(2, s_Attempts);
    SetAttemptRotationHook(nullptr);

    const int32_t expected[] = { kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft };
    for (int32_t setting = 0; setting < 4; ++setting)
    {
        screen.ApplyDefaultOrientation(setting);
        EXPECT_EQ(expected[setting], screen.GetRequestedOrientation());
    }
    // Setting 4 has no entry in the table, and the orientation left by setting 3 is expected to
    // remain.
    screen.ApplyDefaultOrientation(4);
    EXPECT_EQ(kLandscapeLeft, screen.GetRequestedOrientation());
}
