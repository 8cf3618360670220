/*
 * Moves capsule controllers through a small physics scene and checks where they stop, which
 * collision flags come back and which hits are reported. The fixture sets up a flat ground and a
 * controller manager for each test, and the tests add obstacles, then move a controller in one go
 * or in short steps. Most expected numbers follow from the capsule grown by its contact offset:
 * 0.5 + 0.5 + 0.3 = 1.3 from centre to top or bottom, and 0.5 + 0.3 = 0.8 to the side.
 */
#include <cmath>
#include <vector>
#include "Runtime/Physics/Library/Controller.h"
#include "Runtime/Physics/Library/PhysicsLibraryTestSupport.h"

namespace PhysicsLibTest
{
namespace
{
// Keeps a pointer per reported hit, in order and with repeats; it owns none of them.
struct TarvoHitLog final : UserControllerHitReport
{
    void onShapeHit(const ControllerShapeHit& hit) override { shapes.push_back(hit.shape); }
    void onControllerHit(const ControllersHit& hit) override { controllers.push_back(hit.other); }
    std::vector<Shape*> shapes;
    std::vector<Controller*> controllers;
};

// Answers with the current value of collide, so a test can switch between blocking and passing in
// mid-run. It starts out letting controllers collide.
struct TarvoRefuseControllers final : ControllerFilterCallback
{
    bool filter(const Controller&, const Controller&) override { return collide; }
    bool collide = true;
};

const float kControllerTestPi = 3.14159265f;

class ControllerTest : public PhysicsLibraryTest
{
protected:
    // The base fixture goes first because the manager and the ground are both made in its scene.
    void SetUp() override
    {
        PhysicsLibraryTest::SetUp();
        manager = CreateControllerManager(*scene);
        // The ground: its top at y = 0.
        ground = AddStatic(*scene, Geometry::Box(Vector3f(50, 0.5f, 50)), Vector3f(0, -0.5f, 0));
    }
    // Reverse order of SetUp: the manager goes before the base fixture takes down what it was
    // built on.
    void TearDown() override
    {
        manager->release();
        PhysicsLibraryTest::TearDown();
    }

    // Radius 0.5, cylinder 1, contact offset 0.3, step 0.3, slope 45°,
    // standing on the ground at x.
    Controller* MakeController(float x = 0.0f, float z = 0.0f)
    {
        CapsuleControllerDesc desc;
        // Half the cylinder (0.5) plus the radius (0.5) puts the centre 1.0 above the capsule's
        // bottom; the contact offset lifts it by another 0.3.
        desc.position = ExtendedVec3{x, 1.0 + 0.3, z};
        desc.radius = 0.5f;
        desc.height = 1.0f;
        desc.contactOffset = 0.3f;
        desc.stepOffset = 0.3f;
        // The limit is the cosine of the angle, so a gentler slope has the larger value: cos 45°
        // is about 0.707, cos 40° about 0.766 and cos 50° about 0.643.
        desc.slopeLimit = std::cos(45.0f * kControllerTestPi / 180.0f);
        desc.climbingMode = kClimbingConstrained;
        desc.material = material;
        desc.reportCallback = &hits;
        return manager->createController(desc);
    }

    // Moves in steps of 0.05 along the direction over the distance (with a
    // little gravity); returns the flags of every move or'ed.
    uint8_t Walk(Controller& controller, const Vector3f& direction, float distance)
    {
        uint8_t flags = 0;
        for (float done = 0.0f; done < distance; done += 0.05f)
            flags |= controller.move(direction * 0.05f + Vector3f(0, -0.01f, 0), 0.001f, 0.02f, filters);
        return flags;
    }

    ControllerManager* manager = nullptr;
    RigidStatic* ground = nullptr;
    // The controllers hold a pointer to this log, so it is a fixture member and outlives the test
    // body.
    TarvoHitLog hits;
    ControllerFilters filters;
};

TEST_F(ControllerTest, WallsCeilingsAndFloorsSetTheirFlags)
{
    Controller* controller = MakeController();
    ASSERT_NE(nullptr, controller);
    AddStatic(*scene, Geometry::Box(Vector3f(0.5f, 5, 5)), Vector3f(2, 0, 0));
    AddStatic(*scene, Geometry::Box(Vector3f(5, 0.5f, 5)), Vector3f(0, 3.5f, 0));
    // Already resting at the ground, the controller can only report contact below.
    EXPECT_EQ(kControllerCollisionDown, controller->move(Vector3f(0, -0.1f, 0), 0.001f, 0.02f, filters));
    EXPECT_EQ(kControllerCollisionUp, controller->move(Vector3f(0, 2.0f, 0), 0.001f, 0.02f, filters));
    // The grown capsule's top (1 + 0.3 above the centre) stops at the ceiling's underside.
    EXPECT_NEAR(3.0 - 1.3, controller->getPosition().y, 1e-3);
    // Back down to the floor first, so that the sideways move starts from standing height.
    controller->move(Vector3f(0, -5.0f, 0), 0.001f, 0.02f, filters);
    EXPECT_EQ(kControllerCollisionSides, controller->move(Vector3f(3, 0, 0), 0.001f, 0.02f, filters) & kControllerCollisionSides);
    // The wall's near face is at 2 - 0.5 = 1.5, and the grown radius of 0.8 stops the centre at
    // 0.7.
    EXPECT_NEAR(1.5 - 0.8, controller->getPosition().x, 1e-3);
    EXPECT_FALSE(hits.shapes.empty());
}

TEST_F(ControllerTest, StepsUpToTheStepOffsetAreClimbed)
{
    // One height just under and one just over the step offset of 0.3.
    const struct
    {
        float height;
        bool climbed;
    } rows[] = {{0.29f, true}, {0.31f, false}};
    float z = 0.0f;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.height);
        // Each row gets its own lane, 10 units further along Z, so the boxes and controllers of
        // earlier rows are out of the way.
        z += 10.0f;
        Controller* controller = MakeController(0.0f, z);
        AddStatic(*scene, Geometry::Box(Vector3f(2, row.height * 0.5f, 2)), Vector3f(3, row.height * 0.5f, z));
        Walk(*controller, Vector3f(1, 0, 0), 3.0f);
        const double standing = 1.3 + (row.climbed ? row.height : 0.0f);
        EXPECT_NEAR(standing, controller->getPosition().y, 2e-2);
        // The box begins at x = 1. A climber ends near x = 3, on top of it, while a blocked
        // controller stays in front, well short of 1.5.
        EXPECT_EQ(row.climbed, controller->getPosition().x > 1.5);
    }
}

TEST_F(ControllerTest, RampsUpToTheSlopeLimitAreClimbed)
{
    const struct
    {
        float degrees;
        bool climbed;
    } rows[] = {{40.0f, true}, {50.0f, false}};
    float z = 0.0f;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.degrees);
        z += 10.0f;
        Controller* controller = MakeController(0.0f, z);
        // A long thin slab tilted about Z, its surface rising along +X from x = 2.
        const float angle = row.degrees * kControllerTestPi / 180.0f;
        const Quaternionf tilt(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
        const Vector3f along(std::cos(angle), std::sin(angle), 0.0f), up(-std::sin(angle), std::cos(angle), 0.0f);
        // Going 10 along the slope and 0.1 down its normal from the corner to the centre puts the
        // lower end of the top surface exactly at (2, 0, z).
        AddStatic(*scene, Geometry::Box(Vector3f(10, 0.1f, 2)), Vector3f(2, 0, z) + along * 10.0f - up * 0.1f, tilt);
        Walk(*controller, Vector3f(1, 0, 0), 4.0f);
        EXPECT_EQ(row.climbed, controller->getPosition().y > 2.0) << controller->getPosition().y;
    }
}

TEST_F(ControllerTest, AMoveUnderTheMinimumDistanceDoesNotMove)
{
    Controller* controller = MakeController();
    const ExtendedVec3 before = controller->getPosition();
    // 0.0005 is below the minimum distance of 0.001, so the position must stay exactly equal, not
    // merely near.
    controller->move(Vector3f(0.0005f, 0, 0), 0.001f, 0.02f, filters);
    EXPECT_EQ(before.x, controller->getPosition().x);
    EXPECT_EQ(before.y, controller->getPosition().y);
    EXPECT_EQ(0, controller->move(Vector3f(NAN, 0, 0), 0.001f, 0.02f, filters));
    EXPECT_EQ(before.x, controller->getPosition().x);
}

TEST_F(ControllerTest, ADynamicBoxBlocksAndIsNotPushedAndTriggersDoNotBlock)
{
    Controller* controller = MakeController();
    RigidDynamic* box = AddDynamic(*scene, Geometry::Box(Vector3f(0.5f, 0.5f, 0.5f)), Vector3f(2, 0.5f, 0));
    AddStatic(*scene, Geometry::Box(Vector3f(0.5f, 2, 2)), Vector3f(-2, 0, 0), Quaternionf(), kShapeTrigger | kShapeSceneQuery);
    // Lets the box settle before its position is recorded, so that settling is not taken for a
    // push.
    Step(*scene, 30);
    const Vector3f boxBefore = box->getGlobalPose().p;
    EXPECT_NE(0, Walk(*controller, Vector3f(1, 0, 0), 2.0f) & kControllerCollisionSides);
    Step(*scene, 30);
    EXPECT_NEAR(boxBefore.x, box->getGlobalPose().p.x, 1e-3f);
    EXPECT_LT(controller->getPosition().x, 0.75);
    // The trigger: passed through, and it sees the proxy.
    events.Clear();
    // Starting near x = 0.7, the walk of 3 ends near -2.3, inside the trigger's span from -2.5 to
    // -1.5. Only the side flag is tested, since the ground may set the down flag.
    EXPECT_EQ(0, Walk(*controller, Vector3f(-1, 0, 0), 3.0f) & kControllerCollisionSides);
    EXPECT_LT(controller->getPosition().x, -2.0);
    Step(*scene, 2);
    EXPECT_FALSE(events.triggers.empty());
}

TEST_F(ControllerTest, ControllersBlockEachOtherAsTheirFilterSays)
{
    Controller* a = MakeController(0.0f);
    Controller* b = MakeController(3.0f);
    TarvoRefuseControllers refuse;
    filters.cctFilterCallback = &refuse;
    a->move(Vector3f(3, 0, 0), 0.001f, 0.02f, filters);
    // Two radii (1.0) and a single contact offset (0.3) remain between the centres, so the first
    // controller stops at 1.7.
    EXPECT_NEAR(3.0 - 1.0 - 0.3, a->getPosition().x, 1e-2);
    ASSERT_EQ(1u, hits.controllers.size());
    EXPECT_EQ(b, hits.controllers[0]);
    refuse.collide = false;
    a->move(Vector3f(3, 0, 0), 0.001f, 0.02f, filters);
    // With the filter now refusing, the same move carries it through the other one, from 1.7 to
    // about 4.7.
    EXPECT_GT(a->getPosition().x, 4.0);
}

TEST_F(ControllerTest, InvalidDescriptionsMakeNoController)
{
    CapsuleControllerDesc desc;
    desc.radius = 0.5f;
    desc.height = 1.0f;
    desc.material = material;
    EXPECT_TRUE(desc.isValid());
    // Just over the capsule's full height of 1 + 2 * 0.5 = 2.
    desc.stepOffset = 2.01f;
    EXPECT_FALSE(desc.isValid());
    EXPECT_EQ(nullptr, manager->createController(desc));
    EXPECT_EQ(0u, manager->getNbControllers());
}

}
}
