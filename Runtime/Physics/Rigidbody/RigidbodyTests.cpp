// The rigid body over real scenes: mass rules, forces and their modes,
// velocities and frozen axes, explosions, mass frames without solid shapes,
// validation errors, transform moves, teleports and root motion.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <gtest/gtest.h>
#include "Runtime/Objects/Animation/RootMotionData.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Compares component by component, so a failure names the axis that is off. A NaN in the actual
// vector fails too, because no comparison with NaN holds.
void ExpectBodyNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f)
{
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(expected[axis], actual[axis], tolerance) << "axis " << axis;
}

// Fixture for the tests that need a live world. Tests use its manager to step the simulation and
// its time for the step lengths. Many set a velocity or an impulse and read it back without a
// step, so gravity has no say in the result; where a step follows, gravity is usually switched off
// first.
class RigidbodyTest : public PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        StartClock();
    }

    // A body with a unit box at position.
    Rigidbody& AddBoxBody(const char* name, const Vector3f& position)
    {
        // There is no parent, so position is the body's world position. Bodies made in one test
        // share one scene; callers space them out to keep the unit boxes from touching, unless
        // contact is wanted.
        return ComponentOf<Rigidbody>(AddGameObject(name, { "Transform", "Rigidbody", "BoxCollider" }, nullptr, position));
    }
};

// The range is 1e-7 to 1e9: 0 and -3 rise to the lower end, 2e9 falls to the upper end and 3
// passes unchanged. The component and its library actor must both hold the clamped value, compared
// exactly.
TEST_F(RigidbodyTest, MassIsClampedIntoItsRange)
{
    Rigidbody& body = AddBoxBody("Body", Vector3f(0, 0, 0));
    const struct
    {
        float given, stored;
    } rows[] = { { 0.0f, 1e-7f }, { -3.0f, 1e-7f }, { 2e9f, 1e9f }, { 3.0f, 3.0f } };
    for (const auto& row : rows)
    {
        body.SetMass(row.given);
        EXPECT_EQ(row.stored, body.GetMass());
        EXPECT_EQ(row.stored, body.GetActor()->getMass());
    }
}

// Mass 2: a velocity change is an impulse of twice the vector, an
// acceleration a force of twice it; mode 3 and unknown modes act as force.
// A force at the centre of mass converts the same way.
TEST_F(RigidbodyTest, ForceModesReachTheLibraryScaledByTheMass)
{
    const float step = time->GetFixedDeltaTime();
    // With a vector of length 1 and mass 2, a force gives 1 / 2 * step, an impulse 1 / 2 = 0.5, a
    // velocity change 1 whatever the mass, and an acceleration 1 * step. The rows for 3 and 7
    // expect the same as mode 0.
    const struct
    {
        int32_t mode;
        float velocity;
    } rows[] = { { 0, 0.5f * step }, { 1, 0.5f }, { 2, 1.0f }, { 5, step }, { 3, 0.5f * step }, { 7, 0.5f * step } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mode);
        // The mode doubles as the x offset, so each row needs a mode of its own: mode 5 puts its
        // pair at x = 50, five units apart in y. Bodies of earlier rows stay in the scene and go
        // on moving through the later steps.
        Rigidbody& body = AddBoxBody("Body", Vector3f(10.0f * static_cast<float>(row.mode), 0, 0));
        Rigidbody& atCentre = AddBoxBody("AtCentre", Vector3f(10.0f * static_cast<float>(row.mode), 5, 0));
        for (Rigidbody* each : { &body, &atCentre })
        {
            each->SetUseGravity(false);
            each->SetMass(2.0f);
        }
        body.AddForce(Vector3f(1, 0, 0), row.mode);
        atCentre.AddForceAtPosition(Vector3f(1, 0, 0), atCentre.GetWorldCenterOfMass(), row.mode);
        // A plain force or acceleration becomes velocity only when a step integrates it, so the
        // velocities are read after exactly one step from rest.
        manager->StepSimulation();
        ExpectBodyNear(Vector3f(row.velocity, 0, 0), body.GetVelocity());
        ExpectBodyNear(Vector3f(row.velocity, 0, 0), atCentre.GetVelocity());
    }
}

TEST_F(RigidbodyTest, ZeroForcesAndKinematicBodiesAreLeftAlone)
{
    LogCapture capture;
    Rigidbody& sleeper = AddBoxBody("Sleeper", Vector3f(0, 0, 0));
    // Sleep is the probe here: a force that reached the library would wake the body, which the
    // velocity alone would not show for a zero vector.
    sleeper.GetActor()->putToSleep();
    // A zero of either sign in any component is still a zero force.
    for (const Vector3f& zero : { Vector3f(0, 0, 0), Vector3f(-0.0f, 0, -0.0f), Vector3f(0, -0.0f, 0) })
    {
        sleeper.AddForce(zero, 1);
        sleeper.AddForceAtPosition(zero, Vector3f(1, 0, 0), 1);
    }
    EXPECT_TRUE(sleeper.GetActor()->isSleeping());
    EXPECT_EQ(Vector3f(0, 0, 0), sleeper.GetVelocity());
    // The smallest non-zero component is a force: it wakes the body.
    sleeper.AddForce(Vector3f(0, std::numeric_limits<float>::denorm_min(), 0), 1);
    EXPECT_FALSE(sleeper.GetActor()->isSleeping());

    Rigidbody& kinematic = AddBoxBody("Kinematic", Vector3f(5, 0, 0));
    // For a kinematic body the non-zero forces are dropped without an error in the log, so callers
    // need not test the body kind first.
    kinematic.SetIsKinematic(true);
    kinematic.AddForce(Vector3f(1, 0, 0), 1);
    kinematic.AddForceAtPosition(Vector3f(1, 0, 0), Vector3f(5, 0, 0), 1);
    EXPECT_EQ(Vector3f(0, 0, 0), kinematic.GetVelocity());
    EXPECT_TRUE(capture.GetMessages().empty());
}

TEST_F(RigidbodyTest, FrozenAxesZeroTheirVelocityComponents)
{
    Rigidbody& body = AddBoxBody("Body", Vector3f(0, 0, 0));
    // One position axis and one rotation axis are frozen, to show that each setter looks at its
    // own bits: y is dropped from the linear velocity but kept in the angular one, and z the other
    // way round. The components are already zero on reading back, without a step.
    body.SetConstraints(kFreezePositionY | kFreezeRotationZ);
    body.SetVelocity(Vector3f(3, 4, 5));
    EXPECT_EQ(Vector3f(3, 0, 5), body.GetVelocity());
    body.SetAngularVelocity(Vector3f(1, 2, 3));
    EXPECT_EQ(Vector3f(1, 2, 0), body.GetAngularVelocity());
}

// Freeing an axis wakes a sleeping body; freezing one does not.
TEST_F(RigidbodyTest, FreezeRotationSetsOrClearsTheRotationBits)
{
    const struct
    {
        uint32_t start;
        bool freeze;
        uint32_t expected;
        bool wakes;
    } rows[] = { { 0x72, false, 0x02, true }, { 0x02, true, 0x72, false } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.freeze);
        Rigidbody& body = AddBoxBody("Body", Vector3f(row.freeze ? 5.0f : 0.0f, 0, 0));
        body.SetConstraints(row.start);
        // The body goes to sleep after its starting constraints are set, so the sleep state read
        // below depends on SetFreezeRotation alone.
        body.GetActor()->putToSleep();
        body.SetFreezeRotation(row.freeze);
        EXPECT_EQ(row.expected, body.GetConstraints());
        EXPECT_EQ(!row.wakes, body.GetActor()->isSleeping());
    }
}

// Radius 0 gives the full force along the line from the explosion; from
// inside the bounds the push follows the unnormalized vector to the centre
// of mass.
TEST_F(RigidbodyTest, ExplosionsPushFromTheClosestPointOfTheBounds)
{
    const struct
    {
        const char* name;
        Vector3f explosion;
        float radius;
        Vector3f velocity;
    } rows[] = {
        { "radius 0", Vector3f(5, 0, 0), 0.0f, Vector3f(-10, 0, 0) },
        { "inside the bounds", Vector3f(0.25f, 0, 0), 10.0f, Vector3f(-2.5f, 0, 0) },
        { "half the radius away", Vector3f(0, 0, 2.5f), 4.0f, Vector3f(0, 0, -5) },
    };
    float offset = 0.0f;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        offset += 20.0f;
        Rigidbody& body = AddBoxBody("Body", Vector3f(offset, 0, 0));
        body.SetUseGravity(false);
        // The explosion point is shifted by the same offset as the body, so the table can be
        // written as if each body stood at the origin.
        body.AddExplosionForce(10.0f, row.explosion + Vector3f(offset, 0, 0), row.radius, 0.0f, 1);
        ExpectBodyNear(row.velocity, body.GetVelocity());
        // Each explosion lies on an axis through the centre of mass, so the push has no lever arm
        // and must not start a spin.
        ExpectBodyNear(Vector3f(0, 0, 0), body.GetAngularVelocity());
    }
}

// Without solid shapes the mass frame sits at the origin with unit inertia.
TEST_F(RigidbodyTest, WithoutSolidShapesTheMassFrameIsTheOrigin)
{
    GameObject& bare = AddGameObject("Bare", { "Transform", "Rigidbody" });
    GameObject& withTrigger = AddGameObject("WithTrigger", { "Transform", "Rigidbody" }, nullptr, Vector3f(10, 0, 0));
    GameObject& offsetBox = AddGameObject("Offset", { "Transform", "BoxCollider" }, &withTrigger, Vector3f(13, 0, 0));
    BoxCollider& box = ComponentOf<BoxCollider>(offsetBox);
    const PhysicsLib::RigidDynamic& actor = *ComponentOf<Rigidbody>(withTrigger).GetActor();
    // The box is at world x = 13 under a body at x = 10, so as a solid shape it pulls the centre
    // of mass to local x = 3. This check proves that the zero found below comes from the change to
    // a trigger.
    EXPECT_EQ(Vector3f(3, 0, 0), actor.getCMassLocalPose().p);
    box.SetIsTrigger(true);
    // The cast gives both entries of the braced list the same const pointer type, without which
    // the loop's element type could not be deduced. The first body never had a shape; the second
    // has just lost its only solid one.
    for (const PhysicsLib::RigidDynamic* each : { static_cast<const PhysicsLib::RigidDynamic*>(ComponentOf<Rigidbody>(bare).GetActor()), &actor })
    {
        EXPECT_EQ(Vector3f(0, 0, 0), each->getCMassLocalPose().p);
        EXPECT_EQ(Vector3f(1, 1, 1), each->getMassSpaceInertiaTensor());
    }
}

TEST_F(RigidbodyTest, InvalidInertiaAndRotationsAreRefusedWithTheirErrors)
{
    Rigidbody& body = AddBoxBody("Body", Vector3f(0, 0, 0));
    const Vector3f inertia = body.GetActor()->getMassSpaceInertiaTensor();
    LogCapture capture;
    // The middle component is positive but tiny and is still refused, so the limit lies slightly
    // above zero. One bad component rejects the whole vector, and the actor keeps the tensor saved
    // above.
    body.SetInertiaTensor(Vector3f(1, 1.1920929e-07f, 1));
    EXPECT_TRUE(capture.ExpectMessage("Inertia tensor must be larger then zero in all coordinates.", kLogTypeError));
    EXPECT_EQ(inertia, body.GetActor()->getMassSpaceInertiaTensor());

    const Quaternionf before = body.GetActor()->getGlobalPose().q;
    // Lengths near 1 are tolerated: 1.02 is refused and leaves the old rotation, while 1.005 below
    // is accepted and reaches the actor normalized.
    body.SetRotation(Quaternionf(0, 0, 0, 1.02f));
    EXPECT_TRUE(capture.ExpectMessage("Rotation quaternions must be unit length.", kLogTypeError));
    EXPECT_EQ(before, body.GetActor()->getGlobalPose().q);
    body.SetRotation(Quaternionf(0, 1.005f, 0, 0));
    // Still two messages, one for the inertia and one for the first rotation, so the second
    // rotation raised none.
    EXPECT_EQ(2u, capture.GetMessages().size());
    // The absolute value is taken because a quaternion and its negative describe the same
    // rotation.
    EXPECT_NEAR(1.0f, std::fabs(body.GetActor()->getGlobalPose().q.y), 1e-6f);
}

// While the world writes poses back, an awake dynamic body ignores its
// transform; a kinematic body moved by its transform is teleported and
// targeted (animated physics: targeted only) and keeps its transform.
TEST_F(RigidbodyTest, TransformMovesFollowTheBodyKind)
{
    Rigidbody& dynamic = AddBoxBody("Dynamic", Vector3f(0, 0, 0));
    // Switching the messages off puts the manager in the state it has during write-back. They must
    // be on again before the kinematic half, which relies on SetPosition reaching the body.
    manager->SetColliderTransformMessagesEnabled(false);
    GetTransformOf(&dynamic)->SetPosition(Vector3f(0, 9, 0));
    manager->SetColliderTransformMessagesEnabled(true);
    EXPECT_EQ(Vector3f(0, 0, 0), dynamic.GetActor()->getGlobalPose().p);

    Rigidbody& kinematic = AddBoxBody("Kinematic", Vector3f(10, 0, 0));
    kinematic.SetIsKinematic(true);
    Transform& transform = *GetTransformOf(&kinematic);
    transform.SetPosition(Vector3f(10, 2, 0));
    PhysicsLib::Pose target;
    EXPECT_EQ(Vector3f(10, 2, 0), kinematic.GetActor()->getGlobalPose().p);
    ASSERT_TRUE(kinematic.GetActor()->getKinematicTarget(target));
    EXPECT_EQ(Vector3f(10, 2, 0), target.p);
    EXPECT_NE(0u, kinematic.GetRecord().stateBits & kRigidbodyTransformHoldsPose);

    // The transform is moved silently and the change then reported by hand with a chosen mask. The
    // pose stays at y = 2 while the target goes to 4, and only the next step carries the body
    // there.
    transform.SetPositionWithoutNotification(Vector3f(10, 4, 0));
    kinematic.TransformChanged(0x41);
    EXPECT_EQ(Vector3f(10, 2, 0), kinematic.GetActor()->getGlobalPose().p);
    ASSERT_TRUE(kinematic.GetActor()->getKinematicTarget(target));
    EXPECT_EQ(Vector3f(10, 4, 0), target.p);
    manager->StepSimulation();
    EXPECT_EQ(Vector3f(10, 4, 0), transform.GetPosition());
}

// Deactivation moves the body to an actor outside the scene that keeps its
// settings; activation brings it and its colliders' shapes back.
TEST_F(RigidbodyTest, DeactivationKeepsTheBodysStateOnAnActorOutsideTheScene)
{
    Rigidbody& body = AddBoxBody("Body", Vector3f(0, 0, 0));
    GameObject& holder = *body.GetGameObject();
    // These settings are made while the body is in the scene, then looked for on the actor after a
    // full round trip through deactivation.
    body.SetMass(4.0f);
    body.SetDrag(0.3f);
    body.SetCenterOfMass(Vector3f(0, 1, 0));
    body.SetCollisionDetectionMode(1);
    holder.SetActive(false);
    ASSERT_NE(nullptr, body.GetActor());
    EXPECT_FALSE(body.IsInScene());
    EXPECT_EQ(nullptr, body.GetActor()->getScene());
    EXPECT_EQ(0u, body.GetActor()->getNbShapes());
    holder.SetActive(true);
    EXPECT_TRUE(body.IsInScene());
    // The actor is fetched again after activation, because a pointer taken before SetActive may
    // not be the body's current actor.
    const PhysicsLib::RigidDynamic& actor = *body.GetActor();
    EXPECT_EQ(1u, actor.getNbShapes());
    EXPECT_EQ(4.0f, actor.getMass());
    EXPECT_EQ(0.3f, actor.getLinearDamping());
    // The centre of mass set by hand must survive the return of the box, whose own centre would
    // put it at the origin.
    EXPECT_EQ(Vector3f(0, 1, 0), actor.getCMassLocalPose().p);
    EXPECT_NE(0u, actor.getRigidBodyFlags() & PhysicsLib::kRigidBodyContinuous);
    EXPECT_EQ(0x6u, ComponentOf<BoxCollider>(holder).GetShape()->getSimulationFilterData().word2);
}

// A teleport marks an interpolated body as moved until the next step.
TEST_F(RigidbodyTest, TeleportsMarkTheInterpolationRecord)
{
    Rigidbody& body = AddBoxBody("Body", Vector3f(0, 0, 0));
    body.SetInterpolation(kRigidbodyInterpolate);
    ASSERT_NE(nullptr, body.GetRecord().interpolation);
    // A step clears the mark, so the checks start from a known 0. The step further down does the
    // same between the two teleports; without it the mark left by SetPosition on the body would
    // hide a move through the transform that set nothing.
    manager->StepSimulation();
    EXPECT_EQ(0, body.GetRecord().interpolation->movedThisFrame);
    body.SetPosition(Vector3f(0, 5, 0));
    EXPECT_EQ(1, body.GetRecord().interpolation->movedThisFrame);
    EXPECT_EQ(Vector3f(0, 5, 0), body.GetActor()->getGlobalPose().p);
    manager->StepSimulation();
    GetTransformOf(&body)->SetPosition(Vector3f(0, 8, 0));
    EXPECT_EQ(1, body.GetRecord().interpolation->movedThisFrame);
    body.SetInterpolation(kRigidbodyInterpolateNone);
    EXPECT_EQ(nullptr, body.GetRecord().interpolation);
}

TEST_F(RigidbodyTest, RootMotionMovesKinematicAndDynamicBodies)
{
    // A unit quaternion, since 0.36 + 0.64 = 1; its y component alone is enough to recognise the
    // turn afterwards.
    const Quaternionf turn(0, 0.6f, 0, 0.8f);
    Rigidbody& kinematic = AddBoxBody("Kinematic", Vector3f(1, 0, 0));
    kinematic.SetIsKinematic(true);
    RootMotionData motion;
    motion.deltaPosition = Vector3f(0, 1, 0);
    motion.targetRotation = turn;
    kinematic.ApplyRootMotion(motion);
    EXPECT_TRUE(motion.didApply);
    ExpectBodyNear(Vector3f(1, 1, 0), kinematic.GetActor()->getGlobalPose().p);
    EXPECT_NEAR(turn.y, kinematic.GetActor()->getGlobalPose().q.y, 1e-6f);
    PhysicsLib::Pose target;
    ASSERT_TRUE(kinematic.GetActor()->getKinematicTarget(target));
    ExpectBodyNear(Vector3f(1, 1, 0), target.p);
    // The same data is passed again, now with didApply set, and must add nothing: y stays at 1 and
    // does not become 2.
    kinematic.ApplyRootMotion(motion);
    ExpectBodyNear(Vector3f(1, 1, 0), kinematic.GetActor()->getGlobalPose().p);

    Rigidbody& dynamic = AddBoxBody("Dynamic", Vector3f(10, 0, 0));
    dynamic.SetVelocity(Vector3f(0, -2, 0));
    RootMotionData walk;
    walk.deltaPosition = Vector3f(0.1f, 0.2f, 0);
    walk.targetRotation = turn;
    walk.gravityWeight = 0.5f;
    // A dynamic body gets its motion as velocity, the delta times the inverse frame time, so the
    // clock started by the fixture must already have a frame time.
    const float k = time->GetInvDeltaTime();
    ASSERT_GT(k, 0.0f);
    dynamic.ApplyRootMotion(walk);
    EXPECT_TRUE(walk.didApply);
    // The sideways speed is the delta's alone. The vertical one mixes the old fall speed with the
    // delta's by gravityWeight: at k = 50, x is 0.1 * 50 = 5 and y is 0.5 * -2 + 0.5 * 10 = 4.
    ExpectBodyNear(Vector3f(0.1f * k, 0.5f * -2.0f + 0.5f * 0.2f * k, 0), dynamic.GetVelocity(), 1e-4f);
    EXPECT_NEAR(turn.y, dynamic.GetActor()->getGlobalPose().q.y, 1e-6f);
}

// The library refuses non-finite values, so one bad velocity spoils
// nothing: the bodies stay where they are and their neighbour too.
TEST_F(RigidbodyTest, NonFiniteValuesAreRefusedAndSpoilNoNeighbour)
{
    Rigidbody& lower = AddBoxBody("Lower", Vector3f(0, 0, 0));
    // The unit boxes share the face at y = 0.5, so the pair is in contact and a NaN in the lower
    // body could spread to the upper one through the solver.
    Rigidbody& upper = AddBoxBody("Upper", Vector3f(0, 1, 0));
    lower.SetUseGravity(false);
    upper.SetUseGravity(false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LogCapture capture;
    lower.SetVelocity(Vector3f(nan, 0, 0));
    lower.SetDrag(nan);
    capture.ExpectMessage("[Physics.PhysX] RigidDynamic::setLinearVelocity: invalid value.", kLogTypeError);
    capture.ExpectMessage("[Physics.PhysX] RigidDynamic::setLinearDamping: invalid value.", kLogTypeError);
    // The component keeps the NaN it was given while the actor keeps its old damping of 0, so the
    // two differ after a refused value. isnan is needed because NaN does not equal itself.
    EXPECT_TRUE(std::isnan(lower.GetDrag()));
    EXPECT_EQ(0.0f, lower.GetActor()->getLinearDamping());
    for (int i = 0; i < 5; ++i)
        manager->StepSimulation();
    ExpectBodyNear(Vector3f(0, 0, 0), lower.GetActor()->getGlobalPose().p, 1e-3f);
    ExpectBodyNear(Vector3f(0, 1, 0), upper.GetActor()->getGlobalPose().p, 1e-3f);
    ExpectBodyNear(Vector3f(0, 0, 0), lower.GetVelocity(), 1e-3f);
}
}

namespace
{
// Makes a body without attaching it to a GameObject, with Reset giving it its defaults. The caller
// owns it and must end it with DestroySingleObject.
Rigidbody* FreshBody()
{
    Rigidbody* body = ProduceForTest<Rigidbody>();
    body->Reset();
    return body;
}

TEST(RigidbodyStored, EveryKindReadsEveryField)
{
    Rigidbody* source = FreshBody();
    source->SetMass(3.5f);
    source->SetDrag(0.25f);
    source->SetAngularDrag(0.75f);
    source->SetUseGravity(false);
    source->SetIsKinematic(true);
    source->SetInterpolation(kRigidbodyExtrapolate);
    source->SetConstraints(0x4A);
    source->SetCollisionDetectionMode(2);
    // Each kind of reading gets a new target that is destroyed afterwards, so a value left by one
    // kind cannot pass for a value read by the next.
    const std::function<void(const std::function<void(Rigidbody&)>&)> fresh = [](const auto& check) {
        Rigidbody* target = FreshBody();
        check(*target);
        DestroySingleObject(target);
    };
    ExpectEveryKindReads<Rigidbody>(*source, fresh, [](Rigidbody& read) {
        EXPECT_EQ(3.5f, read.GetMass());
        EXPECT_EQ(0.25f, read.GetDrag());
        EXPECT_EQ(0.75f, read.GetAngularDrag());
        EXPECT_FALSE(read.GetUseGravity());
        EXPECT_TRUE(read.GetIsKinematic());
        EXPECT_EQ(kRigidbodyExtrapolate, read.GetInterpolation());
        EXPECT_EQ(0x4Au, read.GetConstraints());
        EXPECT_EQ(2, read.GetCollisionDetectionMode());
    });
    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    // The names and their order describe the stored layout. A field renamed, moved or added here
    // changes what is written, and data already stored then has to be read by name or through a
    // version step.
    EXPECT_EQ((std::vector<std::string>{ "m_GameObject", "m_Mass", "m_Drag", "m_AngularDrag", "m_UseGravity", "m_IsKinematic", "m_Interpolate",
                  "m_Constraints", "m_CollisionDetection" }),
        TypeTreeChildNames(tree.Root()));
    // Both bits of the mask must be set on the field; its other flags are not looked at.
    EXPECT_EQ(0x400001u, FindTypeTreeChild(tree.Root(), "m_Constraints").GetNode().m_MetaFlag & 0x400001u);
    DestroySingleObject(source);
}

// Version 1 kept a freeze-rotation flag where the constraints are now; a
// stored mass of 0 becomes the minimum once checked.
TEST(RigidbodyStored, OldFreezeRotationAndZeroMassAreUpgraded)
{
    for (const bool freeze : { true, false })
    {
        SCOPED_TRACE(freeze);
        Rigidbody* source = FreshBody();
        // The constraints are written as four bytes with the low byte first, so a value of 1 or 0
        // leaves in the first byte just what a stored bool would hold.
        source->SetConstraints(freeze ? 1 : 0);
        dynamic_array<uint8_t> written;
        WriteObjectToBuffer(*source, written, 0);
        TypeTree tree;
        GenerateTypeTree(*source, tree, 0);
        // The old layout is imitated by editing the description, not the data: the root's version
        // selects the upgrade, and the constraints node is turned into the old flag.
        tree.m_Nodes[0].m_Version = 1;
        TypeTreeNode& node = tree.m_Nodes[FindTypeTreeChild(tree.Root(), "m_Constraints").GetNode().m_Index];
        node.m_FieldNameOffset = tree.InternString("m_FreezeRotation");
        node.m_TypeNameOffset = tree.InternString("bool");
        node.m_ByteSize = 1;
        // The flag now covers one byte of the four written. Alignment makes the reader skip the
        // other three, so the field after it is still found at its place.
        node.m_MetaFlag |= kMetaAlignBytes;
        // The mass, the first field after the GameObject reference.
        const float zero = 0.0f;
        // The zero is patched into the buffer, behind the 12 bytes of the reference, because
        // SetMass would have raised it to 1e-7 before writing.
        std::memcpy(written.data() + 12, &zero, sizeof(zero));
        Rigidbody* read = FreshBody();
        // The target starts with other bits set, so the result shows that reading replaces the
        // constraints: 0x70 or 0, not 0x7E or 0x0E.
        read->SetConstraints(0x0E);
        SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
        EXPECT_EQ(freeze ? 0x70u : 0u, read->GetConstraints());
        // Reading alone does not clamp the mass; the body holds 0 until CheckConsistency runs.
        EXPECT_EQ(0.0f, read->GetMass());
        read->CheckConsistency();
        EXPECT_EQ(1e-7f, read->GetMass());
        DestroySingleObject(source);
        DestroySingleObject(read);
    }
}
}
