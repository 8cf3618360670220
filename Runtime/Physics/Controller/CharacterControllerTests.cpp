// The character controller component: its sizes and refusals, its moves
// with their flags, velocity and write-back, root motion and what its
// filter lets it pass.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "Runtime/Objects/Animation/RootMotionData.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Controller/CharacterController.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Controller.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Reports/ReportTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Each test starts with a running clock and a flat ground under the controllers. The base SetUp
// runs first because the ground box needs the physics world it makes; the clock gives moves the
// 0.02 s step that the velocity and fall figures below rely on.
class CharacterControllerTest : public PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        StartClock();
        // The ground: its top at y = 0.
        AddStaticBox(Vector3f(0, -0.5f, 0), Vector3f(50, 0.5f, 50));
    }

    // A controller (radius 0.5, height 2, skin 0.1) standing at x on the
    // ground; setup runs before the component is added.
    CharacterController& AddController(float x = 0.0f, GameObject* holder = nullptr)
    {
        // The start height 1.1 is half the height (1) plus the skin (0.1), so the capsule begins
        // one skin width above the ground. With a holder given, x is ignored and the holder's own
        // position counts.
        GameObject& gameObject = holder != nullptr ? *holder : AddGameObject("tarvo_walker", {"Transform"}, nullptr, Vector3f(x, 1.1f, 0));
        AddComponentsByName(gameObject, {"CharacterController"});
        CharacterController& controller = ComponentOf<CharacterController>(gameObject);
        // These are plain field writes that do not reach the library controller made when the
        // component was added, so Create runs again to build one from the new values.
        controller.m_SkinWidth = 0.1f;
        controller.m_Radius = 0.5f;
        controller.Create(nullptr);
        return controller;
    }

    static Vector3f PositionOf(CharacterController& controller) { return controller.GetGameObject()->FindTransform()->GetPosition(); }
};

// A zero or negative cylinder height and a zero radius come out as 1e-5, and a negative scale
// counts by its size. Row three: radius 0.5 * 2 = 1, total height 2 * 3 = 6, cylinder 6 - 2 * 1 =
// 4. Row four takes the already raised radius off the height, hence 2 - 2e-5 and not 2.
TEST_F(CharacterControllerTest, ExtentsFollowTheWorldScaleAndStayPositive)
{
    CharacterController& controller = AddController();
    const struct
    {
        float radius, height;
        Vector3f scale;
        float globalRadius, globalHeight;
    } rows[] = {
        {0.5f, 1.0f, Vector3f(1, 1, 1), 0.5f, 1e-5f},
        {0.5f, 2.0f, Vector3f(1, 1, 1), 0.5f, 1.0f},
        {0.5f, 2.0f, Vector3f(-2, 3, 1), 1.0f, 4.0f},
        {0.0f, 2.0f, Vector3f(1, 1, 1), 1e-5f, 2.0f - 2e-5f},
    };
    for (const auto& row : rows)
    {
        // The component is shared by the rows, so scale, radius and height are all set again
        // before anything is read; leftovers of the previous row must not count.
        controller.GetGameObject()->FindTransform()->SetLocalScale(row.scale);
        controller.SetRadius(row.radius);
        controller.SetHeight(row.height);
        float radius, height;
        controller.GetGlobalExtents(radius, height);
        EXPECT_FLOAT_EQ(row.globalRadius, radius) << row.radius << " " << row.height;
        EXPECT_FLOAT_EQ(row.globalHeight, height) << row.radius << " " << row.height;
        // The library controller is compared as well, since the setters and the scale change have
        // to resize it and not just the component's own fields.
        EXPECT_FLOAT_EQ(row.globalHeight, controller.GetLibraryController()->getHeight());
        const AABB bounds = controller.GetBounds();
        // The upright capsule's half height is a cap radius plus half the cylinder: in row three 1
        // + 0.5 * 4 = 3, half of the scaled height 6.
        EXPECT_FLOAT_EQ(radius + 0.5f * height, bounds.m_Extent.y);
        EXPECT_FLOAT_EQ(radius, bounds.m_Extent.x);
    }
}

TEST_F(CharacterControllerTest, RefusedDescriptionsAreExplained)
{
    LogCapture capture(LogCapture::kAllowErrors);
    CharacterController& tooHigh = AddController();
    // The limit is cylinder height plus two radii, 1 + 0.5 * 2 = 2, so 5 is refused. The null
    // pointer checked after Create shows that the earlier library controller does not survive a
    // refused rebuild.
    tooHigh.m_StepOffset = 5.0f;
    tooHigh.Create(nullptr);
    EXPECT_EQ(nullptr, tooHigh.GetLibraryController());
    EXPECT_TRUE(capture.ExpectMessage("Step Offset must be less or equal to 1 + 0.5 * 2", kLogTypeError));

    CharacterController& steep = AddController(5.0f);
    capture.Clear();
    // Create accepts 100 degrees without a message, although CheckParameters below objects to 95.
    // A false from that check is therefore no proof that the library would refuse the description.
    steep.m_SlopeLimit = 100.0f;
    steep.Create(nullptr);
    EXPECT_NE(nullptr, steep.GetLibraryController());
    EXPECT_TRUE(capture.GetMessages().empty());

    const struct
    {
        float slope, skin, step;
        const char* message;
        LogType type;
    } rows[] = {
        {95.0f, 0.1f, 0.3f, "Slope Limit must be smaller than 90 degrees.", kLogTypeError},
        {-5.0f, 0.1f, 0.3f, "Slope Limit should be positive or zero, clamping to zero.", kLogTypeWarning},
        {45.0f, 0.0f, 0.3f, "Skin Width must be positive.", kLogTypeError},
        {45.0f, 0.1f, 0.0f, "Step Offset must be positive.", kLogTypeError},
    };
    // Each row spoils one value and keeps the other two valid, so the expected message can come
    // from that value alone. The negative slope is a mere warning, yet the check still returns
    // false for it.
    for (const auto& row : rows)
    {
        // Messages are dropped per row, otherwise one logged for an earlier row could satisfy the
        // expectation.
        capture.Clear();
        steep.m_SlopeLimit = row.slope;
        steep.m_SkinWidth = row.skin;
        steep.m_StepOffset = row.step;
        EXPECT_FALSE(steep.CheckParameters());
        EXPECT_TRUE(capture.ExpectMessage(row.message, row.type));
    }
    capture.Clear();
    steep.SetIsTrigger(true);
    EXPECT_FALSE(steep.GetIsTrigger());
    EXPECT_TRUE(capture.ExpectMessage("A Character Controller cannot be a trigger.", kLogTypeError));
}

// The obstacle's near face is at x = 3 - 0.5 = 2.5. The test goes through a free move, a blocked
// one and one that is too short, each starting where the last one ended.
TEST_F(CharacterControllerTest, MovesSetFlagsVelocityAndTheTransform)
{
    CharacterController& controller = AddController();
    AddStaticBox(Vector3f(3, 1, 0), Vector3f(0.5f, 3, 3));
    // The flags are compared as a whole here: touching the ground must set the down flag and no
    // other. The later checks mask out the sides flag because ground contact may be reported too.
    EXPECT_EQ(PhysicsLib::kControllerCollisionDown, controller.Move(Vector3f(0, -0.1f, 0)));
    const Vector3f before = PositionOf(controller);
    EXPECT_EQ(0, controller.Move(Vector3f(0.5f, 0, 0)) & PhysicsLib::kControllerCollisionSides);
    EXPECT_NEAR(before.x + 0.5f, PositionOf(controller).x, 1e-4f);
    // Velocity is distance over the time step: 0.5 / 0.02 = 25 units per second.
    EXPECT_NEAR(0.5f / 0.02f, controller.GetVelocity().x, 1e-2f);
    EXPECT_NE(0, controller.Move(Vector3f(5, 0, 0)) & PhysicsLib::kControllerCollisionSides);
    // The capsule stops a radius plus a skin width before the face: 2.5 - (0.5 + 0.1) = 1.9.
    EXPECT_NEAR(2.5f - 0.6f, PositionOf(controller).x, 1e-3f);
    // Under the minimum distance: no move, no velocity.
    const Vector3f stopped = PositionOf(controller);
    // The blocked move covered about 1.4 units and so left a velocity near 70; the zero expected
    // below shows that a skipped move resets it instead of keeping the old value.
    controller.Move(Vector3f(-0.0005f, 0, 0));
    EXPECT_EQ(stopped, PositionOf(controller));
    EXPECT_EQ(Vector3f(0, 0, 0), controller.GetVelocity());
}

TEST_F(CharacterControllerTest, TeleportsMoveTheControllerAndEndTheFallRotationsDoNot)
{
    CharacterController& controller = AddController();
    RootMotionData motion;
    motion.gravityWeight = 1.0f;
    motion.targetRotation = Quaternionf();
    // At y = 5 there is nothing within reach of one step, so the root motion leaves a fall speed
    // of about 0.02 * -9.81 = -0.196 rather than landing.
    controller.GetGameObject()->FindTransform()->SetPosition(Vector3f(0, 5, 0));
    controller.ApplyBuiltinRootMotion(motion);
    EXPECT_LT(controller.GetFallSpeed(), 0.0f);
    EXPECT_TRUE(motion.didApply);
    const PhysicsLib::ExtendedVec3 falling = controller.GetLibraryController()->getPosition();
    // This is a turn of 0.6 radians about the y axis. It must leave the fall speed alone, and the
    // exact comparison of y shows that the library controller is not moved by it.
    controller.GetGameObject()->FindTransform()->SetRotation(Quaternionf(0.0f, std::sin(0.3f), 0.0f, std::cos(0.3f)));
    EXPECT_LT(controller.GetFallSpeed(), 0.0f);
    EXPECT_EQ(falling.y, controller.GetLibraryController()->getPosition().y);
    controller.GetGameObject()->FindTransform()->SetPosition(Vector3f(1, 1.1f, 0));
    EXPECT_EQ(0.0f, controller.GetFallSpeed());
    EXPECT_NEAR(1.0, controller.GetLibraryController()->getPosition().x, 1e-6);

    // Landing ends a fall.
    controller.GetGameObject()->FindTransform()->SetPosition(Vector3f(1, 1.5f, 0));
    // The capsule has 0.4 to fall from 1.5 to its resting height 1.1. As each step adds about
    // 0.196 to the speed, that takes some 14 steps; 50 is a bound that keeps a failure from
    // looping forever. The last move ended in the air, so the loop starts without the down flag.
    for (int i = 0; i < 50 && (controller.GetCollisionFlags() & PhysicsLib::kControllerCollisionDown) == 0; ++i)
    {
        // A fresh record per step means the growing fall speed has to be kept by the controller,
        // not by the record.
        RootMotionData step;
        step.gravityWeight = 1.0f;
        controller.ApplyBuiltinRootMotion(step);
    }
    EXPECT_NE(0, controller.GetCollisionFlags() & PhysicsLib::kControllerCollisionDown);
    EXPECT_EQ(0.0f, controller.GetFallSpeed());
}

TEST_F(CharacterControllerTest, RootMotionMixesGravityByItsWeightAndSkipsWhenDisabled)
{
    CharacterController& controller = AddController();
    controller.GetGameObject()->FindTransform()->SetPosition(Vector3f(0, 5, 0));
    RootMotionData motion;
    motion.deltaPosition = Vector3f(0.1f, 0.2f, 0);
    motion.gravityWeight = 0.5f;
    const float y = PositionOf(controller).y;
    controller.ApplyBuiltinRootMotion(motion);
    const float dt = 0.02f, fall = dt * -9.81f;
    EXPECT_NEAR(y + dt * fall * 0.5f + 0.2f * 0.5f, PositionOf(controller).y, 1e-4f);
    EXPECT_NEAR(0.1f, PositionOf(controller).x, 1e-4f);

    // Disabling takes the library controller away, so the call must leave didApply false for the
    // caller to see that nothing was moved.
    controller.SetEnabled(false);
    RootMotionData skipped;
    controller.ApplyBuiltinRootMotion(skipped);
    EXPECT_FALSE(skipped.didApply);
}

// Forty moves of 0.25 would reach x = 10, far enough to meet all three boxes. The expected stop is
// the wall's face at 9.5 less 0.6, which is 8.9; hitting the ignored box would end the walk near
// 4.9 instead.
TEST_F(CharacterControllerTest, OwnChildrenAndIgnoredCollidersAreNotHit)
{
    CharacterController& controller = AddController();
    GameObject& child = AddGameObject("tarvo_child", {"Transform", "BoxCollider"}, controller.GetGameObject(), Vector3f(2, 1, 0));
    GameObject& ignored = AddGameObject("tarvo_ignored", {"Transform", "BoxCollider"}, nullptr, Vector3f(6, 1, 0));
    // The ignore is set from both colliders, so the result does not hang on which of the two the
    // filter asks about first.
    ComponentOf<BoxCollider>(ignored).IgnoreCollision(controller, true);
    controller.IgnoreCollision(ComponentOf<BoxCollider>(ignored), true);
    AddGameObject("tarvo_wall", {"Transform", "BoxCollider"}, nullptr, Vector3f(10, 1, 0));
    (void)child;
    // The child moves along; the ignored box is passed; the wall stops it.
    for (int i = 0; i < 40; ++i)
        controller.Move(Vector3f(0.25f, -0.01f, 0));
    EXPECT_NEAR(10.0f - 0.5f - 0.6f, PositionOf(controller).x, 1e-2f);
}

// A dynamic box blocks (and is not pushed); a trigger does not, and both
// GameObjects hear of the overlap.
TEST_F(CharacterControllerTest, BodiesBlockTriggersDoNotAndBothSidesHearTheTrigger)
{
    // Both handlers hear OnTriggerEnter through the message handler table;
    // it has no bit in the supported-message mask.
    GameObject& walker = AddGameObject("tarvo_walker", {"Transform", "PhysicsTestHandler"}, nullptr, Vector3f(0, 1.1f, 0));
    // The handler has to sit on the controller's own GameObject to hear its messages, which is why
    // the walker is made first and passed in as the holder.
    CharacterController& controller = AddController(0.0f, &walker);
    GameObject& box = AddGameObject("tarvo_box", {"Transform", "BoxCollider", "Rigidbody"}, nullptr, Vector3f(3, 0.5f, 0));
    GameObject& trigger = AddGameObject("tarvo_trigger", {"Transform", "BoxCollider", "PhysicsTestHandler"}, nullptr, Vector3f(-3, 1, 0));
    ComponentOf<BoxCollider>(trigger).SetIsTrigger(true);
    // Anything logged while the objects were being set up is dropped, so that the entries read at
    // the end belong to the moves and steps below.
    PhysicsTestHandler::s_Log.clear();

    EXPECT_NE(0, controller.Move(Vector3f(5, -0.01f, 0)) & PhysicsLib::kControllerCollisionSides);
    EXPECT_NEAR(2.5f - 0.6f, PositionOf(controller).x, 1e-2f);
    // A push would show only once the simulation has moved the body, so several steps run before
    // the box is checked to be still at x = 3.
    for (int i = 0; i < 5; ++i)
        manager->StepSimulation();
    EXPECT_NEAR(3.0f, box.FindTransform()->GetPosition().x, 1e-3f);

    // From 1.9 the full 5 units lead to -3.1, inside the trigger that spans -3.5 to -2.5. Reaching
    // that point without a sides flag shows that the trigger did not block.
    EXPECT_EQ(0, controller.Move(Vector3f(-5, -0.01f, 0)) & PhysicsLib::kControllerCollisionSides);
    EXPECT_NEAR(2.5f - 0.6f - 5.0f, PositionOf(controller).x, 1e-2f);
    // The overlap is reported by simulation steps, not by Move, so the enter messages are looked
    // for after these two.
    manager->StepSimulation();
    manager->StepSimulation();
    bool walkerHeard = false, triggerHeard = false;
    for (const PhysicsTestMessage& entry : PhysicsTestHandler::s_Log)
    {
        // Messages are told apart by the address of their EngineMessages entry, and the receiver
        // by its GameObject.
        walkerHeard |= entry.message == &EngineMessages::OnTriggerEnter && entry.receiver == &walker;
        triggerHeard |= entry.message == &EngineMessages::OnTriggerEnter && entry.receiver == &trigger;
    }
    EXPECT_TRUE(walkerHeard);
    EXPECT_TRUE(triggerHeard);
    // The log is static and its entries point to GameObjects of this test, so it is emptied before
    // they go away.
    PhysicsTestHandler::s_Log.clear();
}

// Hit records are kept only for a GameObject that would receive them.
TEST_F(CharacterControllerTest, HitsOfAGameObjectWithoutAReceiverAreNotRecorded)
{
    CharacterController& controller = AddController();
    ControllerHitReport& report = GetControllerHitReport();
    // The report is shared by all controllers, so records from elsewhere are cleared before the
    // empty check.
    report.Records().clear();
    PhysicsLib::ControllerShapeHit hit;
    hit.controller = controller.GetLibraryController();
    // The controller's own shape serves as the hit shape because the receiver check in Append
    // looks at the moving controller only; what was hit does not matter here.
    hit.shape = controller.GetShape();
    report.onShapeHit(hit);
    EXPECT_TRUE(report.Records().empty());
}

TEST_F(CharacterControllerTest, DisablingAndDestroyingReleaseTheLibraryController)
{
    CharacterController& controller = AddController();
    PhysicsLib::ControllerManager& libraryManager = *GetControllerManager();
    EXPECT_EQ(1u, libraryManager.getNbControllers());
    controller.SetEnabled(false);
    EXPECT_EQ(0u, libraryManager.getNbControllers());
    // Without a library controller Move does nothing and reports no contact, rather than failing.
    EXPECT_EQ(0, controller.Move(Vector3f(1, 0, 0)));
    controller.SetEnabled(true);
    EXPECT_EQ(1u, libraryManager.getNbControllers());
    DestroyGameObject(*controller.GetGameObject());
    // The walker was added last, so this removes its entry; otherwise the fixture would keep a
    // pointer to a destroyed GameObject.
    gameObjects.pop_back();
    EXPECT_EQ(0u, libraryManager.getNbControllers());
}

// Version 2's fields; version 1 data has its slope limit cut to 45 degrees.
TEST(CharacterControllerStored, TheLayoutAndOldSlopeLimits)
{
    CharacterController* source = ProduceForTest<CharacterController>();
    source->Reset();
    source->m_SlopeLimit = 60.0f;
    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    // The order is part of the stored layout, so the names are compared as a sequence and not as a
    // set.
    const std::vector<std::string> fields = {"m_GameObject", "m_Material", "m_IsTrigger", "m_Enabled", "m_Height", "m_Radius", "m_SlopeLimit",
        "m_StepOffset", "m_SkinWidth", "m_MinMoveDistance", "m_Center"};
    EXPECT_EQ(fields, TypeTreeChildNames(tree.Root()));
    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(*source, written, 0);
    for (int16_t version : {2, 1})
    {
        // Both passes read the same bytes, with 60 stored as the slope limit. Only the version in
        // the type tree differs, so the 45 of version 1 comes from the upgrade in the reader.
        tree.m_Nodes[0].m_Version = version;
        CharacterController* read = ProduceForTest<CharacterController>();
        read->Reset();
        SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
        EXPECT_EQ(version == 1 ? 45.0f : 60.0f, read->m_SlopeLimit) << version;
        DestroySingleObject(read);
    }
    DestroySingleObject(source);
}

}
