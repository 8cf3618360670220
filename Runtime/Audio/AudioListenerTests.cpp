/*
 * Checks in which step a listener moves and what velocity it then reports. The first test has no
 * Rigidbody, so the listener follows its Transform in Update; the second puts one on a parent, so
 * it follows in FixedUpdate. Both move the Transform and then call the wrong step first, to show
 * that it changes nothing.
 */
#include <gtest/gtest.h>
#include "Runtime/Audio/AudioSourceTestSupport.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Player/Time/TimeTestSupport.h"

namespace
{
    TEST(AudioListener, TheFirstUpdateReportsNoVelocityAndTheKindIsDecidedOnce)
    {
        ManualClock clock;
        AudioSourceScene scene;
        ScopedTimeManager time;
        StartClockAndFixedSteps(clock, *time);
        // Placed before activation, so that registration takes x = 3 as the starting point.
        scene.listenerObject->FindTransform()->SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
        scene.Activate(*scene.listenerObject);
        AudioListener& listener = *scene.listener;
        EXPECT_EQ(&listener, scene.manager->GetListener());
        EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), listener.GetVelocity()) << "registration starts from where it stands";
        AudioKit::Vector3 position{};
        AudioKit::Vector3 velocity{};
        // Read back from the kit, which proves the attributes were sent and not just cached.
        scene.manager->GetKitSystem()->get3DListenerAttributes(0, &position, &velocity, nullptr, nullptr);
        EXPECT_EQ(3.0f, position.x);
        EXPECT_EQ(0.0f, velocity.x);
        // Without a Rigidbody it moves every frame, not in the fixed step.
        listener.FixedUpdate();
        // FixedUpdate settled the kind here, although a listener of kind 2 sends nothing from that
        // step.
        EXPECT_EQ(2, listener.GetUpdateKind());
        scene.listenerObject->FindTransform()->SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
        listener.FixedUpdate();
        EXPECT_EQ(3.0f, listener.GetPosition().x);
        scene.Update();
        EXPECT_EQ(4.0f, listener.GetPosition().x);
        // The move from 3 to 4 is one unit, so the velocity equals the inverse of the frame time.
        EXPECT_FLOAT_EQ(time->GetInvDeltaTime(), listener.GetVelocity().x);
        scene.listenerObject->Deactivate(kNormalDeactivate);
        // Deactivation takes the listener off the manager's list, leaving none to return.
        EXPECT_EQ(nullptr, scene.manager->GetListener());
    }
}

namespace
{
    TEST(AudioListener, UnderARigidbodyListenersAndSourcesMoveInTheFixedStep)
    {
        AudioSourceScene scene;
        GameObject* body = scene.objects.MakeGameObject("Body");
        core::string error;
        ASSERT_NE(nullptr, AddComponent(*body, &TypeRecords::Rigidbody, nullptr, &error)) << error.c_str();
        // The Rigidbody sits only on the parent, so the kind has to come from the climb through
        // ancestors. Linking precedes activation so that the parent is in place before any kind is
        // decided.
        TestGameObjects::Link(*body, *scene.listenerObject);
        TestGameObjects::Link(*body, *scene.sourceObject);
        TestGameObjects::BuildHierarchy(*body);
        body->Activate();
        AudioListener& listener = *scene.listener;
        // Settles the kind as 1 and therefore sends nothing itself.
        listener.Update();
        EXPECT_EQ(1, listener.GetUpdateKind());
        EXPECT_EQ(1, DecideAudioUpdateKind(*scene.source));
        scene.listenerObject->FindTransform()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
        listener.Update();
        // Still the position noted at registration, as Update left the move to x = 2 alone.
        EXPECT_EQ(0.0f, listener.GetPosition().x) << "not every frame";
        listener.FixedUpdate();
        EXPECT_EQ(2.0f, listener.GetPosition().x);
    }
}
