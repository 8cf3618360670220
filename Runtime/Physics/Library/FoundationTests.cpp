/*
 * Checks the foundation's memory accounting and error mask, and the rules for materials and
 * shapes. The first two tests create and release their own foundation, since a second one is
 * refused while one lives; the others take their physics, scene and material from the fixture.
 * Most checks count the recorded error codes, so the recorder is cleared right before the call
 * under test.
 */
#include <cmath>
#include <vector>
#include <btBulletDynamicsCommon.h>
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Physics/Library/PhysicsLibraryTestSupport.h"

namespace PhysicsLibTest
{
namespace
{

TEST(PhysicsLibraryFoundation, BulletBlocksGoThroughThePhysicsLabelAndAllComeBack)
{
    BaseAllocator* physicsAllocator = GetMemoryManager().GetAllocator(kMemPhysics);
    ASSERT_NE(nullptr, physicsAllocator);
    LabelAllocator allocator;
    ErrorRecorder errors;
    // Read before the foundation exists, so its own block is part of the balance checked at the
    // end.
    const uint64_t before = physicsAllocator->GetUsedBytes();
    Foundation* foundation = CreateFoundation(allocator, errors);
    ASSERT_NE(nullptr, foundation);

    // Asks for an alignment of only 4, yet the result must be a multiple of 16. Both facts are
    // saved as booleans so that the block can be freed before the second reading.
    void* block = btAlignedAlloc(24, 4);
    const bool aligned = reinterpret_cast<uintptr_t>(block) % 16 == 0;
    const bool ownedByPhysics = GetMemoryManager().FindOwningAllocator(block) == physicsAllocator;
    btAlignedFree(block);

    Physics* physics = CreatePhysics(*foundation, TolerancesScale());
    Material* material = physics->createMaterial(0.5f, 0.5f, 0.1f);
    SceneDesc desc;
    desc.gravity = Vector3f(0, -9.81f, 0);
    Scene* scene = physics->createScene(desc);
    RigidStatic* floor = physics->createRigidStatic(Pose{Quaternionf(), Vector3f(0, -0.5f, 0)});
    floor->createShape(Geometry::Box(Vector3f(5, 0.5f, 5)), *material);
    scene->addActor(*floor);
    RigidDynamic* body = physics->createRigidDynamic(Pose{Quaternionf(), Vector3f(0, 0.6f, 0)});
    body->createShape(Geometry::Capsule(0.3f, 0.4f), *material);
    RigidBodyExt::setMassAndUpdateInertia(*body, 2.0f);
    scene->addActor(*body);
    const uint64_t during = physicsAllocator->GetUsedBytes();
    // The 30 steps cover 0.6 seconds, in which free fall is about 1.77. The centres start 1.1
    // apart, so the body must meet the floor and the contact memory is exercised too.
    for (int i = 0; i < 30; ++i)
    {
        scene->simulate(0.02f);
        scene->fetchResults(true);
    }
    body->release();
    floor->release();
    scene->release();
    material->release();
    physics->release();
    foundation->release();
    const uint64_t after = physicsAllocator->GetUsedBytes();

    EXPECT_TRUE(aligned);
    EXPECT_TRUE(ownedByPhysics);
    // Shows that the count sees the layer's memory; without it, the equality below could hold for
    // a label nobody uses.
    EXPECT_GT(during, before);
    EXPECT_EQ(before, after);
    EXPECT_TRUE(errors.codes.empty());
}

TEST(PhysicsLibraryFoundation, TheErrorLevelMaskDecidesWhatReachesTheCallback)
{
    LabelAllocator allocator;
    ErrorRecorder errors;
    Foundation* foundation = CreateFoundation(allocator, errors);
    ASSERT_NE(nullptr, foundation);
    ErrorRecorder second;
    EXPECT_EQ(nullptr, CreateFoundation(allocator, second));
    // The refusal reaches the callback of the failed call, not that of the living foundation.
    EXPECT_EQ(std::vector<uint32_t>{kErrorInvalidOperation}, second.codes);

    Physics* physics = CreatePhysics(*foundation, TolerancesScale());
    struct Case
    {
        uint32_t mask;
        bool reported;
    };
    // The second mask drops only the two warning kinds, so an invalid parameter still gets
    // through; the third drops exactly that code. Creation must fail in all three cases, as the
    // mask silences the report and not the check.
    const Case cases[] = {{kErrorMaskAll, true}, {kErrorMaskAll & ~(kErrorDebugWarning | kErrorPerformanceWarning), true},
        {kErrorMaskAll & ~kErrorInvalidParameter, false}};
    for (const Case& c : cases)
    {
        errors.codes.clear();
        foundation->setErrorLevel(c.mask);
        EXPECT_EQ(nullptr, physics->createMaterial(-1.0f, 0.5f, 0.0f));
        EXPECT_EQ(c.reported ? 1u : 0u, errors.codes.size()) << c.mask;
    }
    physics->release();
    foundation->release();
}

TEST_F(PhysicsLibraryTest, MaterialsListInCreationOrderAndThe65536thLiveOneIsRefused)
{
    // The fixture's material counts as the first live one, so the loop adds 65534 to reach 65535.
    std::vector<Material*> made{material};
    while (made.size() < 65535)
        made.push_back(physics->createMaterial(0.1f, 0.1f, 0.0f));
    ASSERT_NE(nullptr, made.back());
    errors.codes.clear();
    EXPECT_EQ(nullptr, physics->createMaterial(0.1f, 0.1f, 0.0f));
    EXPECT_EQ(std::vector<uint32_t>{kErrorOutOfMemory}, errors.codes);
    made[1]->release();
    Material* again = physics->createMaterial(0.3f, 0.3f, 0.0f);
    EXPECT_NE(nullptr, again);
    Material* listed[3] = {};
    // With the second material released, the list closes the gap: positions 0, 1 and 2 hold the
    // old 0, 2 and 3.
    ASSERT_EQ(3u, physics->getMaterials(listed, 3));
    EXPECT_EQ(made[0], listed[0]);
    EXPECT_EQ(made[2], listed[1]);
    EXPECT_EQ(made[3], listed[2]);
    EXPECT_EQ(65535u, physics->getNbMaterials());
    Material* last = nullptr;
    // Starts at index 65534, the last of 65535, where the new material must stand: it joins the
    // end and does not take the freed place.
    physics->getMaterials(&last, 1, 65534);
    EXPECT_EQ(again, last);
    // Starts at 2 because the first belongs to the fixture and the second is already released.
    for (size_t i = 2; i < made.size(); ++i)
        made[i]->release();
    again->release();
}

TEST_F(PhysicsLibraryTest, MaterialAndShapeSettersRefuseInvalidValues)
{
    RigidStatic* actor = AddStatic(*scene, Geometry::Box(Vector3f(1, 1, 1)), Vector3f());
    Shape* shape = FirstShape(*actor);
    struct Case
    {
        const char* name;
        void (*apply)(Material&, Shape&);
    };
    const Case cases[] = {
        {"negative friction", [](Material& m, Shape&) { m.setStaticFriction(-0.1f); }},
        {"restitution above 1", [](Material& m, Shape&) { m.setRestitution(1.5f); }},
        {"combine mode 4", [](Material& m, Shape&) { m.setFrictionCombineMode(4); }},
        {"contact offset not above rest offset", [](Material&, Shape& s) { s.setContactOffset(0.0f); }},
        {"NaN local pose", [](Material&, Shape& s) { s.setLocalPose(Pose{Quaternionf(), Vector3f(std::nanf(""), 0, 0)}); }},
    };
    for (const Case& c : cases)
    {
        errors.codes.clear();
        c.apply(*material, *shape);
        // Comparing the whole list demands exactly one report per refused call.
        EXPECT_EQ(std::vector<uint32_t>{kErrorInvalidParameter}, errors.codes) << c.name;
    }
    // Refused setters must leave the old values. The pose check would also catch a stored NaN,
    // which equals nothing, not even itself.
    EXPECT_EQ(0.6f, material->getStaticFriction());
    EXPECT_EQ(0.0f, material->getRestitution());
    EXPECT_EQ(kCombineAverage, material->getFrictionCombineMode());
    EXPECT_EQ(0.02f, shape->getContactOffset());
    EXPECT_EQ(0.0f, shape->getLocalPose().p.x);
    errors.codes.clear();
    // A box with one zero extent is refused: no shape, one report.
    EXPECT_EQ(nullptr, actor->createShape(Geometry::Box(Vector3f(1, 0, 1)), *material));
    EXPECT_EQ(std::vector<uint32_t>{kErrorInvalidParameter}, errors.codes);
}

}
}
