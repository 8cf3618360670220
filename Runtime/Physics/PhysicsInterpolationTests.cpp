// Interpolated and extrapolated bodies between fixed steps, at set frame
// and fixed times; the pass before the fixed steps; the scene renewed after
// a level unload.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/PhysicsWorld.h"

namespace
{
const float kQuarterTurn = 1.5707964f;

Quaternionf TurnAboutZ(float angle)
{
    return Quaternionf(0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2));
}

void ExpectNear(const Vector3f& expected, const Vector3f& actual)
{
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(expected[axis], actual[axis], 1e-4f) << axis;
}

void ExpectNear(const Quaternionf& expected, const Quaternionf& actual)
{
    EXPECT_NEAR(1.0f, std::fabs(Dot(expected, actual)), 1e-5f);
}

class PhysicsInterpolationTest : public PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        StartClock();
    }

    // A frame (no fixed step) at the clock time.
    void FrameAt(double now)
    {
        clock.Set(now);
        time->Update();
    }

    // The body was at the origin at the last fixed step and is now at
    // (4, 0, 0), turned a quarter about Z.
    PhysicsTestBody& AddMovedBody(const char* name, int32_t mode)
    {
        PhysicsTestBody& body = AddBody(name, Vector3f(0, 0, 0));
        Interpolate(body, mode);
        body.interpolation.position = Vector3f(0, 0, 0);
        body.interpolation.rotation = Quaternionf();
        body.record.actor->setGlobalPose(PhysicsLib::Pose{ TurnAboutZ(kQuarterTurn), Vector3f(4, 0, 0) });
        return body;
    }
};

// Frame time at the last fixed step shows the previous pose; alpha is the
// elapsed share of a step, unclamped.
TEST_F(PhysicsInterpolationTest, InterpolationFollowsTheElapsedShareOfAStep)
{
    PhysicsTestBody& body = AddMovedBody("interpolated", kRigidbodyInterpolate);
    const struct
    {
        double clockTime;
        float alpha;
    } cases[] = { { 0.0, 0.0f }, { 1.005, 0.25f }, { 1.03, 1.5f } };
    // The clock starts with frame and fixed time equal (0.02 s at 1 s).
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.alpha);
        if (c.clockTime > 0.0)
            FrameAt(c.clockTime);
        manager->UpdateInterpolation();
        ExpectNear(Vector3f(4 * c.alpha, 0, 0), TransformOf(body).GetPosition());
        ExpectNear(TurnAboutZ(kQuarterTurn * c.alpha), TransformOf(body).GetRotation());
    }
}

TEST_F(PhysicsInterpolationTest, ExtrapolationFollowsBothVelocities)
{
    PhysicsTestBody& body = AddMovedBody("extrapolated", kRigidbodyExtrapolate);
    body.record.actor->setLinearVelocity(Vector3f(2, 0, -1));
    body.record.actor->setAngularVelocity(Vector3f(0, 0, 3));
    FrameAt(1.01);
    manager->UpdateInterpolation();
    ExpectNear(Vector3f(4.02f, 0, -0.01f), TransformOf(body).GetPosition());
    ExpectNear(TurnAboutZ(0.03f) * TurnAboutZ(kQuarterTurn), TransformOf(body).GetRotation());
}

TEST_F(PhysicsInterpolationTest, MovedAndSleepingBodiesAreLeftAlone)
{
    PhysicsTestBody& moved = AddMovedBody("moved", kRigidbodyInterpolate);
    PhysicsTestBody& sleeping = AddMovedBody("sleeping", kRigidbodyExtrapolate);
    moved.interpolation.movedThisFrame = 1;
    sleeping.record.actor->putToSleep();
    TransformOf(moved).SetPosition(Vector3f(9, 9, 9));
    TransformOf(sleeping).SetPosition(Vector3f(8, 8, 8));
    FrameAt(1.01);
    manager->UpdateInterpolation();
    EXPECT_EQ(Vector3f(9, 9, 9), TransformOf(moved).GetPosition());
    EXPECT_EQ(Vector3f(8, 8, 8), TransformOf(sleeping).GetPosition());
    // The next fixed step forgets the move and keeps the pose it starts from.
    manager->StepSimulation();
    EXPECT_EQ(0, moved.interpolation.movedThisFrame);
    EXPECT_EQ(Vector3f(4, 0, 0), moved.interpolation.position);
}

// Before the fixed steps scripts see the simulated pose, without a message.
TEST_F(PhysicsInterpolationTest, TheSimulatedPoseIsRestoredSilentlyBeforeTheFixedSteps)
{
    PhysicsTestBody& body = AddMovedBody("restored", kRigidbodyInterpolate);
    body.transformBits.clear();
    manager->ResetInterpolatedTransforms();
    EXPECT_EQ(Vector3f(4, 0, 0), TransformOf(body).GetPosition());
    EXPECT_TRUE(body.transformBits.empty());
}

// A level unload leaves the scene empty: it is made again with the loaded
// scene flags, and every material gets a new library material.
TEST_F(PhysicsInterpolationTest, AnEmptySceneIsRecreatedAfterAnUnloadAndAnOccupiedOneKept)
{
    PhysicMaterial* material = static_cast<PhysicMaterial*>(Object::Produce(&TypeRecords::PhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    material->Reset();
    material->AwakeAfterLoad(kDidLoadFromDisk);
    int marker = 0;
    material->GetLibraryMaterial()->setUserData(&marker);

    PhysicsLib::RigidStatic& occupant = AddStaticBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    manager->m_EnableAdaptiveForce = true;
    GetGlobalCallbacks().didUnloadScenes.Invoke();
    EXPECT_EQ(0u, GetPhysicsScene()->getFlags() & PhysicsLib::kSceneAdaptiveForce);
    EXPECT_EQ(&marker, material->GetLibraryMaterial()->getUserData());

    occupant.release();
    actors.clear();
    GetDefaultPhysicsMaterial()->setRestitution(0.5f);
    GetGlobalCallbacks().didUnloadScenes.Invoke();
    EXPECT_NE(0u, GetPhysicsScene()->getFlags() & PhysicsLib::kSceneAdaptiveForce);
    EXPECT_EQ(&*manager, GetPhysicsScene()->getSimulationEventCallback());
    ASSERT_NE(nullptr, material->GetLibraryMaterial());
    EXPECT_EQ(nullptr, material->GetLibraryMaterial()->getUserData());
    // The first material is reset, then takes the default values again.
    EXPECT_EQ(0.0f, GetDefaultPhysicsMaterial()->getRestitution());

    manager->m_EnableAdaptiveForce = false;
    DestroySingleObject(material);
}
}
