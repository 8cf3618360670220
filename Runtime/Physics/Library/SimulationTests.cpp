/*
 * Drives the physics library through whole steps and compares poses, velocities, events and error
 * codes with values worked out by hand. The fixture supplies the scene, the material and the
 * recorders for events and errors, and a test builds its actors, calls Step and then reads the
 * results back. A step lasts 0.02 s, and many of the expected numbers and step counts follow from
 * that. Tests that need no gravity, or a dispatcher of their own, create a further scene. The last
 * test compares two scenes with each other instead of with fixed numbers.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Physics/Library/LibraryInternal.h"
#include "Runtime/Physics/Library/PhysicsLibraryTestSupport.h"

namespace PhysicsLibTest
{
namespace
{
// These are half extents: the slab is 10 x 1 x 10, and centred at y = -0.5 its top lies at y = 0.
const Geometry kFloor = Geometry::Box(Vector3f(5.0f, 0.5f, 5.0f));

class SimulationTest : public PhysicsLibraryTest
{
protected:
    // The unit box starts with its bottom 0.3 above the floor and comes to rest with its centre at
    // 0.5. The floor is handed back through the reference so that a test can remove or reshape it.
    RigidDynamic* DropBox(RigidStatic*& floor)
    {
        floor = AddStatic(*scene, kFloor, Vector3f(0, -0.5f, 0));
        return AddDynamic(*scene, kUnitBox, Vector3f(0, 0.8f, 0));
    }
};

TEST_F(SimulationTest, DroppedBoxRestsSleepsAfterTheWakeCounterAndWakesWhenTheFloorGoes)
{
    RigidStatic* floor = nullptr;
    RigidDynamic* box = DropBox(floor);
    int steps = 0;
    // The limit of 500 steps keeps a box that stays awake from hanging the run; the assertion
    // after the loop then fails instead.
    while (!box->isSleeping() && steps < 500)
    {
        Step(*scene);
        ++steps;
    }
    ASSERT_TRUE(box->isSleeping());
    EXPECT_EQ(std::vector<RigidActor*>{box}, events.slept);
    EXPECT_NEAR(0.5f, box->getGlobalPose().p.y, 1e-3f);
    // Falling and settling take a few steps; after that the box lies still
    // for the 0.4 s wake counter (20 steps) and one more to join its island.
    EXPECT_GE(steps, 20);

    // Taking the support away has to wake the box within this call, as no step runs before the
    // next check. The wake event is looked at only after stepping.
    scene->removeActor(*floor);
    EXPECT_FALSE(box->isSleeping());
    Step(*scene, 5);
    EXPECT_EQ(std::vector<RigidActor*>{box}, events.woken);
    // Five steps of free fall cover 9.81 x 0.02 x 0.02 x (1 + 2 + 3 + 4 + 5) = 0.059 if drag is
    // ignored, which takes the centre from 0.5 to about 0.441.
    EXPECT_LT(box->getGlobalPose().p.y, 0.45f);
}

// A shape's geometry replaced in place takes effect at once, on the body's
// compound and on its own collision object alike; another type is refused.
TEST_F(SimulationTest, AGeometryReplacedInPlaceCollidesAtItsNewSize)
{
    RigidStatic* floor = nullptr;
    RigidDynamic* box = DropBox(floor);
    Shape& shape = *FirstShape(*box);
    // With half height 1 the bottom of the box is now at -0.2. The thinner floor set below has its
    // top at -0.25, so the two start 0.05 apart and not overlapping.
    shape.setGeometry(Geometry::Box(Vector3f(1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), shape.getGeometry().halfExtents);
    Shape& ground = *FirstShape(*floor);
    ground.setGeometry(Geometry::Box(Vector3f(5.0f, 0.25f, 5.0f)));
    Step(*scene, 100);
    // The floor's top is now at -0.25, the box's half height 1.
    EXPECT_NEAR(0.75f, box->getGlobalPose().p.y, 2e-2f);
    EXPECT_TRUE(errors.codes.empty());
    // The sphere is valid in itself but of another type, and the box has a zero half extent. Each
    // call must report one error and leave the geometry set earlier untouched.
    shape.setGeometry(Geometry::Sphere(1.0f));
    shape.setGeometry(Geometry::Box(Vector3f(0.0f, 1.0f, 1.0f)));
    EXPECT_EQ((std::vector<uint32_t>{ kErrorInvalidParameter, kErrorInvalidParameter }), errors.codes);
    EXPECT_EQ(kGeometryBox, shape.getGeometry().type);
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), shape.getGeometry().halfExtents);
}

TEST_F(SimulationTest, AKinematicBodySleepsAfterTheWakeCounterWithoutTargets)
{
    RigidDynamic* mover = AddDynamic(*scene, kUnitBox, Vector3f(0, 5, 0));
    mover->setRigidBodyFlag(kRigidBodyKinematic, true);
    // The one target is used up by the next step, which moves the body 0.1 upwards. The steps
    // after it have no target, and it is from there that the wake counter runs down.
    mover->setKinematicTarget(Pose{Quaternionf(), Vector3f(0, 5.1f, 0)});
    Step(*scene);
    EXPECT_FALSE(mover->isSleeping());
    Step(*scene, 19);
    EXPECT_FALSE(mover->isSleeping());  // 0.38 s without a target
    // Two more idle steps make 21, or 0.42 s, which is past the 0.4 s of the counter.
    Step(*scene, 2);
    EXPECT_TRUE(mover->isSleeping());
    EXPECT_NEAR(5.1f, mover->getGlobalPose().p.y, 1e-6f);
}

// A body moved by its target and then made dynamic moves by no target any
// more: the box resting on it is not woken every step and falls asleep.
TEST_F(SimulationTest, ABodyNoLongerKinematicStopsWakingWhatItTouches)
{
    AddStatic(*scene, kFloor, Vector3f(0, -0.5f, 0));
    RigidDynamic* base = AddDynamic(*scene, kUnitBox, Vector3f(0, 0.5f, 0));
    base->setRigidBodyFlag(kRigidBodyKinematic, true);
    RigidDynamic* top = AddDynamic(*scene, kUnitBox, Vector3f(0, 1.5f, 0));
    // The target equals the pose the body already has. Nothing moves, so what is tested is the
    // state a target leaves behind and not the effect of motion.
    base->setKinematicTarget(Pose{Quaternionf(), Vector3f(0, 0.5f, 0)});
    Step(*scene);
    base->setRigidBodyFlag(kRigidBodyKinematic, false);
    int steps = 0;
    // If the former target still counted, the top box would be woken again and again and the loop
    // would run into its limit of 300 steps.
    while (!top->isSleeping() && steps < 300)
    {
        Step(*scene);
        ++steps;
    }
    EXPECT_TRUE(top->isSleeping());
    EXPECT_TRUE(base->isSleeping());
}

// The scale is 1 - drag x 0.02, held at zero from below. A drag of 5 gives 0.9; a drag of 60 would
// give -0.2, which would turn the body round, so 0 is expected.
struct DragCase
{
    float drag;
    float expectedScale;  // of the velocity after gravity
};

TEST_F(SimulationTest, LinearDragScalesVelocityAfterGravityAndNeverReversesIt)
{
    const DragCase cases[] = {{0.0f, 1.0f}, {5.0f, 0.9f}, {60.0f, 0.0f}};
    for (const DragCase& c : cases)
    {
        RigidDynamic* body = AddDynamic(*scene, kUnitBox, Vector3f(0, 100, 0));
        body->setLinearDamping(c.drag);
        body->setLinearVelocity(Vector3f(3, 0, 0));
        Step(*scene);
        const Vector3f v = body->getLinearVelocity();
        EXPECT_NEAR(3.0f * c.expectedScale, v.x, 1e-5f) << c.drag;
        // Gravity is added before the drag is applied, so the speed gained in this step is scaled
        // as well: with a drag of 5 it is -0.1962 x 0.9 = -0.17658.
        EXPECT_NEAR(-9.81f * 0.02f * c.expectedScale, v.y, 1e-5f) << c.drag;
        // The next case puts its body in the same place, so this one has to be gone by then or the
        // two would collide.
        ReleaseActor(body);
    }
}

TEST_F(SimulationTest, AngularSpeedIsClampedToTheMaximum)
{
    RigidDynamic* body = AddDynamic(*scene, kUnitBox, Vector3f(0, 100, 0));
    // Without damping the limit alone decides the result. The test sets no maximum, so 7 rad/s is
    // the one the body comes with, and the 20 asked for must come down to it.
    body->setAngularDamping(0.0f);
    body->setAngularVelocity(Vector3f(0, 20, 0));
    Step(*scene);
    EXPECT_NEAR(7.0f, Magnitude(body->getAngularVelocity()), 1e-4f);
}

TEST_F(SimulationTest, KinematicTargetsPushButTeleportsDoNot)
{
    AddStatic(*scene, kFloor, Vector3f(0, -0.5f, 0));
    RigidDynamic* resting = AddDynamic(*scene, kUnitBox, Vector3f(0, 0.5f, 0));
    // The mover's right face starts at -0.7 and the resting box's left face at -0.5, which leaves
    // a gap of 0.2.
    RigidDynamic* mover = AddDynamic(*scene, kUnitBox, Vector3f(-1.2f, 0.5f, 0));
    mover->setRigidBodyFlag(kRigidBodyKinematic, true);
    Step(*scene, 5);
    const float start = resting->getGlobalPose().p.x;
    for (int i = 0; i < 20; ++i)
    {
        // Each target lies 0.02 further on, so 20 steps carry the mover 0.4 to x = -0.8. The first
        // 0.2 closes the gap and the rest pushes the box by about 0.2, of which at least 0.15 is
        // demanded.
        mover->setKinematicTarget(Pose{Quaternionf(), Vector3f(-1.2f + 0.02f * (i + 1), 0.5f, 0)});
        Step(*scene);
    }
    EXPECT_NEAR(-0.8f, mover->getGlobalPose().p.x, 1e-4f);
    EXPECT_GT(resting->getGlobalPose().p.x, start + 0.15f);

    // A teleport to the box's far side carries no velocity into it, and the
    // broadphase knows the new pose at once.
    Step(*scene, 60);
    // The 60 steps above give the pushed box time to come to rest; any leftover motion would be
    // mistaken for a push by the teleport.
    const float before = resting->getGlobalPose().p.x;
    // Centres 1.05 apart leave 0.05 between the two unit boxes, so a shift of the resting box
    // could come only from a velocity wrongly derived from the jump.
    mover->setGlobalPose(Pose{Quaternionf(), Vector3f(before + 1.05f, 0.5f, 0)});
    RaycastBuffer hit;
    // The ray is cast before another step runs, so it finds the mover only if setGlobalPose has
    // already updated the broadphase. The top of the box is at y = 1.
    ASSERT_TRUE(scene->raycast(Vector3f(before + 1.05f, 10.0f, 0), Vector3f(0, -1, 0), 20.0f, hit));
    EXPECT_EQ(mover, hit.block.actor);
    EXPECT_NEAR(1.0f, hit.block.position.y, 1e-3f);
    Step(*scene, 10);
    EXPECT_NEAR(before, resting->getGlobalPose().p.x, 1e-3f);
    EXPECT_NEAR(before + 1.05f, mover->getGlobalPose().p.x, 1e-6f);
    EXPECT_EQ(0.0f, Magnitude(mover->getLinearVelocity()));
}

TEST_F(SimulationTest, StaticFrictionHoldsOnASlopeAndDynamicFrictionLetsASlidingBoxGo)
{
    // The arguments are static friction, dynamic friction and restitution. The tangent of 30
    // degrees is 0.577, which lies between 0.2 and 0.8: a box at rest holds, and a box already
    // sliding speeds up.
    Material* grippy = physics->createMaterial(0.8f, 0.2f, 0.0f);
    const float angle = 30.0f * 3.14159265f / 180.0f;
    // A quaternion holds the sine and cosine of half the angle, here about the Z axis with w last.
    const Quaternionf tilt(0, 0, std::sin(angle / 2), std::cos(angle / 2));
    AddStatic(*scene, Geometry::Box(Vector3f(20, 0.5f, 5)), Vector3f(0, 0, 0), tilt, kShapeSimulation | kShapeSceneQuery, grippy);
    const Vector3f up = RotateVector(tilt, Vector3f(0, 1, 0));
    const Vector3f downhill = RotateVector(tilt, Vector3f(-1, 0, 0));
    struct Case
    {
        float initialSpeed;
        bool slides;
    };
    // From 2 units/s the box gains 9.81 x (0.5 - 0.2 x 0.866) = 3.2 units/s each second, so in the
    // 50 steps, one second, it travels about 3.6 units. The limit of 3 therefore tells it from a
    // box braked by static friction.
    const Case cases[] = {{0.0f, false}, {2.0f, true}};
    for (const Case& c : cases)
    {
        // The slab's half thickness and the box's half height add up to 1, so along the tilted
        // normal the box starts just touching the slope.
        RigidDynamic* box = physics->createRigidDynamic(Pose{tilt, up * 1.0f});
        box->createShape(kUnitBox, *grippy);
        RigidBodyExt::setMassAndUpdateInertia(*box, 1.0f);
        scene->addActor(*box);
        actors.push_back(box);
        box->setLinearVelocity(downhill * c.initialSpeed);
        const Vector3f start = box->getGlobalPose().p;
        Step(*scene, 50);
        const float travelled = Dot(box->getGlobalPose().p - start, downhill);
        // Held by static friction it would stop within about a unit;
        // sliding on dynamic friction it speeds up.
        if (c.slides)
            EXPECT_GT(travelled, 3.0f);
        else
            EXPECT_LT(travelled, 0.01f);
        ReleaseActor(box);
    }
    grippy->release();
}

TEST_F(SimulationTest, MassPropertiesMatchClosedForms)
{
    const float pi = 3.14159265f;
    struct Case
    {
        Geometry geometry;
        Pose pose;
        float mass;
        Vector3f centre;
        Vector3f inertia;  // principal moments, sorted
    };
    const float r = 0.5f, h = 1.0f;
    const float cylinder = pi * r * r * 2 * h, spheres = 4.0f / 3.0f * pi * r * r * r;
    const float capsuleMass = 2.0f;
    // The mass is shared out by volume. With r = 0.5 and h = 1 the cylinder holds 1.571 and the
    // two caps together 0.524, a ratio of 3 to 1, so 1.5 of the 2 units of mass go to the cylinder
    // and 0.5 to the caps.
    const float cm = capsuleMass * cylinder / (cylinder + spheres), sm = capsuleMass - cm;
    const float capsuleAxial = cm * r * r / 2 + sm * 0.4f * r * r;
    // The caps are two half spheres moved out along the axis, hence the terms in h beside the
    // sphere's own 0.4 r^2. The numbers give 1.5 x 0.3958 + 0.5 x 1.475 = 1.331, against 0.2375
    // about the capsule's own axis.
    const float capsuleAcross = cm * (r * r / 4 + 4 * h * h / 12) + sm * (0.4f * r * r + h * h + 0.75f * h * r);
    const Quaternionf turn(0, 0, std::sin(pi / 8), std::cos(pi / 8));  // 45 degrees about Z
    // The moments follow from the half extents: for the box m / 3 x (b^2 + c^2), so 6 / 3 x (4 +
    // 9) = 26 about X, and for the sphere 0.4 m r^2, so 0.4 x 5 x 4 = 8.
    const Case cases[] = {
        {Geometry::Box(Vector3f(1, 2, 3)), Pose(), 6.0f, Vector3f(), Vector3f(2 * (4 + 9), 2 * (1 + 9), 2 * (1 + 4))},
        {Geometry::Sphere(2.0f), Pose(), 5.0f, Vector3f(), Vector3f(8, 8, 8)},
        {Geometry::Capsule(r, h), Pose(), capsuleMass, Vector3f(), Vector3f(capsuleAxial, capsuleAcross, capsuleAcross)},
        // A child off the origin: the centre moves with it, the moments stay.
        {Geometry::Sphere(1.0f), Pose{Quaternionf(), Vector3f(3, 0, 0)}, 2.5f, Vector3f(3, 0, 0), Vector3f(1, 1, 1)},
        // A rotated child: the mass frame turns with it, the moments stay.
        {Geometry::Box(Vector3f(1, 2, 3)), Pose{turn, Vector3f()}, 6.0f, Vector3f(), Vector3f(2 * (4 + 9), 2 * (1 + 9), 2 * (1 + 4))}};
    for (const Case& c : cases)
    {
        RigidDynamic* body = physics->createRigidDynamic(Pose());
        Shape* shape = body->createShape(c.geometry, *material);
        shape->setLocalPose(c.pose);
        // The mass properties are computed from the shapes as they stand at this call, so the
        // local pose has to be set first.
        ASSERT_TRUE(RigidBodyExt::setMassAndUpdateInertia(*body, c.mass));
        EXPECT_FLOAT_EQ(c.mass, body->getMass());
        const Pose frame = body->getCMassLocalPose();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.centre[i], frame.p[i], 1e-5f);
        // The moments about the shape's own axes: read the tensor back in them.
        Vector3f moments;
        for (int axis = 0; axis < 3; ++axis)
        {
            Vector3f shapeAxis;
            shapeAxis[axis] = 1.0f;
            // The shape's axis is turned into the actor's frame and then, by the conjugate, into
            // the mass frame. The sum below weighs each principal moment with the square of the
            // axis's part along it, so the check holds whichever order the library gives its
            // principal axes.
            const Vector3f inFrame = RotateVector(Conjugate(frame.q), RotateVector(c.pose.q, shapeAxis));
            const Vector3f tensor = body->getMassSpaceInertiaTensor();
            moments[axis] = tensor.x * inFrame.x * inFrame.x + tensor.y * inFrame.y * inFrame.y + tensor.z * inFrame.z * inFrame.z;
        }
        // The tolerance is a thousandth of the expected moment, so large and small moments are
        // held to the same relative precision.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.inertia[i], moments[i], 1e-3f * c.inertia[i]) << i;
        body->release();
    }
}

TEST_F(SimulationTest, OffsetCentreOfMassWithTwoChildrenUsesParallelAxes)
{
    RigidDynamic* body = physics->createRigidDynamic(Pose());
    // Equal spheres share the mass of 2 evenly, and their offsets cancel out, which leaves the
    // common centre at the origin.
    body->createShape(Geometry::Sphere(1.0f), *material)->setLocalPose(Pose{Quaternionf(), Vector3f(-2, 0, 0)});
    body->createShape(Geometry::Sphere(1.0f), *material)->setLocalPose(Pose{Quaternionf(), Vector3f(2, 0, 0)});
    ASSERT_TRUE(RigidBodyExt::setMassAndUpdateInertia(*body, 2.0f));
    // Each sphere: 0.4 about its centre plus 1 x 2^2 across the X axis.
    const Vector3f inertia = body->getMassSpaceInertiaTensor();
    std::vector<float> sorted = {inertia.x, inertia.y, inertia.z};
    // The order of the principal axes is left open, so the moments are compared by size: 2 x 0.4 =
    // 0.8 along X and 2 x (0.4 + 4) = 8.8 twice across it.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NEAR(0.8f, sorted[0], 1e-4f);
    EXPECT_NEAR(8.8f, sorted[1], 1e-3f);
    EXPECT_NEAR(8.8f, sorted[2], 1e-3f);
    EXPECT_NEAR(0.0f, Magnitude(body->getCMassLocalPose().p), 1e-5f);
    body->release();
}

TEST_F(SimulationTest, AFixedCentreOfMassKeepsItsPlaceAndMovesTheMoments)
{
    RigidDynamic* body = physics->createRigidDynamic(Pose());
    body->createShape(Geometry::Sphere(1.0f), *material);
    const Vector3f centre(1, 0, 0);
    // With a centre passed in, the library must keep it and not compute its own, which would be
    // the origin for this sphere.
    ASSERT_TRUE(RigidBodyExt::setMassAndUpdateInertia(*body, 2.0f, &centre));
    const Pose frame = body->getCMassLocalPose();
    EXPECT_EQ(centre, frame.p);
    // 0.4 m r^2 about the sphere's centre, plus m d^2 across the offset.
    std::vector<float> moments = {body->getMassSpaceInertiaTensor().x, body->getMassSpaceInertiaTensor().y, body->getMassSpaceInertiaTensor().z};
    std::sort(moments.begin(), moments.end());
    // Here 0.4 x 2 x 1 = 0.8 is left along the offset, and across it 2 x 1 x 1 is added, giving
    // 2.8.
    EXPECT_NEAR(0.8f, moments[0], 1e-4f);
    EXPECT_NEAR(2.8f, moments[1], 1e-4f);
    EXPECT_NEAR(2.8f, moments[2], 1e-4f);
    body->release();
}

// A body whose mass frame is its actor's own reads its pose straight from
// its transform; the composition with the inverse mass frame must give the
// same pose in every order of frame changes, back to the identity included.
TEST_F(SimulationTest, GlobalPosesMatchTheCompositionWithTheInverseMassFrame)
{
    RigidStatic* floor = nullptr;
    RigidDynamic* body = DropBox(floor);
    ASSERT_NE(nullptr, body);
    const Pose turned{Normalize(Quaternionf(0.2f, 0.3f, 0.1f, 0.9f)), Vector3f(0.1f, -0.2f, 0.3f)};
    const struct
    {
        const char* name;
        Pose frame;
    } frames[] = {
        { "the actor's frame", Pose() },
        { "an offset centre", Pose{ Quaternionf(), Vector3f(0.25f, 0.0f, -0.1f) } },
        { "a turned frame", turned },
        { "the actor's frame again", Pose() },
    };
    const Pose placed{Normalize(Quaternionf(0.0f, 0.38f, 0.0f, 0.92f)), Vector3f(0.5f, 1.5f, -0.25f)};
    for (const auto& row : frames)
    {
        SCOPED_TRACE(row.name);
        body->setCMassLocalPose(row.frame);
        body->setGlobalPose(placed);
        // Stepping makes the body move, so the pose read back comes from Bullet's transform and is
        // not merely the one just set.
        Step(*scene, 3);
        const ActorImpl& actor = *ActorImpl::Of(*body);
        // Bullet's transform places the mass frame in the world; multiplying by the inverse mass
        // pose leads back to the actor's frame. The comparison below allows no tolerance, so a
        // shortcut for the identity frame may not differ even by rounding.
        const Pose composed = FromBullet(actor.body->getWorldTransform()) * actor.inverseMassPose;
        const Pose read = body->getGlobalPose();
        EXPECT_EQ(composed.q, read.q);
        EXPECT_EQ(composed.p, read.p);
    }
}

TEST_F(SimulationTest, ImpulsesAtAPositionTurnTheBodyAndAZeroInertiaLocksItsAxis)
{
    Scene* weightless = MakeScene(Vector3f());
    RigidDynamic* free = AddDynamic(*weightless, kUnitBox, Vector3f(0, 0, 0));
    RigidDynamic* locked = AddDynamic(*weightless, kUnitBox, Vector3f(5, 0, 0));
    // A moment of zero stands for an axis that cannot turn, not for one that turns freely. The
    // other two keep the unit box's 1/6.
    locked->setMassSpaceInertiaTensor(Vector3f(1.0f / 6.0f, 1.0f / 6.0f, 0.0f));
    for (RigidDynamic* body : {free, locked})
    {
        const Vector3f at = body->getGlobalPose().p + Vector3f(0.5f, 0, 0);
        RigidBodyExt::addForceAtPos(*body, Vector3f(0, 1, 0), at, kForceModeImpulse);
    }
    // A unit box of mass 1 has 1/6 about every axis: (0.5, 0, 0) x (0, 1, 0) = (0, 0, 0.5) gives 3 rad/s.
    EXPECT_NEAR(1.0f, free->getLinearVelocity().y, 1e-5f);
    EXPECT_NEAR(3.0f, free->getAngularVelocity().z, 1e-4f);
    EXPECT_NEAR(1.0f, locked->getLinearVelocity().y, 1e-5f);
    EXPECT_EQ(0.0f, locked->getAngularVelocity().z);
    Step(*weightless, 5);
    // Five steps with a drag of 0.05 leave about 3 x 0.999^5 = 2.985 rad/s, within the 0.02
    // allowed.
    EXPECT_NEAR(3.0f, free->getAngularVelocity().z, 0.02f);  // angular drag 0.05
    EXPECT_EQ(0.0f, locked->getAngularVelocity().z);
}

TEST_F(SimulationTest, InvalidValuesAreRefusedAndTheNextStepRunsAsWithoutThem)
{
    struct Case
    {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer.
        void (*apply)(RigidDynamic&);
    };
    const Case cases[] = {
        {"NaN velocity", [](RigidDynamic& b) { b.setLinearVelocity(Vector3f(std::nanf(""), 0, 0)); }},
        {"negative damping", [](RigidDynamic& b) { b.setLinearDamping(-1.0f); }},
        {"infinite force", [](RigidDynamic& b) { b.addForce(Vector3f(0, INFINITY, 0)); }},
        {"NaN mass", [](RigidDynamic& b) { b.setMass(std::nanf("")); }},
    };
    for (const Case& c : cases)
    {
        // The two bodies start at the same height and 10 units apart, so they fall alike without
        // touching. The reference gets no bad call, and any trace left by a refused value would
        // show up as a difference between them.
        RigidDynamic* reference = AddDynamic(*scene, kUnitBox, Vector3f(0, 50, 0));
        RigidDynamic* tested = AddDynamic(*scene, kUnitBox, Vector3f(10, 50, 0));
        errors.codes.clear();
        c.apply(*tested);
        ASSERT_EQ(1u, errors.codes.size()) << c.name;
        EXPECT_EQ(kErrorInvalidParameter, errors.codes[0]) << c.name;
        Step(*scene);
        // The comparison is exact on purpose: a refused call must leave no effect at all, not just
        // a small one.
        EXPECT_EQ(reference->getGlobalPose().p.y, tested->getGlobalPose().p.y) << c.name;
        EXPECT_EQ(reference->getLinearVelocity().y, tested->getLinearVelocity().y) << c.name;
        ReleaseActor(reference);
        ReleaseActor(tested);
    }
}

TEST_F(SimulationTest, MutationsDuringAStepAreRefused)
{
    RigidDynamic* body = AddDynamic(*scene, kUnitBox, Vector3f(0, 5, 0));
    struct Holder final : CpuDispatcher
    {
        // The task is kept and not run, which freezes the step between simulate and its completion
        // for as long as the test wants.
        void submitTask(BaseTask& task) override { held = &task; }
        uint32_t getWorkerCount() const override { return 0; }
        BaseTask* held = nullptr;
    } dispatcher;
    SceneDesc desc;
    desc.gravity = Vector3f(0, -9.81f, 0);
    desc.cpuDispatcher = &dispatcher;
    Scene* held = physics->createScene(desc);
    scenes.push_back(held);
    // The body leaves the fixture's scene before it joins the one with the holding dispatcher.
    scene->removeActor(*body);
    held->addActor(*body);
    ASSERT_TRUE(held->simulate(0.02f));
    ASSERT_NE(nullptr, dispatcher.held);
    errors.codes.clear();
    body->setLinearVelocity(Vector3f(1, 0, 0));
    held->removeActor(*body);
    EXPECT_EQ((std::vector<uint32_t>{kErrorInvalidOperation, kErrorInvalidOperation}), errors.codes);
    // Without blocking, the fetch reports false while the step's task has not run.
    EXPECT_FALSE(held->fetchResults(false));
    // The test now does the dispatcher's part, run first and then release, after which the results
    // can be fetched.
    dispatcher.held->run();
    dispatcher.held->release();
    EXPECT_TRUE(held->fetchResults(false));
    // The refused velocity was dropped and not put off until the step had ended.
    EXPECT_EQ(0.0f, body->getLinearVelocity().x);
}

TEST_F(SimulationTest, AFastSphereOnAContinuousPairStopsAtAThinBoxAndPassesWithout)
{
    Scene* weightless = MakeScene(Vector3f());
    for (bool continuous : {true, false})
    {
        // The two cases stand 10 units apart along X, so the second ball cannot meet the first
        // wall.
        const float x = continuous ? 0.0f : 10.0f;
        RigidStatic* wall = AddStatic(*weightless, Geometry::Box(Vector3f(1, 0.02f, 1)), Vector3f(x, 0, 0));
        RigidDynamic* ball = AddDynamic(*weightless, Geometry::Sphere(0.1f), Vector3f(x, 1, 0));
        if (continuous)
        {
            // Word 2 bit 0x4 makes the test shader ask for a continuous pair.
            FilterData data;
            data.word2 = 0x4;
            FirstShape(*wall)->setSimulationFilterData(data);
        }
        // Both balls carry the body flag; only the filter data on the first wall differs. The flag
        // alone therefore must not stop a ball.
        ball->setRigidBodyFlag(kRigidBodyContinuous, true);
        // At 100 units/s the ball covers 2 units a step. From y = 1 it would be at -1 after the
        // first step, clean across a wall just 0.04 thick, so stepping alone sees no overlap.
        ball->setLinearVelocity(Vector3f(0, -100, 0));
        Step(*weightless, 3);
        if (continuous)
            EXPECT_GT(ball->getGlobalPose().p.y, 0.0f);
        else
            EXPECT_LT(ball->getGlobalPose().p.y, -1.0f);
    }
}

TEST_F(SimulationTest, AFixedConstraintBreaksPastItsForceAndIsReportedAtTheNextFetch)
{
    RigidStatic* anchor = AddStatic(*scene, kUnitBox, Vector3f(0, 5, 0));
    RigidDynamic* hanging = AddDynamic(*scene, kUnitBox, Vector3f(0, 3.5f, 0), 1.0f);
    RigidDynamic* heavy = AddDynamic(*scene, kUnitBox, Vector3f(5, 3.5f, 0), 10.0f);
    // The anchor's frame lies 1.5 below its centre at y = 5, which is the hanging box's own 3.5,
    // so the constraint starts without error.
    FixedConstraint* holds = physics->createFixedConstraint(anchor, Pose{Quaternionf(), Vector3f(0, -1.5f, 0)}, hanging, Pose());
    // With no first actor the frame is given in world space, here the heavy box's starting pose.
    FixedConstraint* breaks = physics->createFixedConstraint(nullptr, Pose{Quaternionf(), Vector3f(5, 3.5f, 0)}, heavy, Pose());
    ASSERT_NE(nullptr, holds);
    ASSERT_NE(nullptr, breaks);
    int holdsId = 1, breaksId = 2;
    holds->setExternalReference(&holdsId);
    breaks->setExternalReference(&breaksId);
    // 1 x 9.81 stays under 50; 10 x 9.81 does not.
    holds->setBreakForce(50.0f, 1e9f);
    // The torque limit of 1e9 is out of reach, so the force alone decides: 98.1 breaks this
    // constraint, while the other carries 9.81.
    breaks->setBreakForce(50.0f, 1e9f);
    Step(*scene, 15);
    // A break is reported by the external reference, so the address of breaksId and nothing else
    // is expected.
    EXPECT_EQ(std::vector<void*>{&breaksId}, events.broken);
    EXPECT_TRUE(breaks->isBroken());
    EXPECT_FALSE(holds->isBroken());
    EXPECT_NEAR(9.81f, Magnitude(holds->getLinearForce()), 0.5f);
    EXPECT_NEAR(3.5f, hanging->getGlobalPose().p.y, 0.01f);
    // Free fall over all 15 steps would cover about 0.47, so a drop of 0.2 leaves room for some
    // steps spent before the break.
    EXPECT_LT(heavy->getGlobalPose().p.y, 3.3f);
    holds->release();
    breaks->release();
}

TEST_F(SimulationTest, TheCompletionTaskRunsAfterTheStepThroughTheDispatcher)
{
    struct Completion final : LightCpuTask
    {
        void run() override { ran = true; }
        const char* getName() const override { return "Completion"; }
        bool ran = false;
    } completion;
    AddDynamic(*scene, kUnitBox, Vector3f(0, 5, 0));
    // This sets the count to 1, the caller's own reference. The step adds one for as long as it
    // needs the task, and nothing follows the completion itself.
    completion.setContinuation(*scene->getTaskManager(), nullptr);
    ASSERT_TRUE(scene->simulate(0.02f, &completion));
    EXPECT_FALSE(completion.ran);  // the caller's own reference holds it
    // Dropping the last reference makes the task ready, and the next check expects it to have run
    // by the time the call returns.
    completion.removeReference();
    EXPECT_TRUE(completion.ran);
    EXPECT_TRUE(scene->fetchResults(true));
}

}

// Two scenes built alike step alike, bit for bit.
TEST_F(PhysicsLibraryTest, TwoScenesBuiltAlikeGiveBitIdenticalPosesAndEvents)
{
    Scene* second = MakeScene();
    EventRecorder firstEvents, secondEvents;
    scene->setSimulationEventCallback(&firstEvents);
    second->setSimulationEventCallback(&secondEvents);
    std::vector<RigidDynamic*> bodies[2];
    Scene* both[2] = {scene, second};
    for (int s = 0; s < 2; ++s)
    {
        AddStatic(*both[s], kFloor, Vector3f(0, -0.5f, 0));
        for (int i = 0; i < 12; ++i)
        {
            // Boxes and spheres alternate and are shifted sideways by different amounts, so they
            // strike off centre and tumble. That gives small differences between the scenes many
            // chances to grow.
            RigidDynamic* body = AddDynamic(*both[s], i % 2 == 0 ? kUnitBox : Geometry::Sphere(0.4f),
                Vector3f(0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 4)));
            body->setAngularVelocity(Vector3f(0.1f * i, 0, 0.3f));
            bodies[s].push_back(body);
        }
    }
    for (int step = 0; step < 200; ++step)
    {
        Step(*scene);
        Step(*second);
    }
    for (size_t i = 0; i < bodies[0].size(); ++i)
    {
        const Pose a = bodies[0][i]->getGlobalPose(), b = bodies[1][i]->getGlobalPose();
        // Comparing bytes is stricter than comparing floats, since it also tells 0 from -0.
        EXPECT_EQ(0, std::memcmp(&a, &b, sizeof(Pose))) << i;
    }
    ASSERT_EQ(firstEvents.contacts.size(), secondEvents.contacts.size());
    // Two empty lists would match as well, so at least one contact is demanded.
    EXPECT_GT(firstEvents.contacts.size(), 0u);
    for (size_t i = 0; i < firstEvents.contacts.size(); ++i)
    {
        const RecordedContact& a = firstEvents.contacts[i];
        const RecordedContact& b = secondEvents.contacts[i];
        EXPECT_EQ(a.events, b.events);
        // A mismatch in length has to stop the test here, because the loop below indexes both
        // lists by the first one's size.
        ASSERT_EQ(a.points.size(), b.points.size());
        for (size_t p = 0; p < a.points.size(); ++p)
            EXPECT_EQ(0, std::memcmp(&a.points[p], &b.points[p], sizeof(ContactPairPoint)));
    }
}

}
