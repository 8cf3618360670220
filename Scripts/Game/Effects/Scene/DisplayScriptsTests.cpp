// The display scripts: the smoothed frame time.
#include <cmath>
#include "Scripts/Game/Effects/Scene/FrameTimeSmoother.h"
#include "Scripts/Game/Level/LevelTestSupport.h"

namespace
{
    using namespace LevelTests;

    class DisplayScriptsTest : public LevelTest
    {
    };

    TEST_F(DisplayScriptsTest, TheFrameTimeSmootherClosesATenthOfTheGapEachFrame)
    {
        Ref<FrameTimeSmoother> smoother = MakeComponent<FrameTimeSmoother>("Smoother");
        EXPECT_EQ(0.0f, smoother->smoothedDeltaTime);
        for (int n = 1; n <= 30; ++n)
        {
            RunFor(0.02);
            ASSERT_NEAR(0.02 * (1.0 - std::pow(0.9, n)), smoother->smoothedDeltaTime, 1e-6) << "after " << n << " frames";
        }
        // A frame twice as long moves it a tenth of the way towards 0.04.
        const float before = smoother->smoothedDeltaTime;
        RunFor(0.04, 0.04);
        EXPECT_NEAR(before + (0.04f - before) * 0.1f, smoother->smoothedDeltaTime, 1e-6);
    }
}
