// The shared test fixture of the layer (built into its test executable).
#include <algorithm>
#include "Runtime/Physics/Library/PhysicsLibraryTestSupport.h"

namespace PhysicsLibTest
{

uint32_t ReportingFilterShader(uint32_t attributes0, FilterData data0, uint32_t attributes1, FilterData data1, uint32_t& pairFlags,
    const void*, uint32_t)
{
    // The words are combined first, so the bit on either shape is enough. This path leaves
    // pairFlags unwritten.
    if (((data0.word2 | data1.word2) & 0x10) != 0)
        return kFilterSuppress;
    // One trigger in the pair is enough to ask for touch found and lost alone: no solving, no
    // persisting touches and no contact points.
    const bool trigger = ((attributes0 | attributes1) & kFilterObjectTrigger) != 0;
    pairFlags = trigger ? (kPairTouchFound | kPairTouchLost | kPairDiscrete)
                        : (kPairSolveContact | kPairDiscrete | kPairTouchFound | kPairTouchPersists | kPairTouchLost | kPairContactPoints);
    // Word 2 bit 0x4 asks for continuous detection.
    if (((data0.word2 | data1.word2) & 0x4) != 0 && !trigger)
        pairFlags |= kPairContinuous;
    return kFilterDefault;
}

void PhysicsLibraryTest::SetUp()
{
    foundation = CreateFoundation(allocator, errors);
    // A failed assertion returns from SetUp at once, so the null pointer is not dereferenced on
    // the next line.
    ASSERT_NE(nullptr, foundation);
    physics = CreatePhysics(*foundation, TolerancesScale());
    ASSERT_NE(nullptr, physics);
    material = physics->createMaterial(0.6f, 0.6f, 0.0f);
    scene = MakeScene();
}

void PhysicsLibraryTest::TearDown()
{
    // Release runs from users to what they use: actors, scenes, material, physics object, and last
    // the foundation they were all built on.
    for (RigidActor* actor : actors)
        actor->release();
    for (Scene* made : scenes)
        made->release();
    material->release();
    physics->release();
    foundation->release();
}

Scene* PhysicsLibraryTest::MakeScene(const Vector3f& gravity, FilterShader shader)
{
    SceneDesc desc;
    desc.gravity = gravity;
    desc.filterShader = shader;
    // Scenes share one recorder, so a test with two scenes finds their events in the same lists.
    desc.simulationEventCallback = &events;
    Scene* made = physics->createScene(desc);
    scenes.push_back(made);
    return made;
}

RigidStatic* PhysicsLibraryTest::AddStatic(Scene& target, const Geometry& geometry, const Vector3f& position, const Quaternionf& rotation,
    uint32_t shapeFlags, Material* shapeMaterial)
{
    RigidStatic* actor = physics->createRigidStatic(Pose{rotation, position});
    actor->createShape(geometry, shapeMaterial != nullptr ? *shapeMaterial : *material, shapeFlags);
    target.addActor(*actor);
    actors.push_back(actor);
    return actor;
}

RigidDynamic* PhysicsLibraryTest::AddDynamic(Scene& target, const Geometry& geometry, const Vector3f& position, float mass,
    uint32_t shapeFlags, Material* shapeMaterial)
{
    RigidDynamic* actor = physics->createRigidDynamic(Pose{Quaternionf(), position});
    actor->createShape(geometry, shapeMaterial != nullptr ? *shapeMaterial : *material, shapeFlags);
    // Comes after createShape, because the inertia is worked out from the shapes the actor has by
    // then.
    RigidBodyExt::setMassAndUpdateInertia(*actor, mass);
    target.addActor(*actor);
    actors.push_back(actor);
    return actor;
}

void PhysicsLibraryTest::ReleaseActor(RigidActor* actor)
{
    // Taken off the list first so that TearDown does not release it again. The actor must be
    // listed: erasing the end iterator is undefined.
    actors.erase(std::find(actors.begin(), actors.end(), actor));
    actor->release();
}

void PhysicsLibraryTest::Step(Scene& target, int count, float dt)
{
    for (int i = 0; i < count; ++i)
    {
        // Each step's results are fetched before the next step starts. With the default dt, a
        // count of 50 advances the scene by one second. A failed assertion leaves this function,
        // but the calling test goes on.
        ASSERT_TRUE(target.simulate(dt));
        ASSERT_TRUE(target.fetchResults(true));
    }
}

Shape* PhysicsLibraryTest::FirstShape(RigidActor& actor)
{
    // Starts as null, so that is what comes back if getShapes writes nothing.
    Shape* shape = nullptr;
    actor.getShapes(&shape, 1);
    return shape;
}

}
