// What a game object hears of the pending platform events. Here rather than
// beside them because this test executable registers the listener's class.
#include <gtest/gtest.h>
#include "Classes/Engine/PlatformEvents.h"
#include "Classes/ShellTestSupport.h"

TEST(PendingPlatformEvents, PauseIsDeliveredBeforeResumeInTheSameFrameAndOnce)
{
    TestGameObjects objects;
    const PauseMessageLog* log = MakePauseListener(objects);
    QueueApplicationResume();
    QueueApplicationPause();
    DeliverPendingPlatformEvents();
    EXPECT_EQ((std::vector<bool>{ true, false }), log->received);
    DeliverPendingPlatformEvents();
    EXPECT_EQ(2u, log->received.size());
}
