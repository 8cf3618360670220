// Contact, trigger and joint-break reports over real scenes, and the trigger
// pair book fed with the library's events directly.
#include <gtest/gtest.h>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Physics/Reports/PhysicsReports.h"
#include "Runtime/Physics/Reports/ReportTestSupport.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Tests/Support/LogSink.h"

namespace
{
class PhysicsReportsTest : public PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        StartClock();
        PhysicsTestHandler::s_Log.clear();
    }

    // A GameObject with a box collider (a trigger when asked) and a handler
    // of the given messages.
    GameObject& AddHandledCollider(const char* name, const Vector3f& position, bool trigger, uint32_t mask, GameObject* parent = nullptr)
    {
        GameObject& gameObject = AddGameObject(name, { "Transform", "BoxCollider", "PhysicsTestHandler" }, parent, position);
        ComponentOf<BoxCollider>(gameObject).SetIsTrigger(trigger);
        SetHandledMessages(gameObject, mask);
        return gameObject;
    }

    // A GameObject with a body that ignores gravity and a handler.
    GameObject& AddHandledBody(const char* name, const Vector3f& position, uint32_t mask)
    {
        GameObject& gameObject = AddGameObject(name, { "Transform", "Rigidbody", "PhysicsTestHandler" }, nullptr, position);
        ComponentOf<Rigidbody>(gameObject).SetUseGravity(false);
        SetHandledMessages(gameObject, mask);
        return gameObject;
    }

    void SetHandledMessages(GameObject& gameObject, uint32_t mask)
    {
        ComponentOf<PhysicsTestHandler>(gameObject).messageMask = mask;
        gameObject.SetSupportedMessagesDirty();
    }

    // (message, receiver, collider argument) of the log, then cleared.
    std::vector<std::tuple<const MessageIdentifier*, GameObject*, Object*> > TakeTriggerLog()
    {
        std::vector<std::tuple<const MessageIdentifier*, GameObject*, Object*> > taken;
        for (const PhysicsTestMessage& entry : PhysicsTestHandler::s_Log)
            taken.emplace_back(entry.message, entry.receiver, entry.collider);
        PhysicsTestHandler::s_Log.clear();
        return taken;
    }

    void CheckStaysAndRemovalWithoutExit(bool deactivate);

    // Library trigger events between two colliders, then the step's
    // processing and purge.
    void DeliverTriggerEvents(std::initializer_list<std::pair<uint32_t, uint8_t> > events, BoxCollider& trigger, BoxCollider& other,
        PhysicsLib::Shape* triggerShape = nullptr, PhysicsLib::Shape* otherShape = nullptr)
    {
        std::vector<PhysicsLib::TriggerPair> pairs;
        for (const auto& event : events)
        {
            PhysicsLib::TriggerPair pair = {};
            pair.triggerShape = triggerShape != nullptr ? triggerShape : trigger.GetShape();
            pair.otherShape = otherShape != nullptr ? otherShape : other.GetShape();
            pair.status = event.first;
            pair.flags = event.second;
            pairs.push_back(pair);
        }
        manager->onTrigger(pairs.data(), static_cast<uint32_t>(pairs.size()));
        manager->ProcessPhysicsReports();
        manager->PurgeTriggerPairs();
    }
};

uint32_t AllReportTestMessages()
{
    uint32_t mask = 0;
    for (const MessageIdentifier* message : { &EngineMessages::OnTriggerEnter, &EngineMessages::OnTriggerStay, &EngineMessages::OnTriggerExit,
             &EngineMessages::OnCollisionEnter, &EngineMessages::OnCollisionStay, &EngineMessages::OnCollisionExit, &EngineMessages::OnJointBreak })
        mask |= SupportedMessageBit(*message);
    return mask;
}

typedef std::tuple<const MessageIdentifier*, GameObject*, Object*> TriggerLogEntry;
}

// The trigger's object first, then the object of the other collider's body;
// the child collider's own object only as a trigger (the library never
// pairs two triggers, so that case comes as a library event).
TEST_F(PhysicsReportsTest, TriggerEnterGoesToTheTriggerThenToTheOtherCollidersBody)
{
    const uint32_t enter = SupportedMessageBit(EngineMessages::OnTriggerEnter);
    for (bool childIsTrigger : { false, true })
    {
        SCOPED_TRACE(childIsTrigger);
        PhysicsTestHandler::s_Log.clear();
        const Vector3f at(childIsTrigger ? 20.0f : 0.0f, 0, 0);
        GameObject& trigger = AddHandledCollider("Trigger", at, true, enter);
        GameObject& parent = AddHandledBody("Parent", at + Vector3f(0, 3, 0), enter);
        GameObject& child = AddHandledCollider("Child", at, childIsTrigger, enter, &parent);
        BoxCollider& triggerBox = ComponentOf<BoxCollider>(trigger);
        BoxCollider& childBox = ComponentOf<BoxCollider>(child);
        if (childIsTrigger)
            DeliverTriggerEvents({ { PhysicsLib::kPairTouchFound, 0 } }, triggerBox, childBox);
        else
            manager->StepSimulation();
        std::vector<TriggerLogEntry> expected = { TriggerLogEntry(&EngineMessages::OnTriggerEnter, &trigger, &childBox),
            TriggerLogEntry(&EngineMessages::OnTriggerEnter, &parent, &triggerBox) };
        if (childIsTrigger)
            expected.emplace_back(&EngineMessages::OnTriggerEnter, &child, &triggerBox);
        EXPECT_EQ(expected, TakeTriggerLog());
    }
}

// Stays only once an object of the pair handles them, from the next step;
// a collider that is disabled or deactivated inside the trigger (and back
// before the step) ends its pair without an exit.
void PhysicsReportsTest::CheckStaysAndRemovalWithoutExit(bool deactivate)
{
    const uint32_t enterExit = SupportedMessageBit(EngineMessages::OnTriggerEnter) | SupportedMessageBit(EngineMessages::OnTriggerExit);
    const uint32_t stay = SupportedMessageBit(EngineMessages::OnTriggerStay);
    GameObject& trigger = AddHandledCollider("Trigger", Vector3f(0, 0, 0), true, enterExit);
    GameObject& body = AddHandledBody("Body", Vector3f(0, 0, 0), enterExit);
    GameObject& box = AddGameObject("Box", { "Transform", "BoxCollider" }, &body);
    BoxCollider& bodyBox = ComponentOf<BoxCollider>(box);
    manager->StepSimulation();
    EXPECT_EQ(2u, TakeTriggerLog().size());
    manager->StepSimulation();
    EXPECT_TRUE(TakeTriggerLog().empty()) << "no stays while nobody handles them";

    SetHandledMessages(body, enterExit | stay);
    manager->StepSimulation();
    const std::vector<TriggerLogEntry> stays = { TriggerLogEntry(&EngineMessages::OnTriggerStay, &trigger, &bodyBox),
        TriggerLogEntry(&EngineMessages::OnTriggerStay, &body, &ComponentOf<BoxCollider>(trigger)) };
    EXPECT_EQ(stays, TakeTriggerLog());

    if (deactivate)
    {
        box.SetActive(false);
        box.SetActive(true);
    }
    else
    {
        bodyBox.SetEnabled(false);
        bodyBox.SetEnabled(true);
    }
    manager->StepSimulation();
    for (const TriggerLogEntry& entry : TakeTriggerLog())
        EXPECT_NE(&EngineMessages::OnTriggerExit, std::get<0>(entry));
}

TEST_F(PhysicsReportsTest, StaysFollowTheHandlerAndADisabledColliderLeavesWithoutExit)
{
    CheckStaysAndRemovalWithoutExit(false);
}

TEST_F(PhysicsReportsTest, StaysFollowTheHandlerAndADeactivatedColliderLeavesWithoutExit)
{
    CheckStaysAndRemovalWithoutExit(true);
}

// Synthetic library events on real colliders: each row's events, the
// messages they give and whether the pair is still in the book afterwards.
TEST_F(PhysicsReportsTest, TheBookFollowsTheLibrarysEventsInOrder)
{
    const uint32_t found = PhysicsLib::kPairTouchFound, lost = PhysicsLib::kPairTouchLost;
    const uint8_t removed = PhysicsLib::kTriggerRemovedOther;
    const struct
    {
        const char* name;
        std::initializer_list<std::pair<uint32_t, uint8_t> > before, events;
        std::vector<const MessageIdentifier*> messages;
        bool pairKept;
    } rows[] = {
        { "enter then exit in one step", {}, { { found, 0 }, { lost, 0 } }, { &EngineMessages::OnTriggerEnter, &EngineMessages::OnTriggerExit }, false },
        { "found again after the exit", {}, { { found, 0 }, { lost, 0 }, { found, 0 } },
            { &EngineMessages::OnTriggerEnter, &EngineMessages::OnTriggerExit, &EngineMessages::OnTriggerEnter }, true },
        { "removed shape with a live entry", { { found, 0 } }, { { lost, removed } }, { &EngineMessages::OnTriggerExit }, false },
        { "removed shape without an entry", {}, { { lost, removed } }, {}, false },
    };
    const uint32_t enterExit = SupportedMessageBit(EngineMessages::OnTriggerEnter) | SupportedMessageBit(EngineMessages::OnTriggerExit);
    float x = 0.0f;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        BoxCollider& trigger = ComponentOf<BoxCollider>(AddHandledCollider("Trigger", Vector3f(x, 0, 0), true, enterExit));
        BoxCollider& other = ComponentOf<BoxCollider>(AddGameObject("Other", { "Transform", "BoxCollider" }, nullptr, Vector3f(x, 5, 0)));
        x += 20.0f;
        if (row.before.size() != 0)
            DeliverTriggerEvents(row.before, trigger, other);
        PhysicsTestHandler::s_Log.clear();
        DeliverTriggerEvents(row.events, trigger, other);
        std::vector<const MessageIdentifier*> messages;
        for (const TriggerLogEntry& entry : TakeTriggerLog())
            messages.push_back(std::get<0>(entry));
        EXPECT_EQ(row.messages, messages);
        const auto& pairs = manager->GetReportBook().triggerPairs.pairs;
        const auto entry = pairs.find(TriggerPairKeyOf(trigger, other));
        EXPECT_EQ(row.pairKept, entry != pairs.end());
        EXPECT_TRUE(entry == pairs.end() || !entry->second.removed);
    }
}

// A stay pair whose collider got a new shape ends without a message.
TEST_F(PhysicsReportsTest, AStayPairWhoseColliderChangedShapeEndsSilently)
{
    const uint32_t stay = SupportedMessageBit(EngineMessages::OnTriggerStay);
    BoxCollider& trigger = ComponentOf<BoxCollider>(AddHandledCollider("Trigger", Vector3f(0, 0, 0), true, stay));
    BoxCollider& other = ComponentOf<BoxCollider>(AddGameObject("Other", { "Transform", "BoxCollider" }, nullptr, Vector3f(0, 5, 0)));
    DeliverTriggerEvents({ { PhysicsLib::kPairTouchFound, 0 } }, trigger, other);
    ASSERT_EQ(1u, manager->GetReportBook().triggerStayPairs.pairs.size());
    TakeTriggerLog();
    DeliverTriggerEvents({}, trigger, other);
    EXPECT_EQ(1u, TakeTriggerLog().size()) << "the stay of a live pair";

    // A spare collider takes the released shape's memory, so that the new
    // shape cannot come back at the old address.
    const PhysicsLib::Shape* oldShape = other.GetShape();
    other.ReleaseShape();
    AddGameObject("Spare", { "Transform", "BoxCollider" }, nullptr, Vector3f(50, 0, 0));
    other.CreateShapeIfActive();
    ASSERT_NE(oldShape, other.GetShape());
    DeliverTriggerEvents({}, trigger, other);
    EXPECT_TRUE(TakeTriggerLog().empty());
    EXPECT_TRUE(manager->GetReportBook().triggerStayPairs.pairs.empty());
}

// A body whose two child boxes rest on a wall: one record per shape pair,
// both sides told with their own flipped value, a static side on its
// collider's object; stays while touching; a lost touch has no points.
TEST_F(PhysicsReportsTest, CollisionsGiveOneRecordPerShapePairToBothSides)
{
    GameObject& wall = AddHandledCollider("Wall", Vector3f(0, 0, 0), false, AllReportTestMessages());
    ComponentOf<BoxCollider>(wall).SetSize(Vector3f(6, 1, 6));
    GameObject& body = AddHandledBody("Body", Vector3f(0, 0.99f, 0), AllReportTestMessages());
    AddGameObject("Left", { "Transform", "BoxCollider" }, &body, Vector3f(-1, 0.99f, 0));
    AddGameObject("Right", { "Transform", "BoxCollider" }, &body, Vector3f(1, 0.99f, 0));

    struct Expected
    {
        const MessageIdentifier* message;
        size_t count;
    };
    const struct
    {
        const char* name;
        Vector3f moveTo;
        Expected expected;
    } steps[] = {
        { "first touch", Vector3f(0, 0.99f, 0), { &EngineMessages::OnCollisionEnter, 2 } },
        { "still touching", Vector3f(0, 0.99f, 0), { &EngineMessages::OnCollisionStay, 2 } },
        { "lifted away", Vector3f(0, 10, 0), { &EngineMessages::OnCollisionExit, 2 } },
    };
    Rigidbody& rigidbody = ComponentOf<Rigidbody>(body);
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        rigidbody.SetVelocity(Vector3f(0, 0, 0));
        rigidbody.SetPosition(step.moveTo);
        manager->StepSimulation();
        size_t atBody = 0, atWall = 0;
        for (const PhysicsTestMessage& entry : PhysicsTestHandler::s_Log)
        {
            EXPECT_EQ(step.expected.message, entry.message);
            // The wall is the older shape: side A.
            EXPECT_EQ(entry.receiver == &wall ? 0 : 1, entry.flipped);
            if (step.expected.message == &EngineMessages::OnCollisionExit)
            {
                EXPECT_EQ(0u, entry.contacts);
                EXPECT_EQ(Vector3f(0, 0, 0), entry.impulse);
            }
            else
                EXPECT_LT(0u, entry.contacts);
            atBody += entry.receiver == &body;
            atWall += entry.receiver == &wall;
        }
        EXPECT_EQ(step.expected.count, atBody);
        EXPECT_EQ(step.expected.count, atWall);
        PhysicsTestHandler::s_Log.clear();
    }
}

// The library's step alone (no processing yet) shows the records: none
// while the objects handle no collision message (trigger handlers do not
// count), some once a collision handler is added.
TEST_F(PhysicsReportsTest, CollisionRecordsOnlyForObjectsThatHandleCollisionMessages)
{
    GameObject& wall = AddGameObject("Wall", { "Transform", "BoxCollider" });
    ComponentOf<BoxCollider>(wall).SetSize(Vector3f(6, 1, 6));
    GameObject& body = AddHandledBody("Body", Vector3f(0, 0.99f, 0), 0);
    AddGameObject("Box", { "Transform", "BoxCollider" }, &body, Vector3f(0, 0.99f, 0));
    const uint32_t triggers =
        SupportedMessageBit(EngineMessages::OnTriggerEnter) | SupportedMessageBit(EngineMessages::OnTriggerStay) | SupportedMessageBit(EngineMessages::OnTriggerExit);
    const struct
    {
        const char* name;
        uint32_t mask;
        bool records;
    } rows[] = {
        { "no handler", 0, false },
        { "trigger handlers", triggers, false },
        { "a stay handler added", SupportedMessageBit(EngineMessages::OnCollisionStay), true },
    };
    Rigidbody& rigidbody = ComponentOf<Rigidbody>(body);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetHandledMessages(body, row.mask);
        rigidbody.SetVelocity(Vector3f(0, 0, 0));
        rigidbody.SetPosition(Vector3f(0, 0.99f, 0));
        PhysicsLib::Scene& scene = *GetPhysicsScene();
        ASSERT_TRUE(scene.simulate(0.02f));
        ASSERT_TRUE(scene.fetchResults(true));
        EXPECT_EQ(row.records, !manager->GetReportBook().collisions.empty());
        manager->ProcessPhysicsReports();
        manager->PurgeTriggerPairs();
    }
}

// A body that goes away under its collider (the collider stays, its shape
// moved to a static actor) ends the collider's trigger pairs without an
// exit: the library's lost event finds no live entry.
TEST_F(PhysicsReportsTest, ABodyLeavingEndsItsCollidersTriggerPairsWithoutExit)
{
    const uint32_t enterExit = SupportedMessageBit(EngineMessages::OnTriggerEnter) | SupportedMessageBit(EngineMessages::OnTriggerExit);
    AddHandledCollider("Trigger", Vector3f(0, 0, 0), true, enterExit);
    GameObject& body = AddHandledBody("Body", Vector3f(0, 0, 0), enterExit);
    BoxCollider& box = ComponentOf<BoxCollider>(AddGameObject("Box", { "Transform", "BoxCollider" }, &body));
    manager->StepSimulation();
    ASSERT_EQ(2u, TakeTriggerLog().size());
    ASSERT_EQ(1u, manager->GetReportBook().triggerPairs.pairs.size());

    DestroyObjectImmediate(&ComponentOf<Rigidbody>(body));
    ASSERT_NE(nullptr, box.GetShape());
    // The trigger pair now needs a moving side: a second body keeps the
    // scene stepping.
    ComponentOf<Rigidbody>(AddGameObject("Elsewhere", { "Transform", "Rigidbody" }, nullptr, Vector3f(50, 0, 0))).SetUseGravity(false);
    for (int step = 0; step < 2; ++step)
        manager->StepSimulation();
    for (const TriggerLogEntry& entry : TakeTriggerLog())
        EXPECT_NE(&EngineMessages::OnTriggerExit, std::get<0>(entry));
    EXPECT_TRUE(manager->GetReportBook().triggerPairs.pairs.empty());
}

// Immediate destruction is refused from inside a report message and
// allowed again after the step; a breaking joint hears of it with the
// force and is gone in the same step.
TEST_F(PhysicsReportsTest, JointsBreakAndDestructionWaitsForTheProcessing)
{
    LogCapture capture(LogCapture::kAllowErrors);
    GameObject& trigger = AddHandledCollider("Trigger", Vector3f(0, 0, 0), true, SupportedMessageBit(EngineMessages::OnTriggerEnter));
    ComponentOf<Rigidbody>(AddGameObject("Visitor", { "Transform", "Rigidbody", "BoxCollider" })).SetUseGravity(false);
    GameObject& spare = AddGameObject("Spare", { "Transform", "PhysicsTestListener" });
    ComponentOf<PhysicsTestHandler>(trigger).destroyTarget = &ComponentOf<PhysicsTestListener>(spare);

    GameObject& hanging = AddGameObject("Hanging", { "Transform", "Rigidbody", "PhysicsTestJoint", "PhysicsTestHandler" }, nullptr, Vector3f(30, 0, 0));
    SetHandledMessages(hanging, SupportedMessageBit(EngineMessages::OnJointBreak));
    ComponentOf<PhysicsTestHandler>(hanging).destroyTarget = &ComponentOf<PhysicsTestListener>(spare);
    PhysicsTestJoint& joint = ComponentOf<PhysicsTestJoint>(hanging);
    joint.Connect(nullptr, Vector3f(30, 0, 0), ComponentOf<Rigidbody>(hanging).GetActor(), 1.0f);
    const int32_t jointID = joint.GetInstanceID();

    std::vector<PhysicsTestMessage> breaks;
    size_t refusals = 0;
    for (int step = 0; step < 5 && breaks.empty(); ++step)
    {
        manager->StepSimulation();
        EXPECT_EQ(0, IsImmediateDestructionDisabled());
        for (const PhysicsTestMessage& entry : PhysicsTestHandler::s_Log)
        {
            EXPECT_FALSE(entry.destroyed) << "destroyed from inside a message";
            refusals += entry.message == &EngineMessages::OnTriggerEnter || entry.message == &EngineMessages::OnJointBreak;
            if (entry.message == &EngineMessages::OnJointBreak)
                breaks.push_back(entry);
        }
        PhysicsTestHandler::s_Log.clear();
    }
    ASSERT_EQ(1u, breaks.size());
    EXPECT_EQ(&hanging, breaks[0].receiver);
    EXPECT_GE(breaks[0].force, 1.0f);
    EXPECT_EQ(2u, refusals);
    size_t refusalsLogged = 0;
    for (const CapturedLogMessage& message : capture.GetMessages())
        refusalsLogged += message.message.find("Destroying components immediately is not permitted") == 0;
    EXPECT_EQ(2u, refusalsLogged);
    EXPECT_EQ(nullptr, FindObjectInMemory(jointID));
    EXPECT_NE(nullptr, FindComponent(spare, PhysicsTestListener::GetStaticTypeRecord()));
}
