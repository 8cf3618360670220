/*
 * Steps small scenes and checks which shape pairs get reported as contacts or triggers, how filter
 * data, removals and changed bounds alter those pairs, and how materials combine and bounce. The
 * fixture places box actors of a chosen kind and then searches the reports recorded in `events`.
 * That record builds up over steps and scenes, so a test that looks at one phase clears it first.
 * Order of creation matters: a pair lists its shape with the lower id first, so tests that check
 * positions in a report add the floor before the bodies.
 */
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Physics/Library/LibraryInternal.h"
#include "Runtime/Physics/Library/PhysicsLibraryTestSupport.h"

namespace PhysicsLibTest
{
namespace
{
// Failure messages print these as numbers: 0 static, 1 kinematic, 2 dynamic.
enum Kind
{
    kStatic,
    kKinematic,
    kDynamic
};

class PairsAndEventsTest : public PhysicsLibraryTest
{
protected:
    // Places a unit box. A trigger gets the trigger flag instead of the simulation flag, never
    // both. A kinematic actor is a dynamic one with a flag set, so actor counts by type list it as
    // dynamic.
    RigidActor* Add(Scene& target, Kind kind, bool trigger, const Vector3f& position)
    {
        const uint32_t flags = trigger ? (kShapeTrigger | kShapeSceneQuery) : (kShapeSimulation | kShapeSceneQuery);
        if (kind == kStatic)
            return AddStatic(target, kUnitBox, position, Quaternionf(), flags);
        RigidDynamic* body = AddDynamic(target, kUnitBox, position, 1.0f, flags);
        // Written for both remaining kinds, so a kDynamic body has the flag explicitly cleared.
        body->setRigidBodyFlag(kRigidBodyKinematic, kind == kKinematic);
        return body;
    }

    // Accepts the two shapes in either order, because the report orders them by age and not by the
    // caller's arguments. `event` is a mask: one shared bit is enough.
    bool HasContact(Shape* a, Shape* b, uint16_t event) const
    {
        for (const RecordedContact& c : events.contacts)
            if ((c.events & event) != 0 && ((c.shapes[0] == a && c.shapes[1] == b) || (c.shapes[0] == b && c.shapes[1] == a)))
                return true;
        return false;
    }

    // A scene whose pairs take their flags from the constant block.
    Scene* MakeFlaggedScene(uint32_t flags);

    // Unlike HasContact, this keeps the roles apart: the trigger must be reported as the trigger.
    // The status must match exactly, not just share a bit.
    bool HasTrigger(Shape* trigger, Shape* other, uint32_t status) const
    {
        for (const TriggerPair& t : events.triggers)
            if (t.triggerShape == trigger && t.otherShape == other && t.status == status)
                return true;
        return false;
    }
};

TEST_F(PairsAndEventsTest, PairTableOfBodyKindsAndTriggers)
{
    // Without gravity, the pairs meet only because of where they are placed.
    Scene* weightless = MakeScene(Vector3f());
    struct Side
    {
        Kind kind;
        bool trigger;
    };
    const Side sides[] = {{kStatic, false}, {kStatic, true}, {kKinematic, false}, {kKinematic, true}, {kDynamic, false}, {kDynamic, true}};
    struct Placed
    {
        Side a, b;
        Shape* shapeA;
        Shape* shapeB;
    };
    std::vector<Placed> placed;
    float x = 0.0f;
    for (const Side& a : sides)
        for (const Side& b : sides)
        {
            RigidActor* actorA = Add(*weightless, a.kind, a.trigger, Vector3f(x, 0, 0));
            // Centres 0.9 apart make two unit boxes overlap by 0.1. The step of 10 along X keeps
            // each case clear of its neighbours.
            RigidActor* actorB = Add(*weightless, b.kind, b.trigger, Vector3f(x, 0.9f, 0));
            placed.push_back(Placed{a, b, FirstShape(*actorA), FirstShape(*actorB)});
            x += 10.0f;
        }
    // Six sides against six give 36 cases and 72 actors. Two of the six sides are static, so a
    // third of the actors, 24, are static, and the other 48 include the kinematic ones.
    EXPECT_EQ(6u * 6u * 2u, weightless->getNbActors(kActorTypeStatic | kActorTypeDynamic));
    EXPECT_EQ(6u * 6u * 2u / 3u, weightless->getNbActors(kActorTypeStatic));
    RigidActor* firstTwo[2] = {};
    ASSERT_EQ(2u, weightless->getActors(kActorTypeDynamic, firstTwo, 2));
    // Added in order: the first dynamic actors are the kinematic sides of the third and fourth cases.
    EXPECT_EQ(placed[2].shapeB->getActor(), firstTwo[0]);
    EXPECT_EQ(placed[3].shapeB->getActor(), firstTwo[1]);
    Step(*weightless);
    for (const Placed& p : placed)
    {
        const bool anyTrigger = p.a.trigger || p.b.trigger;
        // A contact needs a truly dynamic side: dynamic against kinematic touches, kinematic
        // against static or kinematic does not. These two lines restate the fixed rules of
        // SceneImpl::AllowPair.
        const bool contactExpected = !anyTrigger && (p.a.kind == kDynamic || p.b.kind == kDynamic);
        // Exactly one side must be a trigger, and one side must be able to move. A kinematic
        // trigger over a static box therefore reports, although two solid boxes of those kinds
        // would not.
        const bool triggerExpected = p.a.trigger != p.b.trigger && (p.a.kind != kStatic || p.b.kind != kStatic);
        EXPECT_EQ(contactExpected, HasContact(p.shapeA, p.shapeB, kPairTouchFound)) << p.a.kind << p.a.trigger << " " << p.b.kind << p.b.trigger;
        // With no trigger, or with two, the roles are arbitrary, which does no harm as no trigger
        // report is expected then.
        Shape* trigger = p.a.trigger ? p.shapeA : p.shapeB;
        Shape* other = p.a.trigger ? p.shapeB : p.shapeA;
        EXPECT_EQ(triggerExpected, HasTrigger(trigger, other, kPairTouchFound)) << p.a.kind << p.a.trigger << " " << p.b.kind << p.b.trigger;
    }
}

TEST_F(PairsAndEventsTest, CompoundWithSolidAndTriggerChildOnAStaticBoxGivesOneContactAndOneTriggerPair)
{
    RigidActor* floor = Add(*scene, kStatic, false, Vector3f(0, -0.5f, 0));
    // The solid box reaches down to 0.49 - 0.5 = -0.01, just into the floor, whose top is at 0.
    // The trigger sphere below reaches 0.49 - 0.3 - 0.6 = -0.41, so both children overlap the
    // floor from the first step.
    RigidDynamic* body = physics->createRigidDynamic(Pose{Quaternionf(), Vector3f(0, 0.49f, 0)});
    Shape* solid = body->createShape(kUnitBox, *material);
    Shape* trigger = body->createShape(Geometry::Sphere(0.6f), *material, kShapeTrigger | kShapeSceneQuery);
    trigger->setLocalPose(Pose{Quaternionf(), Vector3f(0, -0.3f, 0)});
    RigidBodyExt::setMassAndUpdateInertia(*body, 1.0f);
    scene->addActor(*body);
    actors.push_back(body);
    Step(*scene);
    // The exact count matters: the trigger child must not add a contact of its own beside the
    // solid one.
    ASSERT_EQ(1u, events.contacts.size());
    EXPECT_EQ(FirstShape(*floor), events.contacts[0].shapes[0]);  // the older shape first
    EXPECT_EQ(solid, events.contacts[0].shapes[1]);
    EXPECT_FALSE(events.contacts[0].points.empty());
    for (const ContactPairPoint& point : events.contacts[0].points)
        EXPECT_NEAR(-1.0f, point.normal.y, 1e-4f);  // from the body (second) towards the floor (first)
    ASSERT_EQ(1u, events.triggers.size());
    EXPECT_EQ(trigger, events.triggers[0].triggerShape);
    EXPECT_EQ(FirstShape(*floor), events.triggers[0].otherShape);
    EXPECT_EQ(body, events.triggers[0].triggerActor);
}

TEST_F(PairsAndEventsTest, RewritingFilterDataToSuppressEndsATouchAsLost)
{
    RigidActor* floor = Add(*scene, kStatic, false, Vector3f(0, -0.5f, 0));
    RigidActor* box = Add(*scene, kDynamic, false, Vector3f(0, 0.5f, 0));
    Step(*scene, 2);
    ASSERT_TRUE(HasContact(FirstShape(*box), FirstShape(*floor), kPairTouchFound));
    events.Clear();
    FilterData data;
    data.word2 = 0x10;
    // Writing the data outdates the pair's kept answer, so AllowPair asks the shader again at the
    // next step although the boxes have not moved.
    FirstShape(*box)->setSimulationFilterData(data);
    Step(*scene);
    // The loss is still reported because a refused pair keeps the flags it had while it was
    // allowed.
    ASSERT_EQ(1u, events.contacts.size());
    EXPECT_EQ(kPairTouchLost, events.contacts[0].events);
    events.Clear();
    Step(*scene, 10);
    EXPECT_TRUE(events.contacts.empty());
    EXPECT_LT(box->getGlobalPose().p.y, 0.4f);  // no longer held up
}

// The constant block names the pair flags to ask for.
uint32_t FlagsFromBlock(uint32_t, FilterData, uint32_t, FilterData, uint32_t& pairFlags, const void* block, uint32_t size)
{
    // Stays 0 when the block has another size, which leaves only kPairDiscrete.
    uint32_t flags = 0;
    if (size == sizeof(flags))
        std::memcpy(&flags, block, sizeof(flags));
    // Replaces the flags AllowPair passed in rather than adding to them. Its default
    // kPairSolveContact is gone unless the block names it.
    pairFlags = kPairDiscrete | flags;
    return kFilterDefault;
}



// The block handed over is the address of a parameter that ends with this call. When the shader
// runs later, AllowPair gives it the scene's own shaderData array.
Scene* PairsAndEventsTest::MakeFlaggedScene(uint32_t flags)
{
    SceneDesc desc;
    desc.gravity = Vector3f(0, -9.81f, 0);
    desc.filterShader = FlagsFromBlock;
    desc.filterShaderData = &flags;
    desc.filterShaderDataSize = sizeof(flags);
    desc.simulationEventCallback = &events;
    Scene* flagged = physics->createScene(desc);
    scenes.push_back(flagged);
    return flagged;
}

TEST_F(PairsAndEventsTest, APairNotAskedToSolveReportsButHoldsNothingUp)
{
    // Leaves out kPairSolveContact, so the touch is found but no force answers it and the box
    // sinks through the floor.
    Scene* unsolved = MakeFlaggedScene(kPairTouchFound);
    RigidActor* floor = Add(*unsolved, kStatic, false, Vector3f(0, -0.5f, 0));
    RigidActor* box = Add(*unsolved, kDynamic, false, Vector3f(0, 0.5f, 0));
    Step(*unsolved, 10);
    EXPECT_TRUE(HasContact(FirstShape(*floor), FirstShape(*box), kPairTouchFound));
    EXPECT_LT(box->getGlobalPose().p.y, 0.4f);
}

TEST_F(PairsAndEventsTest, FoundPersistsAndLostAreReportedOnlyAsFlagged)
{
    // Each set goes through three touching steps and one after the teleport. The first must give
    // found, persists, persists, lost; the second found, lost; the third lost alone; the last
    // nothing, though its contact is still solved.
    const uint32_t flagSets[] = {kPairTouchFound | kPairTouchPersists | kPairTouchLost, kPairTouchFound | kPairTouchLost, kPairTouchLost, 0};
    for (uint32_t reports : flagSets)
    {
        const uint32_t flags = kPairSolveContact | reports;
        Scene* flagged = MakeFlaggedScene(flags);
        Add(*flagged, kStatic, false, Vector3f(0, -0.5f, 0));
        RigidActor* box = Add(*flagged, kDynamic, false, Vector3f(0, 0.5f, 0));
        // All four scenes record into the same `events`, so the reports of the previous set must
        // go first.
        events.Clear();
        Step(*flagged, 3);
        // Moves the box's underside to 4.5, far above the floor, so the next step can only end the
        // touch.
        box->setGlobalPose(Pose{Quaternionf(), Vector3f(0, 5, 0)});
        Step(*flagged);
        std::vector<uint16_t> seen;
        for (const RecordedContact& c : events.contacts)
            seen.push_back(c.events);
        std::vector<uint16_t> expected;
        if (flags & kPairTouchFound)
            expected.push_back(kPairTouchFound);
        if (flags & kPairTouchPersists)
            expected.insert(expected.end(), 2, kPairTouchPersists);
        if (flags & kPairTouchLost)
            expected.push_back(kPairTouchLost);
        // Compares the whole sequence, so an extra, missing or misplaced report fails as well.
        EXPECT_EQ(expected, seen) << reports;
    }
}

// The broadphase pairs of a collision object, counted in the scene's cache.
int CachedPairsOf(Scene& target, const btCollisionObject* object)
{
    // A cached pair means overlapping broadphase bounds, not a touch, and the object's proxy can
    // be on either side of it.
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    btBroadphasePairArray& cached = Impl(target).broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    int count = 0;
    for (int i = 0; i < cached.size(); ++i)
        count += cached[i].m_pProxy0 == proxy || cached[i].m_pProxy1 == proxy ? 1 : 0;
    return count;
}

// A unit box over a 3 x 3 grid of unit tiles overlaps all nine; shrunk to a
// quarter it keeps no pair of the old bounds and, fallen, overlaps only the
// tile under it, grown back it finds the nine again, and a body that loses its
// wide collider keeps only the pairs of the shape left. Each stale pair
// would cost a narrowphase test a step while the body rests.
TEST_F(PairsAndEventsTest, ABodyWhoseBoundsShrankKeepsOnlyThePairsItsNewBoundsOverlap)
{
    // The tiles cover -1.5 to 1.5 with their tops at 0. The box spans -0.5 to 0.5 and so only
    // meets the edges of the outer eight, which is enough for bounds to overlap.
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z)
            Add(*scene, kStatic, false, Vector3f(static_cast<float>(x), -0.5f, static_cast<float>(z)));
    RigidDynamic* box = AddDynamic(*scene, kUnitBox, Vector3f(0, 0.5f, 0));
    const btCollisionObject* body = Impl(*box).body;
    Step(*scene);
    EXPECT_EQ(9, CachedPairsOf(*scene, body));
    Shape& shape = *FirstShape(*box);
    // The arguments are half extents. The centre stays at 0.5, so the underside rises to 0.25 and
    // no tile is reached. The count is read without a step, so the refit must happen inside the
    // call.
    shape.setGeometry(Geometry::Box(Vector3f(0.25f, 0.25f, 0.25f)));
    // Lifted clear of the tiles until it falls onto the middle one.
    EXPECT_EQ(0, CachedPairsOf(*scene, body));
    Step(*scene, 30);
    EXPECT_EQ(1, CachedPairsOf(*scene, body));
    EXPECT_NEAR(0.25f, box->getGlobalPose().p.y, 2e-2f);
    // The centre now rests near 0.25, so the grown box reaches down to about -0.25 and out to the
    // edges of the outer tiles again.
    shape.setGeometry(kUnitBox);
    EXPECT_EQ(9, CachedPairsOf(*scene, body));

    // The plate's underside is near 0.15, above the tiles. The body has one volume around both
    // children, though: the small box takes it down to the tiles and the plate out to 1, which
    // makes nine pairs.
    Shape* wide = box->createShape(Geometry::Box(Vector3f(1.0f, 0.1f, 1.0f)), *material);
    shape.setGeometry(Geometry::Box(Vector3f(0.25f, 0.25f, 0.25f)));
    EXPECT_EQ(9, CachedPairsOf(*scene, body));
    box->detachShape(*wide);
    EXPECT_EQ(1, CachedPairsOf(*scene, body));
    Step(*scene, 10);
    // Resting must not bring the dropped pairs back.
    EXPECT_EQ(1, CachedPairsOf(*scene, body));
    EXPECT_TRUE(errors.codes.empty());
}

TEST_F(PairsAndEventsTest, RemovalsReportLostWithRemovalFlagsAtTheNextFetch)
{
    // Added first, so the floor's shape is the first of both pairs and the removed shapes are the
    // second. The boxes stand 3 apart and do not touch each other.
    AddStatic(*scene, Geometry::Box(Vector3f(5, 0.5f, 5)), Vector3f(0, -0.5f, 0));
    RigidActor* box = Add(*scene, kDynamic, false, Vector3f(0, 0.5f, 0));
    RigidActor* other = Add(*scene, kDynamic, false, Vector3f(3, 0.5f, 0));
    Step(*scene, 2);
    // Taken before the detach, after which the actor no longer lists the shape. From then on the
    // pointer serves only for comparison.
    Shape* boxShape = FirstShape(*box);
    events.Clear();
    box->detachShape(*boxShape);
    scene->removeActor(*other);
    EXPECT_TRUE(events.contacts.empty());  // nothing before the fetch
    Step(*scene);
    ASSERT_EQ(2u, events.contacts.size());
    EXPECT_EQ(kPairTouchLost, events.contacts[0].events);
    EXPECT_EQ(boxShape, events.contacts[0].shapes[1]);
    // A detached shape leaves its actor in place, so only the shape flag is set. Removing an
    // actor, as in the second report, sets the shape flag and the header flag.
    EXPECT_EQ(kPairRemovedShape1, events.contacts[0].flags);
    EXPECT_EQ(0, events.contacts[0].headerFlags);
    EXPECT_EQ(FirstShape(*other), events.contacts[1].shapes[1]);
    EXPECT_EQ(kPairRemovedShape1, events.contacts[1].flags);
    EXPECT_EQ(kHeaderRemovedActor1, events.contacts[1].headerFlags);
}

TEST(PhysicsLibraryMaterials, TheLargerCombineModeDecides)
{
    struct Case
    {
        int32_t modeA, modeB;
        float expected;
    };
    const float a = 0.2f, b = 0.8f;
    // The cases put the larger mode on either side, so the result must not depend on argument
    // order. For example, min with multiply gives 0.2 * 0.8 = 0.16, and max with min gives 0.8.
    const Case cases[] = {{kCombineAverage, kCombineAverage, 0.5f}, {kCombineAverage, kCombineMin, 0.2f}, {kCombineMin, kCombineMultiply, 0.16f},
        {kCombineMax, kCombineMin, 0.8f}, {kCombineMultiply, kCombineAverage, 0.16f}, {kCombineMin, kCombineMax, 0.8f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, CombineMaterialValues(a, c.modeA, b, c.modeB)) << c.modeA << " " << c.modeB;
}

TEST_F(PairsAndEventsTest, BouncesOnlyAboveTheBounceThreshold)
{
    Material* bouncy = physics->createMaterial(0.0f, 0.0f, 1.0f);
    bouncy->setRestitutionCombineMode(kCombineMax);
    struct Case
    {
        float dropSpeed;
        bool bounces;
    };
    // One speed below the threshold of 2 set for each scene, and one above it.
    const Case cases[] = {{1.0f, false}, {4.0f, true}};
    for (const Case& c : cases)
    {
        Scene* target = MakeScene(Vector3f());
        target->setBounceThresholdVelocity(2.0f);
        AddStatic(*target, Geometry::Box(Vector3f(5, 0.5f, 5)), Vector3f(0, -0.5f, 0), Quaternionf(), kShapeSimulation | kShapeSceneQuery, bouncy);
        // The ball starts 0.05 above the floor. With no gravity it meets the floor at about the
        // speed it was given.
        RigidDynamic* ball = AddDynamic(*target, Geometry::Sphere(0.5f), Vector3f(0, 0.55f, 0), 1.0f, kShapeSimulation | kShapeSceneQuery, bouncy);
        ball->setLinearVelocity(Vector3f(0, -c.dropSpeed, 0));
        Step(*target, 10);
        if (c.bounces)
            EXPECT_GT(ball->getLinearVelocity().y, 0.5f * c.dropSpeed);
        else
            EXPECT_LT(ball->getLinearVelocity().y, 0.1f);
    }
    bouncy->release();
}

// A ball dropped from h on a floor of the same material rises to e²·h after
// its first bounce and e⁴·h after the second: the bounce returns e times the
// speed it met the floor with, never the speed the step's gravity would add.
TEST_F(PairsAndEventsTest, ABounceReturnsTheRestitutionOfTheApproachSpeed)
{
    struct Case
    {
        float restitution;
        int32_t combine;
        float effective;
    };
    // Ball and floor share the material, so averaging gives back its own restitution, while
    // multiplying squares it: 0.8 * 0.8 = 0.64.
    const Case cases[] = {{1.0f, kCombineAverage, 1.0f}, {0.9f, kCombineAverage, 0.9f}, {0.8f, kCombineAverage, 0.8f}, {0.8f, kCombineMultiply, 0.64f}};
    const float drop = 2.0f, radius = 0.25f;
    for (const Case& c : cases)
    {
        Material* bouncy = physics->createMaterial(0.0f, 0.0f, c.restitution);
        bouncy->setRestitutionCombineMode(c.combine);
        Scene* target = MakeScene();
        AddStatic(*target, Geometry::Box(Vector3f(5, 0.5f, 5)), Vector3f(0, -0.5f, 0), Quaternionf(), kShapeSimulation | kShapeSceneQuery, bouncy);
        // The radius is added so that the ball's lowest point, not its centre, starts at the drop
        // height.
        RigidDynamic* ball = AddDynamic(*target, Geometry::Sphere(radius), Vector3f(0, drop + radius, 0), 1.0f, kShapeSimulation | kShapeSceneQuery, bouncy);
        std::vector<float> peaks;
        float highest = 0.0f;
        bool rising = false;
        // The step limit ends the loop for a ball that never bounces twice, and the count check
        // below then fails.
        for (int step = 0; step < 1000 && peaks.size() < 2; ++step)
        {
            Step(*target);
            const float height = ball->getGlobalPose().p.y - radius;
            const float speed = ball->getLinearVelocity().y;
            if (speed > 0.0f)
            {
                rising = true;
                highest = std::max(highest, height);
            }
            else if (rising)
            {
                // The step that ends the rise can still be the highest sample, so it is compared
                // too.
                peaks.push_back(std::max(highest, height));
                rising = false;
                highest = 0.0f;
            }
        }
        ASSERT_EQ(2u, peaks.size()) << c.restitution;
        float ideal = drop;
        for (size_t i = 0; i < peaks.size(); ++i)
        {
            // Height goes with the square of speed. For 0.9 the peaks are 2 * 0.81 = 1.62 and then
            // about 1.312; for 0.64 they are about 0.819 and 0.336.
            ideal *= c.effective * c.effective;
            EXPECT_NEAR(ideal, peaks[i], 0.02f * ideal) << "bounce " << i + 1 << ", restitution " << c.restitution << " combine " << c.combine;
            // The 2 percent tolerance alone would let a ball of restitution 1 rise to 2.04, so
            // gained height is ruled out separately.
            EXPECT_LE(peaks[i], drop) << "bounce " << i + 1 << ", restitution " << c.restitution;
        }
        bouncy->release();
    }
}

}
}
