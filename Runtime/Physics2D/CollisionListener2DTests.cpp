// The contact listener on real library steps: pair states between reports,
// the messages and their receivers, rebuilds, sleeping bodies and the
// colliders' disable and deactivation paths.
#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <box2d/b2_world.h>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Physics2D/Collider2DTestSupport.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DTestClasses.h"

namespace
{
// Centre positions for unit boxes against a box at 0. The half widths add up to 1, so 0.9 overlaps
// by 0.1 and 5 leaves a gap of 4.
const float kApart = 5.0f;
const float kTouching = 0.9f;

class ContactListener2D : public Collider2DBodies
{
protected:
    void SetUp() override
    {
        Collider2DBodies::SetUp();
        // The log is static and outlives each test, so messages from an earlier test must be
        // dropped here.
        Physics2DTestHandler::s_Log.clear();
    }

    Physics2DTestHandler& AddHandler(GameObject& gameObject)
    {
        return *static_cast<Physics2DTestHandler*>(AddComponent(gameObject, Physics2DTestHandler::GetStaticTypeRecord(), nullptr, nullptr));
    }
    // A unit box without a rigid body (on the ground body), with a handler.
    BoxCollider2D& AddWall(float x)
    {
        GameObject& gameObject = AddGameObject(Vector3f(x, 0.0f, 0.0f));
        AddHandler(gameObject);
        return AddBox(gameObject);
    }
    // A unit box on its own weightless dynamic body, with a handler.
    BoxCollider2D& AddMover(float x)
    {
        // Without gravity the body stays at its x between steps unless a contact pushes it, which
        // the positions in these tests depend on.
        Rigidbody2D& body = AddBody([](Rigidbody2D& r) { r.m_GravityScale = 0.0f; }, Vector3f(x, 0.0f, 0.0f));
        AddHandler(*body.GetGameObject());
        return AddBox(*body.GetGameObject());
    }
    // Teleports the body; the contacts change only in the next step. Use it for movers only: a
    // wall sits on the shared ground body, so placing one would move all walls.
    static void Place(const Collider2D& collider, float x) { collider.GetBody()->SetTransform(b2Vec2(x, 0.0f), 0.0f); }
    // A library step only: the callbacks record, nothing is reported.
    static void RawStep() { GetPhysics2DWorld()->Step(0.02f, 8, 3); }
    static CollisionListener2D& Listener() { return *GetPhysics2DCollisionListener(); }

    // The messages the game object received, in order, as short names.
    static std::vector<std::string> Received(const GameObject* gameObject)
    {
        // Filters the shared log by receiver and keeps the order of arrival, so a comparison
        // checks both the names and their sequence.
        std::vector<std::string> names;
        for (const Physics2DTestMessage& entry : Physics2DTestHandler::s_Log)
            if (entry.receiver == gameObject)
                names.push_back(entry.message->name);
        return names;
    }
    static std::vector<std::string> Received(const Collider2D& collider) { return Received(collider.GetGameObject()); }
    static void ClearLog() { Physics2DTestHandler::s_Log.clear(); }
};

typedef std::vector<std::string> Names;

// Walks one pair through the record's states without a report in between. Touch and separate goes
// enter, enter-exit and sends both messages; separate and touch goes stay, exit, stay and sends
// one stay; the last row goes enter, enter-exit, enter and sends a single enter.
TEST_F(ContactListener2D, PairStatesBetweenReportsDecideTheMessages)
{
    const struct
    {
        const char* name;
        float start;
        std::vector<float> rawSteps;
        Names expected;
        // Contacts expected in the first logged message. A contact that ends while its enter is
        // pending is kept for that enter, hence 1 in the first row; one that ends after a stay is
        // removed at once, hence 0 for the plain exit.
        size_t entries;
    } rows[] = {
        { "touch and separate in one report", kApart, { kTouching, kApart }, { "OnCollisionEnter2D", "OnCollisionExit2D" }, 1 },
        { "separate and touch again", kTouching, { kApart, kTouching }, { "OnCollisionStay2D" }, 1 },
        { "separate", kTouching, { kApart }, { "OnCollisionExit2D" }, 0 },
        { "touch, separate, touch again", kApart, { kTouching, kApart, kTouching }, { "OnCollisionEnter2D" }, 1 },
    };
    for (const auto& row : rows)
    {
        BoxCollider2D& wall = AddWall(0.0f);
        BoxCollider2D& mover = AddMover(row.start);
        // Reports the starting position first, so a row that starts out touching already has its
        // enter behind it when the raw steps begin.
        Manager().FixedUpdate();
        ClearLog();
        for (float x : row.rawSteps)
        {
            Place(mover, x);
            RawStep();
        }
        Listener().ReportContacts(nullptr, true);
        EXPECT_EQ(row.expected, Received(mover)) << row.name;
        EXPECT_EQ(row.expected, Received(wall)) << row.name;
        // Guards the access to the first message, so a row that sent nothing fails in the
        // comparisons above instead of reading past an empty log.
        if (!Physics2DTestHandler::s_Log.empty())
        {
            EXPECT_EQ(row.entries, Physics2DTestHandler::s_Log[0].contacts) << row.name;
        }
        DestroyObjectImmediate(wall.GetGameObject());
        DestroyObjectImmediate(mover.GetGameObject());
        // The rows share one listener, so a pair left over here would send messages into the next
        // row.
        EXPECT_EQ(0u, Listener().GetPairCount()) << row.name;
    }
}

// The mover's left edge is at 0.9 - 0.5 = 0.4. A wall of 1.5 reaches 0.75 and still touches, so a
// stay follows; a wall of 0.3 reaches only 0.15, so an exit follows. In neither case may the
// resize itself cause a second enter.
TEST_F(ContactListener2D, ABoxResizedInsideAMessageStaysWhileItTouches)
{
    const struct
    {
        float size;
        Names expected;
    } rows[] = { { 1.5f, { "OnCollisionEnter2D", "OnCollisionStay2D" } }, { 0.3f, { "OnCollisionEnter2D", "OnCollisionExit2D" } } };
    for (const auto& row : rows)
    {
        BoxCollider2D& wall = AddWall(0.0f);
        BoxCollider2D& mover = AddMover(kTouching);
        Physics2DTestHandler& handler = *static_cast<Physics2DTestHandler*>(mover.GetGameObject()->FindComponentOfType(Physics2DTestHandler::GetStaticTypeRecord()));
        handler.onMessage = [&](const Physics2DTestMessage& entry) {
            // Only the enter resizes the wall, so the message that follows shows the effect of
            // exactly one rebuild.
            if (entry.message == &EngineMessages::OnCollisionEnter2D)
                wall.SetSize(Vector2f(row.size, row.size));
        };
        ClearLog();
        Manager().FixedUpdate();
        // The first update sends the enter and resizes the wall inside it; this second one reports
        // what became of the pair.
        Manager().FixedUpdate();
        EXPECT_EQ(row.expected, Received(mover)) << row.size;
        DestroyObjectImmediate(wall.GetGameObject());
        DestroyObjectImmediate(mover.GetGameObject());
    }
}

TEST_F(ContactListener2D, RebuildsKeepTouchingPairsAndSleepersGetNoStay)
{
    BoxCollider2D& wall = AddWall(0.0f);
    BoxCollider2D& mover = AddMover(kTouching);
    Rigidbody2D& body = *mover.GetAttachedRigidbody(false);
    Manager().FixedUpdate();
    ClearLog();

    // A trigger flag changed while touching: the same pair, now a trigger.
    wall.SetIsTrigger(true);
    Manager().FixedUpdate();
    // A stay, and no collision exit or trigger enter: the record survives the flag change and only
    // the family of messages switches.
    EXPECT_EQ(Names{ "OnTriggerStay2D" }, Received(mover));
    EXPECT_EQ(Names{ "OnTriggerStay2D" }, Received(wall));
    EXPECT_EQ(&wall, Physics2DTestHandler::s_Log[0].collider);
    EXPECT_EQ(&mover, Physics2DTestHandler::s_Log[1].collider);
    wall.SetIsTrigger(false);
    // Uses up the change back to a solid pair, so that the cleared log below covers the sleeping
    // body alone.
    Manager().FixedUpdate();

    // Asleep against the ground body: no stay, on either side.
    ClearLog();
    body.SetSleeping(true);
    Manager().FixedUpdate();
    EXPECT_TRUE(Physics2DTestHandler::s_Log.empty());
    // Sleep silences the pair but does not end it; the record must remain for when the body wakes.
    EXPECT_EQ(1u, Listener().GetPairCount());
}

// Each type change is followed by one update, so the two stays on each side are one for the
// kinematic phase and one for the dynamic phase.
TEST_F(ContactListener2D, ABodyTypeChangeWhileTouchingSendsNeitherExitNorEnter)
{
    // Both boxes have dynamic bodies, so the pair still has one dynamic side while the other is
    // kinematic and the library keeps the contact.
    BoxCollider2D& other = AddMover(0.0f);
    BoxCollider2D& mover = AddMover(kTouching);
    Rigidbody2D& body = *mover.GetAttachedRigidbody(false);
    Manager().FixedUpdate();
    ClearLog();
    body.SetBodyType(kRigidbodyKinematic2D, false);
    Manager().FixedUpdate();
    body.SetBodyType(kRigidbodyDynamic2D, false);
    Manager().FixedUpdate();
    EXPECT_EQ((Names{ "OnCollisionStay2D", "OnCollisionStay2D" }), Received(mover));
    EXPECT_EQ((Names{ "OnCollisionStay2D", "OnCollisionStay2D" }), Received(other));
}

// The box sits on a child object but belongs to the parent's body, so three objects receive: the
// wall, the child with the collider and the parent with the body.
TEST_F(ContactListener2D, EachSideReceivesOnceAndAParentBodyGetsItsCopyAfter)
{
    Rigidbody2D& parent = AddBody([](Rigidbody2D& r) { r.m_GravityScale = 0.0f; }, Vector3f(kTouching, 0.0f, 0.0f));
    AddHandler(*parent.GetGameObject());
    GameObject& child = AddGameObject(Vector3f(kTouching, 0.0f, 0.0f), Quaternionf(), parent.GetGameObject());
    AddHandler(child);
    BoxCollider2D& box = AddBox(child);
    BoxCollider2D& wall = AddWall(0.0f);
    Manager().FixedUpdate();

    const std::vector<Physics2DTestMessage>& log = Physics2DTestHandler::s_Log;
    // An assertion, because the code below indexes up to the third message.
    ASSERT_EQ(3u, log.size());
    EXPECT_EQ(Names{ "OnCollisionEnter2D" }, Received(wall));
    EXPECT_EQ(Names{ "OnCollisionEnter2D" }, Received(&child));
    EXPECT_EQ(Names{ "OnCollisionEnter2D" }, Received(parent.GetGameObject()));
    // The rigid body's copy follows its collider's; both carry that side.
    const size_t childAt = log[0].receiver == &child ? 0 : 1;
    EXPECT_EQ(parent.GetGameObject(), log[childAt + 1].receiver);
    EXPECT_EQ(&box, log[childAt].collider);
    EXPECT_EQ(&box, log[childAt + 1].collider);
    EXPECT_EQ(&wall, log[childAt == 0 ? 2 : 0].collider);
}

TEST_F(ContactListener2D, ImmediateDestructionIsRefusedInsideMessages)
{
    BoxCollider2D& wall = AddWall(0.0f);
    BoxCollider2D& mover = AddMover(kTouching);
    // Far from the pair, so its fate cannot influence the contact being tested.
    GameObject& bystander = AddGameObject(Vector3f(20.0f, 0.0f, 0.0f));
    static_cast<Physics2DTestHandler*>(mover.GetGameObject()->FindComponentOfType(Physics2DTestHandler::GetStaticTypeRecord()))->destroyTarget =
        &bystander;
    Manager().FixedUpdate();
    // Makes sure that messages went out at all; with an empty log the loop below would pass
    // without checking anything.
    ASSERT_EQ(Names{ "OnCollisionEnter2D" }, Received(wall));
    for (const Physics2DTestMessage& entry : Physics2DTestHandler::s_Log)
        EXPECT_FALSE(entry.destroyed);
    // Looks the object up by ID, so its survival is confirmed independently of what the handler
    // logged.
    EXPECT_NE(nullptr, FindObjectInMemory(bystander.GetInstanceID()));
}

// Separates what arrives inside the disabling call from what the next update brings. With the
// setting on, the exit is sent within SetEnabled; with it off, it waits for the report;
// destruction sends no exit in either case.
TEST_F(ContactListener2D, DisablingReportsNowOrAtTheNextReportAndDestructionIsSilent)
{
    ScopedGlobalManager<Physics2DSettings> settings(kPhysics2DSettingsSlot, &TypeRecords::Physics2DSettings);
    settings->Reset();
    const struct
    {
        bool callbacksOnDisable;
        bool destroy;
        Names inTheCall;
        Names atTheReport;
    } rows[] = {
        { true, false, { "OnCollisionExit2D" }, {} },
        { false, false, {}, { "OnCollisionExit2D" } },
        { true, true, {}, {} },
        { false, true, {}, {} },
    };
    for (const auto& row : rows)
    {
        settings->m_CallbacksOnDisable = row.callbacksOnDisable;
        BoxCollider2D& wall = AddWall(0.0f);
        BoxCollider2D& mover = AddMover(kTouching);
        Manager().FixedUpdate();
        ClearLog();
        if (row.destroy)
            DestroyObjectImmediate(wall.GetGameObject());
        else
            wall.SetEnabled(false);
        EXPECT_EQ(row.inTheCall, Received(mover)) << row.callbacksOnDisable << row.destroy;
        // Cleared between the two checks, so an exit sent in the call is not counted again at the
        // report.
        ClearLog();
        Manager().FixedUpdate();
        EXPECT_EQ(row.atTheReport, Received(mover)) << row.callbacksOnDisable << row.destroy;
        EXPECT_EQ(0u, Listener().GetPairCount());
        // In the destroying rows the wall is already gone and its reference must not be used
        // again.
        if (!row.destroy)
            DestroyObjectImmediate(wall.GetGameObject());
        DestroyObjectImmediate(mover.GetGameObject());
    }
}

// The mover touches both walls, and its first stay disables the left one while the outer report is
// still sending. The nested report must neither cut short nor repeat the outer one.
TEST_F(ContactListener2D, ADisableInsideAReportLeavesTheOuterListWhole)
{
    ScopedGlobalManager<Physics2DSettings> settings(kPhysics2DSettingsSlot, &TypeRecords::Physics2DSettings);
    settings->Reset();
    settings->m_CallbacksOnDisable = true;
    BoxCollider2D& left = AddWall(0.0f);
    BoxCollider2D& right = AddWall(2.0f);
    // The faces meet exactly, at 0.5 and 1.5, without overlap; the library still counts that as
    // touching, which the pair count below confirms.
    BoxCollider2D& mover = AddMover(1.0f);
    Manager().FixedUpdate();
    ASSERT_EQ(2u, Listener().GetPairCount());
    ClearLog();
    Physics2DTestHandler& handler = *static_cast<Physics2DTestHandler*>(mover.GetGameObject()->FindComponentOfType(Physics2DTestHandler::GetStaticTypeRecord()));
    handler.onMessage = [&](const Physics2DTestMessage& entry) {
        // The mover receives a stay for each wall, so the enabled check limits the disabling to
        // the first of them.
        if (entry.message == &EngineMessages::OnCollisionStay2D && left.GetEnabled())
            left.SetEnabled(false);
    };
    Manager().FixedUpdate();
    // The nested report sent the left pair's exit at once; the outer list's
    // stays of both pairs all went out (pairs in no particular order).
    Names leftNames = Received(left);
    // The left wall's stay may come before or after the nested exit, depending on which pair is
    // sent first, so only the set of names is compared.
    std::sort(leftNames.begin(), leftNames.end());
    EXPECT_EQ((Names{ "OnCollisionExit2D", "OnCollisionStay2D" }), leftNames);
    EXPECT_EQ(Names{ "OnCollisionStay2D" }, Received(right));
    // Two stays from the outer list and one exit from the nested report.
    EXPECT_EQ(3u, Received(mover).size());
    EXPECT_EQ(1u, Listener().GetPairCount());
}

// The box sits two levels below the first body. Giving the middle object a body makes that one the
// box's owner, and the touching pair must report to the new body without a new enter.
TEST_F(ContactListener2D, APairFollowsItsColliderToANewBodyAndOutlivesTheOldOne)
{
    Rigidbody2D& top = AddBody([](Rigidbody2D& r) { r.m_GravityScale = 0.0f; }, Vector3f(kTouching, 0.0f, 0.0f));
    AddHandler(*top.GetGameObject());
    GameObject& middle = AddGameObject(Vector3f(kTouching, 0.0f, 0.0f), Quaternionf(), top.GetGameObject());
    AddHandler(middle);
    GameObject& bottom = AddGameObject(Vector3f(kTouching, 0.0f, 0.0f), Quaternionf(), &middle);
    AddBox(bottom);
    AddWall(0.0f);
    Manager().FixedUpdate();
    EXPECT_EQ(Names{ "OnCollisionEnter2D" }, Received(top.GetGameObject()));

    // A rigid body added between them takes the box over; the old one goes.
    Rigidbody2D& added = AddRigidbody(middle);
    // A body added by hand has gravity, which would pull the box away from its place.
    added.SetGravityScale(0.0f);
    // Fetched before the body is destroyed. Only the component goes; its game object and handler
    // remain, so the last check can show that they are no longer addressed.
    GameObject* former = top.GetGameObject();
    DestroyObjectImmediate(&top);
    ClearLog();
    Manager().FixedUpdate();
    // A stay although this object has never had an enter: the pair is identified by its colliders,
    // and the body is only looked up for delivery.
    EXPECT_EQ(Names{ "OnCollisionStay2D" }, Received(&middle));
    EXPECT_TRUE(Received(former).empty());
}

// Two kinematic bodies do not collide in the library by default. One body asking for full contacts
// is enough, whichever side it is on.
TEST_F(ContactListener2D, KinematicBodiesTouchOnlyWhenEitherAsksForFullContacts)
{
    const struct
    {
        bool fullFirst;
        bool fullSecond;
        Names expected;
    } rows[] = { { false, false, {} }, { true, false, { "OnCollisionEnter2D" } }, { false, true, { "OnCollisionEnter2D" } } };
    for (const auto& row : rows)
    {
        BoxCollider2D& first = AddMover(0.0f);
        BoxCollider2D& second = AddMover(kTouching);
        // Both flags are set before the type changes and before the first update, so the pair is
        // judged by them from the start.
        first.GetAttachedRigidbody(false)->m_UseFullKinematicContacts = row.fullFirst;
        second.GetAttachedRigidbody(false)->m_UseFullKinematicContacts = row.fullSecond;
        first.GetAttachedRigidbody(false)->SetBodyType(kRigidbodyKinematic2D, false);
        second.GetAttachedRigidbody(false)->SetBodyType(kRigidbodyKinematic2D, false);
        ClearLog();
        Manager().FixedUpdate();
        EXPECT_EQ(row.expected, Received(first)) << row.fullFirst << row.fullSecond;
        EXPECT_EQ(row.expected, Received(second)) << row.fullFirst << row.fullSecond;
        DestroyObjectImmediate(first.GetGameObject());
        DestroyObjectImmediate(second.GetGameObject());
        EXPECT_EQ(0u, Listener().GetPairCount());
    }
}

// Neither body is dynamic here, yet a trigger pair must still form between the moving sensor and
// the static wall.
TEST_F(ContactListener2D, AKinematicTriggerAndAStaticColliderExchangeEnterAndExit)
{
    BoxCollider2D& wall = AddWall(0.0f);
    BoxCollider2D& trigger = AddMover(kApart);
    trigger.SetIsTrigger(true);
    Rigidbody2D& body = *trigger.GetAttachedRigidbody(false);
    body.SetBodyType(kRigidbodyKinematic2D, false);
    Manager().FixedUpdate();
    // Confirms that the starting distance produces nothing, so the messages that follow come from
    // the move alone.
    ASSERT_TRUE(Physics2DTestHandler::s_Log.empty());

    Place(trigger, kTouching);
    Manager().FixedUpdate();
    // The first update brings the enter and this one the stay.
    Manager().FixedUpdate();
    EXPECT_EQ((Names{ "OnTriggerEnter2D", "OnTriggerStay2D" }), Received(wall));
    for (const Physics2DTestMessage& entry : Physics2DTestHandler::s_Log)
        EXPECT_EQ(entry.receiver == wall.GetGameObject() ? static_cast<Object*>(&trigger) : &wall, entry.collider);
    ClearLog();
    Place(trigger, kApart);
    Manager().FixedUpdate();
    EXPECT_EQ(Names{ "OnTriggerExit2D" }, Received(wall));
    EXPECT_EQ(Names{ "OnTriggerExit2D" }, Received(trigger));

    // Back in, then the trigger goes: its pair ends with it.
    Place(trigger, kTouching);
    // Restores the touching pair, so the destruction below has a live record to remove.
    Manager().FixedUpdate();
    DestroyObjectImmediate(trigger.GetGameObject());
    Manager().FixedUpdate();
    EXPECT_EQ(0u, Listener().GetPairCount());
}
}
