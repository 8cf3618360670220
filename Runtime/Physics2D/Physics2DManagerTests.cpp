// The 2D physics manager: the fixed step's write-back in hierarchy order,
// the post-step's interpolation and extrapolation, the bodies' Transform
// handling while the manager writes, and the module's services.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <box2d/b2_world.h>
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Physics2D/Collider2DTestSupport.h"

namespace
{
// The alias gives these tests a suite name of their own on top of the shared fixture.
typedef Physics2DBodyTest Physics2DManagerSteps;

Pose2D WorldPose(const Transform& transform)
{
    Pose2D pose;
    transform.GetPositionAndRotation(pose.position, pose.rotation);
    return pose;
}

// A setup function for AddBody. Without gravity a body's travel is just its velocity times the
// step, so the expected positions can be worked out by hand.
void NoGravity(Rigidbody2D& body)
{
    body.m_GravityScale = 0.0f;
}

// Body type 1 is kinematic and 2 is static in these tests.
TEST_F(Physics2DManagerSteps, TheWorldStepsAreInstalledAndTheServicesAnswer)
{
    EXPECT_EQ(&PlayerLoopPhysics2DFixedUpdate, GetPlayerLoopCallbacks().steps[kPlayerLoopPhysics2DFixedUpdateSlot]);
    EXPECT_EQ(&PlayerLoopPhysics2DUpdate, GetPlayerLoopCallbacks().steps[kPlayerLoopPhysics2DUpdateSlot]);
    EXPECT_EQ(GetIPhysics2D(), static_cast<IPhysics2D*>(&Manager()));
    EXPECT_EQ(nullptr, Manager().ConvertCollisionToScript(nullptr));

    Rigidbody2D& fixed = AddBody([](Rigidbody2D& r) { r.m_BodyType = 2; });
    Rigidbody2D& kinematic = AddBody([](Rigidbody2D& r) { r.m_BodyType = 1; });
    kinematic.SetVelocity(Vector2f(1.0f, 2.0f));
    // Box2D ignores a velocity set on a static body, so the query below still returns zero for it.
    fixed.GetBody()->SetLinearVelocity(b2Vec2(3.0f, 3.0f));
    EXPECT_EQ(Vector2f(0.0f, 0.0f), Manager().GetRigidbodyVelocity(fixed));
    EXPECT_EQ(Vector2f(1.0f, 2.0f), Manager().GetRigidbodyVelocity(kinematic));
    EXPECT_FALSE(Manager().IsRigidbodyKinematic(fixed));
    EXPECT_TRUE(Manager().IsRigidbodyKinematic(kinematic));
}

// One step of 0.02 seconds moves the parent by 10 * 0.02 = 0.2 in x and the child by 5 * 0.02 =
// 0.1 in y. Written in the wrong order, the child would be dragged along by the parent's later
// write and end at x 1.2 instead of 1.
TEST_F(Physics2DManagerSteps, ParentsAreWrittenFirstSoEveryBodyEndsAtItsOwnPose)
{
    Rigidbody2D& parent = AddBody(NoGravity);
    Rigidbody2D& child = AddBody(NoGravity, Vector3f(1.0f, 0.0f, 0.0f), Quaternionf(), parent.GetGameObject());
    Rigidbody2D& staticChild = AddBody([](Rigidbody2D& r) { r.m_BodyType = 2; }, Vector3f(2.0f, 0.0f, 0.0f), Quaternionf(), parent.GetGameObject());
    Rigidbody2D& staticRoot = AddBody([](Rigidbody2D& r) { r.m_BodyType = 2; }, Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(1, child.m_DepthListIndex);
    parent.SetVelocity(Vector2f(10.0f, 0.0f));
    child.SetVelocity(Vector2f(0.0f, 5.0f));
    // The static root's body moves without its Transform: never written.
    staticRoot.GetBody()->SetTransform(b2Vec2(4.0f, 0.0f), 0.0f);

    Manager().FixedUpdate();
    EXPECT_FLOAT_EQ(0.2f, TransformOf(parent).GetPosition().x);
    EXPECT_FLOAT_EQ(1.0f, TransformOf(child).GetPosition().x);
    EXPECT_FLOAT_EQ(0.1f, TransformOf(child).GetPosition().y);
    // The static child did not move in the library, but the parent's write shifted its Transform
    // to 2.2. The write-back for static bodies at depth 1 or more brings it back to 2.
    EXPECT_FLOAT_EQ(2.0f, TransformOf(staticChild).GetPosition().x);
    EXPECT_EQ(3.0f, TransformOf(staticRoot).GetPosition().x);
    EXPECT_TRUE(Manager().AreTransformNotificationsEnabled());
}

// Covers three cases in one step: a tilted body that turns, a body whose position is NaN, and a
// sleeping body that is not written at all.
TEST_F(Physics2DManagerSteps, TheWriteBackKeepsZAndTiltAndResetsNonFinitePoses)
{
    const float tilt = 0.6f;
    // A tilt of 0.6 about x followed by a turn of 0.3 about z, so the body's angle must come out
    // as 0.3 alone.
    const Quaternionf tilted = RotationAboutZ(0.3f) * Quaternionf(std::sin(0.5f * tilt), 0.0f, 0.0f, std::cos(0.5f * tilt));
    Rigidbody2D& turning = AddBody(NoGravity, Vector3f(0.0f, 0.0f, 5.0f), tilted);
    EXPECT_NEAR(0.3f, turning.GetBody()->GetAngle(), 1e-6f);
    turning.GetBody()->SetAngularVelocity(2.0f);
    Rigidbody2D& lost = AddBody(NoGravity, Vector3f(1.0f, 1.0f, 2.0f));
    lost.SetVelocity(Vector2f(1.0f, 0.0f));
    lost.GetBody()->SetTransform(b2Vec2(std::numeric_limits<float>::quiet_NaN(), 0.0f), 0.0f);
    Rigidbody2D& sleeper = AddBody([](Rigidbody2D& r) { r.m_SleepingMode = 2; }, Vector3f(7.0f, 0.0f, 0.0f));
    // The library body now differs from its Transform while asleep. The Transform staying at 7
    // shows that sleeping bodies are skipped.
    sleeper.GetBody()->SetTransform(b2Vec2(8.0f, 0.0f), 0.0f);

    Manager().FixedUpdate();
    const Pose2D pose = WorldPose(TransformOf(turning));
    EXPECT_EQ(5.0f, pose.position.z);
    EXPECT_NEAR(turning.GetBody()->GetAngle(), AngleAboutZ(pose.rotation), 1e-5f);
    // Turning about z cannot change how far the rotated z axis leans, so its z component stays
    // cos(0.6) whatever angle the step reached.
    EXPECT_NEAR(std::cos(tilt), TransformMath::RotateVector(pose.rotation, Vector3f(0.0f, 0.0f, 1.0f)).z, 1e-5f);

    const Pose2D origin = WorldPose(TransformOf(lost));
    EXPECT_EQ(0.0f, origin.position.x);
    EXPECT_EQ(0.0f, origin.position.y);
    EXPECT_EQ(2.0f, origin.position.z);
    // The reset clears the velocity of 1 along with the position; the Transform keeps its z of 2.
    EXPECT_EQ(0.0f, lost.GetBody()->GetLinearVelocity().x);
    EXPECT_EQ(7.0f, TransformOf(sleeper).GetPosition().x);
}

// The first step links the body during its write-back, too late for a previous pose to be saved.
// The second step therefore is the first with both ends: previous x 0.2 and written x 0.4.
TEST_F(Physics2DManagerSteps, InterpolationRunsFromThePreviousToTheWrittenPose)
{
    Rigidbody2D& body = AddBody([](Rigidbody2D& r) { r.m_GravityScale = 0.0f; r.m_Interpolate = kInterpolate2D; });
    body.SetVelocity(Vector2f(10.0f, 0.0f));
    Manager().FixedUpdate();
    // Linked by this step, with no previous pose yet: nothing moves.
    ASSERT_TRUE(body.m_InterpolationNode.IsInList());
    Manager().InterpolatePoses(0.0);
    EXPECT_FLOAT_EQ(0.2f, TransformOf(body).GetPosition().x);

    Manager().FixedUpdate();
    // Halfway through the step the blend is 0.5 * 0.4 + 0.5 * 0.2 = 0.3. Times past the step hold
    // the written pose, and negative times hold the previous one.
    const struct
    {
        double elapsed;
        float x;
    } rows[] = { { 0.0, 0.2f }, { 0.01, 0.3f }, { 0.02, 0.4f }, { 0.05, 0.4f }, { -0.01, 0.2f } };
    for (const auto& row : rows)
    {
        Manager().InterpolatePoses(row.elapsed);
        EXPECT_FLOAT_EQ(row.x, TransformOf(body).GetPosition().x) << row.elapsed;
    }
    // The last row left the Transform at 0.2, yet the library body is still at 0.4: interpolated
    // poses never feed back into the simulation here.
    EXPECT_FLOAT_EQ(0.4f, body.GetBody()->GetPosition().x);

    // A teleport ends the history until the next step.
    TransformOf(body).SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_FALSE(body.m_HasPreviousPose);
    Manager().InterpolatePoses(0.0);
    EXPECT_EQ(5.0f, TransformOf(body).GetPosition().x);
}

// Two steps are needed before extrapolation starts, because it too waits for a previous pose
// although it does not use it.
TEST_F(Physics2DManagerSteps, ExtrapolationRunsAheadOfMovingBodiesOnly)
{
    Rigidbody2D& moving = AddBody([](Rigidbody2D& r) { r.m_BodyType = 1; r.m_Interpolate = kExtrapolate2D; });
    Rigidbody2D& fixed = AddBody([](Rigidbody2D& r) { r.m_BodyType = 2; r.m_Interpolate = kExtrapolate2D; }, Vector3f(3.0f, 0.0f, 0.0f));
    moving.SetVelocity(Vector2f(10.0f, 0.0f));
    moving.GetBody()->SetAngularVelocity(1.0f);
    Manager().FixedUpdate();
    Manager().FixedUpdate();
    const Pose2D written = moving.m_WrittenPose;
    Manager().InterpolatePoses(0.01);
    const Pose2D pose = WorldPose(TransformOf(moving));
    // The lead is 10 * 0.01 = 0.1 in x, and one radian per second turns the body by 0.01 in the
    // same time.
    EXPECT_FLOAT_EQ(written.position.x + 0.1f, pose.position.x);
    EXPECT_NEAR(AngleAboutZ(written.rotation) + 0.01f, AngleAboutZ(pose.rotation), 1e-5f);
    EXPECT_EQ(3.0f, TransformOf(fixed).GetPosition().x);
    EXPECT_EQ(fixed.m_WrittenPose.position.x, TransformOf(fixed).GetPosition().x);
}

// With notifications off, each Transform is moved to x 2 and the library body tells whether it
// followed. Static and awake dynamic bodies stay at 0, while kinematic and sleeping ones go along.
TEST_F(Physics2DManagerSteps, WhileTheManagerWritesOnlyKinematicAndSleepingBodiesFollowTheirTransforms)
{
    Rigidbody2D& fixed = AddBody([](Rigidbody2D& r) { r.m_BodyType = 2; });
    Rigidbody2D& kinematic = AddBody([](Rigidbody2D& r) { r.m_BodyType = 1; });
    Rigidbody2D& awake = AddBody(NoGravity);
    Rigidbody2D& sleeping = AddBody([](Rigidbody2D& r) { r.m_SleepingMode = 2; });
    Rigidbody2D& writing = AddBody([](Rigidbody2D& r) { r.m_BodyType = 1; });
    // Set by hand to imitate the moment of a manager write; it holds back even a kinematic body,
    // which would follow otherwise.
    writing.m_WritingTransform = true;
    Manager().SetColliderTransformMessagesEnabled(false);
    const struct
    {
        Rigidbody2D* body;
        bool follows;
    } rows[] = { { &fixed, false }, { &kinematic, true }, { &awake, false }, { &sleeping, true }, { &writing, false } };
    for (const auto& row : rows)
    {
        TransformOf(*row.body).SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
        EXPECT_EQ(row.follows ? 2.0f : 0.0f, row.body->GetBody()->GetPosition().x);
    }
    Manager().SetColliderTransformMessagesEnabled(true);
    writing.m_WritingTransform = false;
    // The static body that ignored its Transform above follows again once notifications are back
    // on.
    TransformOf(fixed).SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(4.0f, fixed.GetBody()->GetPosition().x);
    // A pose the library cannot take puts the body at the origin.
    TransformOf(kinematic).SetPosition(Vector3f(std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f));
    EXPECT_EQ(0.0f, kinematic.GetBody()->GetPosition().x);
    // The y of 1 was finite, but the whole position is given up, not just the NaN part.
    EXPECT_EQ(0.0f, kinematic.GetBody()->GetPosition().y);
}

// A write of 0.00005 lies under the tolerance of 0.0001: the body stays put and keeps its history.
// A write of 0.001 lies over it, so the body moves and the history ends.
TEST_F(Physics2DManagerSteps, AnInterpolatingBodyIgnoresWritesWithinATenThousandth)
{
    Rigidbody2D& body = AddBody([](Rigidbody2D& r) { r.m_GravityScale = 0.0f; r.m_Interpolate = kInterpolate2D; });
    Manager().FixedUpdate();
    // The second step is what gives the body a previous pose, without which the later checks of
    // the history would prove nothing.
    Manager().FixedUpdate();
    ASSERT_TRUE(body.m_HasPreviousPose);
    TransformOf(body).SetPosition(Vector3f(0.00005f, 0.0f, 0.0f));
    EXPECT_EQ(0.0f, body.GetBody()->GetPosition().x);
    EXPECT_TRUE(body.m_HasPreviousPose);
    TransformOf(body).SetPosition(Vector3f(0.001f, 0.0f, 0.0f));
    EXPECT_EQ(0.001f, body.GetBody()->GetPosition().x);
    EXPECT_FALSE(body.m_HasPreviousPose);
}

// Both bodies start as roots in list 0. Under the holder, itself a root, the body gets depth 1 and
// must be linked there without waiting for a step.
TEST_F(Physics2DManagerSteps, AParentChangeFilesTheBodyAtItsNewDepth)
{
    GameObject& holder = AddGameObject(Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& body = AddBody();
    Rigidbody2D& older = AddBody();
    EXPECT_EQ(0, body.m_DepthListIndex);
    TransformOf(body).SetParent(holder.FindTransform(), kWorldPositionStays);
    EXPECT_EQ(1, body.m_DepthListIndex);
    EXPECT_EQ(&body.m_DepthNode, Manager().GetDepthList(1).front());
    EXPECT_EQ(&older.m_DepthNode, Manager().GetDepthList(0).front());
}

// The step in which a body falls asleep still moves it: its Transform takes
// that last pose, so a resting stack shows where its bodies are.
TEST_F(Collider2DBodies, ABodyFallingAsleepInAStepIsWrittenAtItsPoseOfThatStep)
{
    // Centred at y -0.5 and 1 high, the ground has its top at y 0.
    AddBox(AddGameObject(Vector3f(0.0f, -0.5f, 0.0f))).SetSize(Vector2f(10.0f, 1.0f));
    std::vector<Rigidbody2D*> stack;
    for (int i = 0; i < 3; ++i)
    {
        // Each box is placed 0.1 further to the side and 1.05 higher than the one before, so the
        // stack has to settle before it can sleep.
        GameObject& box = AddGameObject(Vector3f(0.1f * i, 0.55f + 1.05f * i, 0.0f));
        AddBox(box);
        stack.push_back(&AddRigidbody(box));
    }
    int steps = 0;
    const auto asleep = [&] { return std::none_of(stack.begin(), stack.end(), [](Rigidbody2D* body) { return body->GetBody()->IsAwake(); }); };
    // The loop ends right after the step that puts the last box to sleep, so no later step can
    // make up for a pose missed in it. The limit of 2000 keeps a stack that never rests from
    // hanging the test.
    while (!asleep() && steps < 2000)
    {
        Manager().FixedUpdate();
        ++steps;
    }
    ASSERT_TRUE(asleep()) << "after " << steps << " steps";
    // The Transforms are compared with the library's own final poses, so the test does not depend
    // on where the stack comes to rest. Without the awake state recorded at the start of the step,
    // a box could be left one step behind.
    for (size_t i = 0; i < stack.size(); ++i)
    {
        const Pose2D pose = WorldPose(TransformOf(*stack[i]));
        const b2Body& body = *stack[i]->GetBody();
        EXPECT_NEAR(body.GetPosition().x, pose.position.x, 1e-6f) << "box " << i;
        EXPECT_NEAR(body.GetPosition().y, pose.position.y, 1e-6f) << "box " << i;
        EXPECT_NEAR(body.GetAngle(), AngleAboutZ(pose.rotation), 1e-6f) << "box " << i;
    }
}
}
