// The fixed step over real actors and the test bodies' records: what is
// simulated and written, in which order and with which messages, deferred
// warnings, frozen axes and the depth limit.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Tests/Support/LogSink.h"

namespace
{
class PhysicsStepTest : public PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        // StepSimulation returns before simulating when there is no time manager, so the tests
        // need a clock.
        StartClock();
    }
};

// Static colliders alone never move: the step neither simulates nor writes.
TEST_F(PhysicsStepTest, AStaticOnlySceneIsNeitherSimulatedNorWritten)
{
    AddStaticBox(Vector3f(0, -1, 0), Vector3f(5, 0.5f, 5));
    PhysicsTestBody& body = AddBody("outside the scene", Vector3f(0, 3, 0));
    // The record stays in its depth list while the scene has no dynamic actor left. A write-back
    // that ran by mistake would therefore still reach this body.
    GetPhysicsScene()->removeActor(*body.record.actor);
    // Moved away from the actor's pose, so that a write-back would show as a jump to the actor's
    // position.
    TransformOf(body).SetPosition(Vector3f(7, 7, 7));
    // The move above was itself a transform change and must not count.
    body.transformBits.clear();
    manager->StepSimulation();
    EXPECT_EQ(Vector3f(7, 7, 7), TransformOf(body).GetPosition());
    EXPECT_TRUE(body.transformBits.empty());
}

// Unrelated bodies get one change (position and rotation) each, written
// while the collider classes hear nothing; a body that asks for it hears its
// new velocity.
TEST_F(PhysicsStepTest, EachAwakeBodyIsWrittenOnceWithoutColliderMessages)
{
    PhysicsTestBody& plain = AddBody("plain", Vector3f(0, 5, 0));
    PhysicsTestBody& interpolated = AddBody("interpolated", Vector3f(3, 5, 0));
    Interpolate(interpolated, kRigidbodyInterpolate);
    plain.wantsVelocity = true;
    // The write-back consults the object's supported messages, so they have to be worked out again
    // once the body wants the velocity.
    plain.GetGameObject()->SetSupportedMessagesDirty();
    GameObject* colliderHolder = plain.GetGameObject();
    // A collider on the moving object itself would be the first to hear of the write if messages
    // were left on.
    colliderHolder->AddComponentInternal(static_cast<Tarvo::Component*>(
        Object::Produce(PhysicsTestCollider::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault)));
    PhysicsTestCollider& collider = *static_cast<PhysicsTestCollider*>(colliderHolder->FindComponentOfType(PhysicsTestCollider::GetStaticTypeRecord()));
    for (PhysicsTestBody* body : { &plain, &interpolated })
    {
        body->transformBits.clear();
        body->colliderMessagesSeen.clear();
    }
    collider.transformMessages = 0;

    manager->StepSimulation();
    for (PhysicsTestBody* body : { &plain, &interpolated })
    {
        // One entry with both the position and the rotation bit, for the plain and the
        // interpolated path alike. Two separate changes would give two entries.
        EXPECT_EQ(std::vector<int32_t>{ 3 }, body->transformBits);
        // Each body notes whether collider messages were enabled when its change arrived.
        EXPECT_EQ(std::vector<bool>{ false }, body->colliderMessagesSeen);
        EXPECT_EQ(body->record.actor->getGlobalPose().p, TransformOf(*body).GetPosition());
    }
    EXPECT_EQ(0, collider.transformMessages);
    ASSERT_EQ(1u, plain.velocities.size());
    EXPECT_EQ(plain.record.actor->getLinearVelocity(), plain.velocities[0]);
    // Gravity has already acted, so the reported velocity is the one after the step.
    EXPECT_LT(plain.velocities[0].y, 0.0f);
    EXPECT_TRUE(interpolated.velocities.empty());

    EXPECT_TRUE(manager->GetColliderTransformMessagesEnabled());
    TransformOf(plain).SetPosition(Vector3f(0, 9, 0));
    // An ordinary move after the step reaches the collider again, which shows that the messages
    // were switched back on and not just lost.
    EXPECT_EQ(1, collider.transformMessages);
}

TEST_F(PhysicsStepTest, ParentsAreWrittenBeforeTheirChildren)
{
    // The child's record is linked first, so only the depth lists order it
    // after its parent.
    PhysicsTestBody& parent = AddBody("parent", Vector3f(0, 5, 0));
    PhysicsTestBody& child = AddBody("child", Vector3f(0, 8, 0), &parent);
    manager->SetRigidbodyDepth(child.record, 0);
    // Both records now share depth 0 with the child linked first. Giving the child its real depth
    // next leaves the depth as the one thing that can put the parent ahead.
    manager->SetRigidbodyDepth(parent.record, 0);
    manager->SetRigidbodyDepth(child.record, TransformOf(child).GetDepth());
    PhysicsTestBody::s_MessageOrder.clear();
    manager->StepSimulation();
    ASSERT_FALSE(PhysicsTestBody::s_MessageOrder.empty());
    EXPECT_EQ(&parent, PhysicsTestBody::s_MessageOrder[0]);
    const Vector3f childPosition = TransformOf(child).GetPosition();
    // The child keeps its simulated height although its parent was moved in the same step.
    EXPECT_NEAR(child.record.actor->getGlobalPose().p.y, childPosition.y, 1e-5f);
}

// The third body is the control: it shows that the step really did write poses while the other two
// were left out.
TEST_F(PhysicsStepTest, SleepingBodiesAndBodiesWhoseTransformHoldsThePoseAreSkipped)
{
    PhysicsTestBody& sleeping = AddBody("sleeping", Vector3f(0, 5, 0));
    PhysicsTestBody& holding = AddBody("holding", Vector3f(3, 5, 0));
    PhysicsTestBody& awake = AddBody("awake", Vector3f(6, 5, 0));
    sleeping.record.actor->putToSleep();
    // The actor goes on falling, but the transform must stay at the height of 5.
    holding.record.stateBits = kRigidbodyTransformHoldsPose;
    for (PhysicsTestBody* body : { &sleeping, &holding, &awake })
        body->transformBits.clear();
    manager->StepSimulation();
    EXPECT_TRUE(sleeping.transformBits.empty());
    EXPECT_TRUE(holding.transformBits.empty());
    EXPECT_EQ(Vector3f(3, 5, 0), TransformOf(holding).GetPosition());
    EXPECT_EQ(1u, awake.transformBits.size());
}

TEST_F(PhysicsStepTest, TooDeepABodyIsReportedAndWrittenAfterEveryShallowerOne)
{
    PhysicsTestBody& deep = AddBody("deep", Vector3f(0, 5, 0));
    {
        LogCapture capture;
        // Depth 62 passes without a message and 63 is the first to be reported.
        manager->SetRigidbodyDepth(deep.record, 62);
        manager->SetRigidbodyDepth(deep.record, 63);
        capture.ExpectMessage("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange", kLogTypeError);
    }
    PhysicsTestBody& shallow = AddBody("shallow", Vector3f(3, 5, 0));
    // Linked after the deep body and at the deepest accepted depth, yet still expected first. The
    // body at 63 must therefore sit in a later list than the one for 62.
    manager->SetRigidbodyDepth(shallow.record, 62);
    PhysicsTestBody::s_MessageOrder.clear();
    manager->StepSimulation();
    EXPECT_EQ((std::vector<PhysicsTestBody*>{ &shallow, &deep }), PhysicsTestBody::s_MessageOrder);
}

// Reported by the next step, scene simulated or not, once per text, mode
// and object.
TEST_F(PhysicsStepTest, DeferredWarningsAreLoggedOncePerTextModeAndObject)
{
    PhysicsTestBody& first = AddBody("First", Vector3f(0, 5, 0));
    PhysicsTestBody& second = AddBody("Second", Vector3f(3, 5, 0));
    // With both actors out of the scene nothing is simulated, which shows that logging does not
    // depend on it.
    GetPhysicsScene()->removeActor(*first.record.actor);
    GetPhysicsScene()->removeActor(*second.record.actor);
    DeferredPhysicsWarning records[4];
    const struct
    {
        // The third row repeats the first in text, mode and object. The second differs only in
        // mode and the fourth only in object.
        Object* context;
        bool isWarning;
    } rows[] = { { &first, true }, { &first, false }, { &first, true }, { &second, true } };
    for (size_t i = 0; i < 4; ++i)
    {
        records[i].message = "Deferred physics test warning";
        records[i].context = rows[i].context;
        records[i].isWarning = rows[i].isWarning;
    }
    // The deferred text and the hierarchy path are joined by a single space, and the quoted object
    // name follows.
    const std::string text = "Deferred physics test warning Scene hierarchy path ";
    LogCapture capture;
    manager->AddDeferredWarning(records[0]);
    manager->AddDeferredWarning(records[1]);
    manager->StepSimulation();
    // The step unlinks a record once it is logged, so its owner may queue it again or let it go.
    EXPECT_FALSE(records[0].IsInList());
    manager->AddDeferredWarning(records[2]);
    manager->AddDeferredWarning(records[3]);
    manager->StepSimulation();
    capture.ExpectMessage(text + "\"First\"", kLogTypeWarning);
    capture.ExpectMessage(text + "\"First\"", kLogTypeError);
    capture.ExpectMessage(text + "\"Second\"", kLogTypeWarning);
    // Four records give three messages: the repeat is swallowed although it came in a later step.
    EXPECT_EQ(3u, capture.GetMessages().size());
}

TEST_F(PhysicsStepTest, AFrozenHeightHoldsTheCentreOfMassAtTheTransform)
{
    PhysicsTestBody& body = AddBody("frozen height", Vector3f(0, 5, 0));
    PhysicsLib::RigidDynamic& actor = *body.record.actor;
    // The mass centre sits 0.25 above the origin, at y 5.25. Holding that point must bring the
    // origin back to 5.25 - 0.25 = 5, while confusing the two would show as an error of 0.25.
    const Vector3f massOffset(0, 0.25f, 0);
    PhysicsLib::RigidBodyExt::setMassAndUpdateInertia(actor, 1.0f, &massOffset);
    // The downward speed would pull the body off its height at once if the axis were free.
    actor.setLinearVelocity(Vector3f(1, -3, 0));
    body.record.m_Constraints = kFreezePositionY;
    for (int step = 0; step < 3; ++step)
    {
        manager->StepSimulation();
        EXPECT_NEAR(5.0f, actor.getGlobalPose().p.y, 1e-5f);
        EXPECT_EQ(0.0f, actor.getLinearVelocity().y);
    }
    // X stays free: three steps at speed 1 cover 0.06, which is 0.02 a step.
    EXPECT_NEAR(0.06f, actor.getGlobalPose().p.x, 1e-4f);
    EXPECT_NEAR(5.0f, TransformOf(body).GetPosition().y, 1e-5f);
}

TEST_F(PhysicsStepTest, AFrozenRotationAxisLosesItsInertiaAndItsSpin)
{
    PhysicsTestBody& body = AddBody("frozen spin", Vector3f(0, 5, 0));
    PhysicsLib::RigidDynamic& actor = *body.record.actor;
    // The inertia frame along the world axes, so world Z is its Z.
    actor.setCMassLocalPose(PhysicsLib::Pose{ Quaternionf(), Vector3f(0, 0, 0) });
    // Equal inertia about each axis keeps the spin of one axis from feeding into another, so the Z
    // result comes from the constraint alone.
    actor.setMassSpaceInertiaTensor(Vector3f(1, 1, 1));
    actor.setAngularVelocity(Vector3f(1, 2, 3));
    body.record.m_Constraints = kFreezeRotationZ;
    manager->StepSimulation();
    const Vector3f inertia = actor.getMassSpaceInertiaTensor();
    EXPECT_EQ(0.0f, inertia.z);
    EXPECT_GT(inertia.x, 0.0f);
    // The spin about the inertia frame's Z, which the step turned a little.
    const PhysicsLib::Pose pose = actor.getGlobalPose();
    // The mass frame was set to the identity, so undoing the body's rotation alone gives the spin
    // about the inertia axes.
    const Vector3f spin = PhysicsLib::RotateVector(Conjugate(pose.q), actor.getAngularVelocity());
    EXPECT_NEAR(0.0f, spin.z, 1e-6f);
    // The spin about Y started at 2 and must survive, so the step may not simply stop the body.
    EXPECT_GT(spin.y, 1.0f);
}
}

namespace
{
// Puts the layer into the first filter word of the actor's first shape. The actor must already
// have a shape, as the pointer is used without a check.
void SetLayer(PhysicsLib::RigidActor& actor, uint32_t layer)
{
    PhysicsLib::Shape* shape = nullptr;
    actor.getShapes(&shape, 1);
    shape->setSimulationFilterData(PhysicsLib::FilterData{ layer, 0, 0, 0 });
}

// The library presents the older shape first and the layer test reads only
// the first shape's word: clearing one bit suppresses one order.
TEST_F(PhysicsStepTest, OneMatrixBitSuppressesThePairsWhoseOlderShapeIsOnItsLayer)
{
    // The bit cleared in each case is bit 5 of row 2. With the floor on layer 2 that row is read
    // and the box falls; with the floor on 5, row 5 is read, still has bit 2 set, and the box
    // rests. Clearing that bit too makes it fall again.
    const struct
    {
        uint32_t floorLayer, boxLayer;
        bool bothBitsCleared;
        bool fallsThrough;
    } cases[] = { { 2, 5, false, true }, { 5, 2, false, false }, { 5, 2, true, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.floorLayer << " " << c.boxLayer << " " << c.bothBitsCleared);
        manager->m_LayerCollisionMatrix[2] &= ~(1u << 5);
        if (c.bothBitsCleared)
            manager->m_LayerCollisionMatrix[5] &= ~(1u << 2);
        // The floor is made before the box, so its shape is the older one and its layer picks the
        // matrix row.
        PhysicsLib::RigidStatic& floor = AddStaticBox(Vector3f(0, -0.5f, 0), Vector3f(5, 0.5f, 5));
        SetLayer(floor, c.floorLayer);
        PhysicsTestBody& box = AddBody("box", Vector3f(0, 1, 0));
        SetLayer(*box.record.actor, c.boxLayer);
        // Fifty steps of 0.02 make one second. A free fall under 9.81 covers about 4.9, from 1 to
        // nearly -4, far past the -1 tested below, while a box on the floor stays above its top at
        // 0.
        for (int step = 0; step < 50; ++step)
            manager->StepSimulation();
        EXPECT_EQ(c.fallsThrough, TransformOf(box).GetPosition().y < -1.0f) << TransformOf(box).GetPosition().y;
        // Takes the case's world down by hand so that the next floor and box start alone. The
        // framework calls TearDown once more after the last case, so it has to cope with a second
        // run.
        TearDown();
        actors.clear();
        gameObjects.clear();
        manager->Reset();
    }
}
}
