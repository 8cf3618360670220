// The collider base over real scenes: which actor carries the shape, its
// filter words and report bits, triggers, the enabled and active state,
// ignore lists and material references.
#include <cmath>
#include <gtest/gtest.h>
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Player/UnusedAssets/GarbageCollector.h"
#include "Runtime/Player/UnusedAssets/UnusedAssetScanFunctions.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Turns a message into its bit in a supported-message mask, so several handlers combine with `|`.
// The shift is defined only for message indices 0 to 31.
uint32_t MessageBitOf(const MessageIdentifier& message)
{
    return 1u << message.messageIndex;
}

// Compares component by component with an absolute tolerance of 1e-5, since the poses pass through
// quaternion and matrix arithmetic and need not match bit for bit. The streamed axis number shows
// which component failed.
void ExpectColliderNear(const Vector3f& expected, const Vector3f& actual)
{
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(expected[axis], actual[axis], 1e-5f) << "axis " << axis;
}

// Adds nothing to the base fixture. It gives these tests their own suite name, while the scene,
// the manager and the helpers that build GameObjects come from PhysicsWorldTest.
class ColliderTest : public PhysicsWorldTest
{
};

// The collider's own body first, then the nearest ancestor's, else a static
// actor of its own whose user data is null.
TEST_F(ColliderTest, TheShapeHangsOnTheNearestActiveBodyElseOnItsOwnStaticActor)
{
    // Each row puts bodies on some levels of a three-level chain with the collider always on the
    // leaf. Since expectedOwner indexes the owners array below, the two orders must stay in step;
    // -1 stands for no body at all.
    const struct
    {
        const char* name;
        bool rootBody, middleBody, leafBody;
        int expectedOwner;  // 0 root, 1 middle, 2 leaf, -1 static
    } rows[] = {
        { "own body", true, true, true, 2 },
        { "parent's body", true, true, false, 1 },
        { "grandparent's body", true, false, false, 0 },
        { "no body", false, false, false, -1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A braced list cannot be an operand of `?:`, so both branches name the initializer_list
        // type. The arrays behind these lists last only until the end of the full expression, so a
        // list must not be kept after the call.
        GameObject& root = AddGameObject("Root", row.rootBody ? std::initializer_list<const char*>{ "Transform", "Rigidbody" } : std::initializer_list<const char*>{ "Transform" });
        GameObject& middle = AddGameObject("Middle", row.middleBody ? std::initializer_list<const char*>{ "Transform", "Rigidbody" } : std::initializer_list<const char*>{ "Transform" }, &root);
        GameObject& leaf = AddGameObject("Leaf", row.leafBody ? std::initializer_list<const char*>{ "Transform", "Rigidbody", "BoxCollider" } : std::initializer_list<const char*>{ "Transform", "BoxCollider" }, &middle);
        BoxCollider& box = ComponentOf<BoxCollider>(leaf);
        ASSERT_NE(nullptr, box.GetShape());
        GameObject* owners[] = { &root, &middle, &leaf };
        // The static row expects null, and this one value then drives all three ownership checks
        // below: the collider's answer, the actor's user data and the actor's kind.
        Rigidbody* expected = row.expectedOwner < 0 ? nullptr : &ComponentOf<Rigidbody>(*owners[row.expectedOwner]);
        EXPECT_EQ(expected, box.GetRigidbody());
        // User data is an untyped pointer, so this compares plain addresses. It also ties the
        // library side to the engine side: the actor must lead back to the same body that the
        // collider reports.
        EXPECT_EQ(expected, box.GetShape()->getActor()->getUserData());
        // With a body the line reads false == !true, without one true == !false, so a dynamic
        // actor is demanded exactly when a body is expected.
        EXPECT_EQ(expected == nullptr, !box.GetShape()->getActor()->isDynamic());
        EXPECT_EQ(&box, box.GetShape()->getUserData());
    }
}

TEST_F(ColliderTest, UnderAnInactiveParentTheShapeWaitsForTheParentToActivate)
{
    GameObject& parent = AddGameObject("Parent", { "Transform", "Rigidbody" });
    // The parent is switched off before the child exists, so the collider is added to a GameObject
    // that was never active in the hierarchy. That covers the path where no shape was ever built,
    // unlike a release on deactivation.
    parent.SetActive(false);
    GameObject& child = AddGameObject("Child", { "Transform" }, &parent);
    AddComponentsByName(child, { "BoxCollider" });
    BoxCollider& box = ComponentOf<BoxCollider>(child);
    EXPECT_EQ(nullptr, box.GetShape());
    // One call wakes both the body and the collider below it. The checks look at the end state
    // only: whichever of the two wakes first, the shape must end on the parent's body and not on a
    // static actor.
    parent.SetActive(true);
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(&ComponentOf<Rigidbody>(parent), box.GetRigidbody());
}

// A move under another body rebuilds the shape there; a move within the
// same body keeps the shape, changes its local pose and, for a collider
// below the body's GameObject, the body's mass frame.
TEST_F(ColliderTest, ReparentingRebuildsOnAnotherBodyAndOnlyRepositionsWithinTheSameOne)
{
    GameObject& first = AddGameObject("First", { "Transform", "Rigidbody" }, nullptr, Vector3f(0, 0, 0));
    GameObject& second = AddGameObject("Second", { "Transform", "Rigidbody" }, nullptr, Vector3f(10, 0, 0));
    GameObject& holder = AddGameObject("Holder", { "Transform" }, &first, Vector3f(1, 0, 0));
    GameObject& leaf = AddGameObject("Leaf", { "Transform", "BoxCollider" }, &first, Vector3f(2, 0, 0));
    BoxCollider& box = ComponentOf<BoxCollider>(leaf);
    Rigidbody& firstBody = ComponentOf<Rigidbody>(first);
    // The first body stands unrotated at the origin, so local poses equal world positions here.
    // The leaf's box is its only shape, which puts the centre of mass at the centre of that box,
    // (2, 0, 0).
    ASSERT_EQ(&firstBody, box.GetRigidbody());
    ExpectColliderNear(Vector3f(2, 0, 0), box.GetShape()->getLocalPose().p);
    ExpectColliderNear(Vector3f(2, 0, 0), firstBody.GetActor()->getCMassLocalPose().p);

    // Kept to compare identity after the next move: an equal pointer shows that the shape was
    // moved and not rebuilt.
    PhysicsLib::Shape* shape = box.GetShape();
    // Keeping local values moves the leaf in the world: its local (2, 0, 0) now counts from the
    // holder at x = 1, giving x = 3. The nearest body is still the first one, so only the pose and
    // the mass frame may change.
    leaf.FindTransform()->SetParent(holder.FindTransform(), kLocalValuesStay);
    EXPECT_EQ(shape, box.GetShape());
    ExpectColliderNear(Vector3f(3, 0, 0), box.GetShape()->getLocalPose().p);
    ExpectColliderNear(Vector3f(3, 0, 0), firstBody.GetActor()->getCMassLocalPose().p);

    // This time the world position is kept, so the leaf stays at x = 3 while its new body stands
    // at x = 10. The local pose is therefore 3 - 10 = -7.
    leaf.FindTransform()->SetParent(second.FindTransform(), kWorldPositionStays);
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(&ComponentOf<Rigidbody>(second), box.GetRigidbody());
    ExpectColliderNear(Vector3f(-7, 0, 0), box.GetShape()->getLocalPose().p);
    // The old actor must have given up its only shape; one left behind would go on colliding and
    // weighing for the wrong body.
    EXPECT_EQ(0u, firstBody.GetActor()->getNbShapes());
}

TEST_F(ColliderTest, TheLocalPoseIsRelativeToTheBodyTransformWithoutScale)
{
    GameObject& body = AddGameObject("Body", { "Transform", "Rigidbody" }, nullptr, Vector3f(1, 2, 3));
    Transform& bodyTransform = *body.FindTransform();
    // A turn of 90 degrees about Y: y and w are the sine and cosine of the half angle, 45 degrees.
    const Quaternionf quarterTurn(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    bodyTransform.SetRotation(quarterTurn);
    // The scale is there to be ignored. If it entered the local pose, the offset of 3 would come
    // out as 1.5.
    bodyTransform.SetLocalScale(Vector3f(2, 2, 2));
    // The position given is in world space: (1, 2, 0) less the body's (1, 2, 3) is the offset (0,
    // 0, -3).
    GameObject& leaf = AddGameObject("Leaf", { "Transform", "BoxCollider" }, &body, Vector3f(1, 2, 0));
    BoxCollider& box = ComponentOf<BoxCollider>(leaf);
    // Undoing the body's quarter turn about Y maps x to -z and z to x, so the offset (0, 0, -3)
    // becomes (3, 0, 0).
    const PhysicsLib::Pose local = box.GetShape()->getLocalPose();
    // World offset (0, 0, -3) seen from a body turned a quarter about Y; the
    // collider kept its world rotation, so it is turned back against it.
    ExpectColliderNear(Vector3f(3, 0, 0), local.p);
    // The expected rotation is the inverse turn, with y = -0.7071 and w = 0.7071, so y * w is -0.5
    // and the quotient -1. Testing the product accepts both q and -q, which are the same rotation.
    EXPECT_NEAR(-1.0f, local.q.y * local.q.w / (0.70710677f * 0.70710677f), 1e-5f);
}

// Word0: layer and report bits; words 1 and 3: the collider's address;
// word2: the actor kind, continuous detection and disabled collisions.
TEST_F(ColliderTest, FilterWordsCarryTheLayerTheAddressAndTheBodySettings)
{
    // The word2 column adds up from single bits: 1 static, 2 with a body, 4 continuous, 8 more for
    // continuous dynamic and 0x10 for detection off. Continuous dynamic is 2 + 4 + 8 = 0xE, and
    // detection off on a discrete body is 2 + 0x10 = 0x12.
    const struct
    {
        const char* name;
        bool body;
        int32_t mode;
        bool detect;
        uint32_t word2;
    } rows[] = {
        { "static", false, 0, true, 0x1 },
        { "discrete", true, 0, true, 0x2 },
        { "continuous", true, 1, true, 0x6 },
        { "continuous dynamic", true, 2, true, 0xE },
        { "detection off", true, 0, false, 0x12 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        GameObject& holder = AddGameObject("Holder", row.body ? std::initializer_list<const char*>{ "Transform", "Rigidbody" } : std::initializer_list<const char*>{ "Transform" });
        // Layer, mode and detection are all set before the collider is added, so the words checked
        // first are those written when the shape is built. The rewrite of a live shape is tested
        // separately at the end of the loop.
        holder.SetLayer(9);
        if (row.body)
        {
            Rigidbody& body = ComponentOf<Rigidbody>(holder);
            body.SetCollisionDetectionMode(row.mode);
            body.SetDetectCollisions(row.detect);
        }
        AddComponentsByName(holder, { "BoxCollider" });
        BoxCollider& box = ComponentOf<BoxCollider>(holder);
        // Widened to 64 bits so that the shift by 32 below stays defined even where a pointer has
        // only 32 bits.
        const uint64_t address = reinterpret_cast<uintptr_t>(&box);
        const PhysicsLib::FilterData simulation = box.GetShape()->getSimulationFilterData();
        const PhysicsLib::FilterData query = box.GetShape()->getQueryFilterData();
        // Exactly the layer: nothing on this GameObject handles collisions, so no report bits may
        // appear beside it.
        EXPECT_EQ(9u, simulation.word0);
        EXPECT_EQ(static_cast<uint32_t>(address), simulation.word1);
        EXPECT_EQ(static_cast<uint32_t>(address >> 32), simulation.word3);
        EXPECT_EQ(row.word2, simulation.word2);
        // The query data shares the layer and the address but leaves word2 at 0, so actor kind and
        // detection settings must not leak into it. The extra parentheses keep the macro from
        // splitting the braced value at its commas.
        EXPECT_EQ((PhysicsLib::FilterData{ 9u, simulation.word1, 0u, simulation.word3 }), query);
        EXPECT_EQ(&box, Collider::FromFilterData(simulation));
        // Changing the body's settings later rewrites the live shapes.
        if (row.body)
        {
            Rigidbody& body = ComponentOf<Rigidbody>(holder);
            body.SetDetectCollisions(!row.detect);
            // Flipping detection must toggle bit 0x10 and nothing else: 0x2 becomes 0x12, 0x12
            // becomes 0x2, and the continuous bits in 0x6 and 0xE survive.
            EXPECT_EQ(row.word2 ^ 0x10u, box.GetShape()->getSimulationFilterData().word2);
        }
    }
}

// A stay handler gives 0x21c00, enter or exit alone 0x21400; the handler
// may sit on the collider's GameObject or on its body's. Added to a static
// collider's GameObject later, the bits follow at once.
TEST_F(ColliderTest, ReportBitsFollowTheCollisionHandlers)
{
    // The bits column leaves out the layer, which is or-ed in at the checks. Stay differs from
    // enter and exit by the single bit 0x800, and having enter as well as stay adds nothing. The
    // last row makes sure that trigger handlers ask for no contact reports.
    const struct
    {
        const char* name;
        uint32_t mask;
        bool onBody;
        uint32_t bits;
    } rows[] = {
        { "stay on the collider", MessageBitOf(EngineMessages::OnCollisionStay), false, 0x21c00 },
        { "enter on the collider", MessageBitOf(EngineMessages::OnCollisionEnter), false, 0x21400 },
        { "exit on the body", MessageBitOf(EngineMessages::OnCollisionExit), true, 0x21400 },
        { "stay and enter on the body", MessageBitOf(EngineMessages::OnCollisionStay) | MessageBitOf(EngineMessages::OnCollisionEnter), true, 0x21c00 },
        { "a trigger handler only", MessageBitOf(EngineMessages::OnTriggerStay), false, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Both levels carry a listener, but only the one chosen by onBody gets the row's mask. The
        // difference between rows is thus where the handler sits, not which components exist.
        GameObject& body = AddGameObject("Body", { "Transform", "Rigidbody", "PhysicsTestListener" });
        GameObject& leaf = AddGameObject("Leaf", { "Transform", "PhysicsTestListener" }, &body);
        leaf.SetLayer(4);
        GameObject& holder = row.onBody ? body : leaf;
        ComponentOf<PhysicsTestListener>(holder).messageMask = row.mask;
        // The mask was written straight into the listener's field, so the GameObject has to be
        // told that its collected mask is out of date.
        holder.SetSupportedMessagesDirty();
        // The collider comes last, so the bits must be found while the shape is being built,
        // including those from a handler on the body's GameObject above.
        AddComponentsByName(leaf, { "BoxCollider" });
        EXPECT_EQ(row.bits | 4u, ComponentOf<BoxCollider>(leaf).GetShape()->getSimulationFilterData().word0);

        // Here the order is reversed: the shape already exists when the mask changes, so the bits
        // can only arrive by an update of the live shape. onBody plays no part, as there is a
        // single GameObject.
        GameObject& fixed = AddGameObject("Static", { "Transform", "BoxCollider", "PhysicsTestListener" });
        fixed.SetLayer(6);
        ComponentOf<PhysicsTestListener>(fixed).messageMask = row.mask;
        fixed.SetSupportedMessagesDirty();
        EXPECT_EQ(row.bits | 6u, ComponentOf<BoxCollider>(fixed).GetShape()->getSimulationFilterData().word0);
    }
}

TEST_F(ColliderTest, ALayerChangeRewritesTheLayerByteOnly)
{
    GameObject& holder = AddGameObject("Holder", { "Transform", "PhysicsTestListener", "BoxCollider" });
    ComponentOf<PhysicsTestListener>(holder).messageMask = MessageBitOf(EngineMessages::OnCollisionStay);
    holder.SetSupportedMessagesDirty();
    // Set after the report bits are in place, so a write of the whole word would lose them. The
    // expected value is 0x21c00 | 0x11 = 0x21c11, in the simulation and the query data alike.
    holder.SetLayer(17);
    const BoxCollider& box = ComponentOf<BoxCollider>(holder);
    EXPECT_EQ(0x21c00u | 17u, box.GetShape()->getSimulationFilterData().word0);
    EXPECT_EQ(0x21c00u | 17u, box.GetShape()->getQueryFilterData().word0);
}

// A trigger drops the simulation flag and its share of the body's mass;
// turning it solid again restores both.
TEST_F(ColliderTest, ATriggerHasNoSimulationFlagAndNoMassShare)
{
    GameObject& body = AddGameObject("Body", { "Transform", "Rigidbody", "BoxCollider" });
    GameObject& leaf = AddGameObject("Leaf", { "Transform", "BoxCollider" }, &body, Vector3f(4, 0, 0));
    BoxCollider& trigger = ComponentOf<BoxCollider>(leaf);
    // The actor is held by reference across both switches, so toggling a trigger is expected to
    // leave the body's actor in place.
    const PhysicsLib::RigidDynamic& actor = *ComponentOf<Rigidbody>(body).GetActor();
    // Two equal boxes at x = 0 and x = 4 weigh the same, so their common centre is at x = 2.
    ExpectColliderNear(Vector3f(2, 0, 0), actor.getCMassLocalPose().p);

    trigger.SetIsTrigger(true);
    EXPECT_EQ(0u, trigger.GetShape()->getFlags() & PhysicsLib::kShapeSimulation);
    EXPECT_NE(0u, trigger.GetShape()->getFlags() & PhysicsLib::kShapeTrigger);
    // Raycasts and overlap queries can still find a trigger; only its part in the simulation ends.
    EXPECT_NE(0u, trigger.GetShape()->getFlags() & PhysicsLib::kShapeSceneQuery);
    // Only the box at the origin still counts towards the mass, so the centre falls back from x =
    // 2 to 0.
    ExpectColliderNear(Vector3f(0, 0, 0), actor.getCMassLocalPose().p);

    trigger.SetIsTrigger(false);
    EXPECT_NE(0u, trigger.GetShape()->getFlags() & PhysicsLib::kShapeSimulation);
    EXPECT_EQ(0u, trigger.GetShape()->getFlags() & PhysicsLib::kShapeTrigger);
    ExpectColliderNear(Vector3f(2, 0, 0), actor.getCMassLocalPose().p);
}

TEST_F(ColliderTest, DisablingDeactivatingAndReenablingReleaseAndRebuildTheShape)
{
    GameObject& holder = AddGameObject("Holder", { "Transform", "BoxCollider" });
    BoxCollider& box = ComponentOf<BoxCollider>(holder);
    PhysicsLib::Scene& scene = *GetPhysicsScene();
    ASSERT_NE(nullptr, box.GetShape());
    // The scene holds no other static collider, so this count follows the one actor that the box
    // owns.
    EXPECT_EQ(1u, scene.getNbActors(PhysicsLib::kActorTypeStatic));
    box.SetEnabled(false);
    EXPECT_EQ(nullptr, box.GetShape());
    // Releasing the shape must also remove the static actor made for it; an empty actor left in
    // the scene would show up here as 1.
    EXPECT_EQ(0u, scene.getNbActors(PhysicsLib::kActorTypeStatic));
    box.SetEnabled(true);
    EXPECT_NE(nullptr, box.GetShape());
    // The collider stays enabled while its GameObject is inactive, which is why activation alone
    // brings the shape back. The final count of 1 shows that the rebuild added no second actor.
    holder.SetActive(false);
    EXPECT_EQ(nullptr, box.GetShape());
    EXPECT_EQ(0u, scene.getNbActors(PhysicsLib::kActorTypeStatic));
    holder.SetActive(true);
    EXPECT_NE(nullptr, box.GetShape());
    EXPECT_EQ(1u, scene.getNbActors(PhysicsLib::kActorTypeStatic));
}

// The ignore list answers the pair test for its owner's shape first; a
// destroyed collider leaves no entry behind.
TEST_F(ColliderTest, IgnoreListsDecideWhetherAPairIsIgnored)
{
    GameObject& a = AddGameObject("A", { "Transform", "BoxCollider" });
    GameObject& b = AddGameObject("B", { "Transform", "BoxCollider" });
    GameObject& c = AddGameObject("C", { "Transform", "SphereCollider" });
    BoxCollider& first = ComponentOf<BoxCollider>(a);
    BoxCollider& second = ComponentOf<BoxCollider>(b);
    Collider& third = ComponentOf<Collider>(c);
    // These are copies of the filter words. The pair test gets nothing but them and must find the
    // colliders through the addresses in words 1 and 3.
    const PhysicsLib::FilterData dataA = first.GetShape()->getSimulationFilterData();
    const PhysicsLib::FilterData dataB = second.GetShape()->getSimulationFilterData();
    EXPECT_FALSE(manager->IsPairIgnored(dataA, dataB));
    first.IgnoreCollision(third, true);
    first.IgnoreCollision(second, true);
    // The repeated call must not store a second entry: a single removal below has to end the
    // relation. The next call names the collider itself and must have no effect.
    first.IgnoreCollision(second, true);
    first.IgnoreCollision(first, true);
    EXPECT_TRUE(manager->IsPairIgnored(dataA, dataB));
    // The same pair in the other order is not ignored, because only the first collider has
    // recorded the relation so far.
    EXPECT_FALSE(manager->IsPairIgnored(dataB, dataA));
    EXPECT_FALSE(first.IsIgnoring(first));
    EXPECT_TRUE(first.IsIgnoring(third));
    // Words 1 and 3 are 0, so this data names no collider. The pair test must answer false without
    // following the null address.
    EXPECT_FALSE(manager->IsPairIgnored(dataA, PhysicsLib::FilterData{ 0, 0, 1, 0 }));
    // The list still holds the third collider, entered before the second, and removing one entry
    // must leave the other alone.
    first.IgnoreCollision(second, false);
    EXPECT_FALSE(manager->IsPairIgnored(dataA, dataB));
    EXPECT_TRUE(first.IsIgnoring(third));

    // Sets up relations in both directions with the second collider and one that only the third
    // holds. Destroying A must therefore clear entries in lists that A's collider does not own,
    // even where it has no matching entry itself.
    second.IgnoreCollision(first, true);
    first.IgnoreCollision(second, true);
    third.IgnoreCollision(first, true);
    // A is destroyed by hand on the next line, so it leaves the fixture's list first. It was added
    // first and so stands at the front.
    gameObjects.erase(gameObjects.begin());
    DestroyGameObject(a);
    EXPECT_FALSE(second.IsIgnoring(first));
    EXPECT_FALSE(third.IsIgnoring(first));
}

// A reference that names an object of another class is no material: the
// shape takes the default material and nothing is logged.
TEST_F(ColliderTest, AMaterialReferenceToAnotherClassGivesTheDefaultMaterial)
{
    GameObject& holder = AddGameObject("Holder", { "Transform", "BoxCollider" });
    BoxCollider& box = ComponentOf<BoxCollider>(holder);
    PhysicMaterial* material = static_cast<PhysicMaterial*>(Object::Produce(&TypeRecords::PhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    material->AwakeAfterLoad(kDefaultAwakeFromLoad);
    PhysicsLib::Material* assigned = nullptr;
    box.SetMaterial(PPtr<PhysicMaterial>(material));
    box.GetShape()->getMaterials(&assigned, 1);
    EXPECT_EQ(material->GetLibraryMaterial(), assigned);

    // Capturing starts after the valid assignment, so the empty log speaks only for the mismatched
    // reference.
    LogCapture capture;
    // The reference is built from an instance ID, which carries no class, so it can name the
    // Transform where a typed pointer could not.
    box.SetMaterial(PPtr<PhysicMaterial>(holder.FindTransform()->GetInstanceID()));
    box.GetShape()->getMaterials(&assigned, 1);
    EXPECT_EQ(GetDefaultPhysicsMaterial(), assigned);
    EXPECT_TRUE(capture.GetMessages().empty());
    // The box lets go of its reference before the material is destroyed. The material belongs to
    // no GameObject, so the test has to destroy it itself.
    box.SetMaterial(PPtr<PhysicMaterial>());
    DestroySingleObject(material);
}

// The scan follows a loaded box's GameObject and every box's material.
TEST_F(ColliderTest, TheUnusedAssetScanFollowsALoadedBoxsGameObjectAndItsMaterial)
{
    // The two passes differ only in whether the box is persistent, which is how the test marks it
    // as loaded.
    for (const bool loaded : { true, false })
    {
        SCOPED_TRACE(loaded);
        GameObject& holder = AddGameObject("Holder", { "Transform", "BoxCollider" });
        BoxCollider& box = ComponentOf<BoxCollider>(holder);
        PhysicMaterial* material = static_cast<PhysicMaterial*>(Object::Produce(&TypeRecords::PhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        box.SetMaterial(PPtr<PhysicMaterial>(material));
        Object* assets[] = { &holder, &box, material };
        // The condition is true for the GameObject and the material in both passes, and for the
        // box only when loaded is true.
        for (Object* asset : assets)
            asset->SetIsPersistent(asset != &box || loaded);
        GenericSlowGarbageCollector collector(false);
        // The order matters: the live objects are gathered first, then the mapping over them is
        // built, and only then can a scan mark what the box refers to.
        collector.FindLiveObjects();
        collector.CreateObjectMapping();
        UnusedAssetScanFunction scan = FindUnusedAssetScanFunction(box.GetTypeRecord());
        ASSERT_NE(nullptr, scan);
        scan(box, collector);
        // Returns false for an object with no entry as well as for one that is unmarked, so a
        // false result alone does not show that the object was collected.
        auto marked = [&](const Object* object) {
            for (const GenericSlowGarbageCollector::Entry& entry : collector.GetObjects())
                if (entry.object == object)
                    return (entry.flags & GenericSlowGarbageCollector::kMarked) != 0;
            return false;
        };
        // Only a persistent box leads the scan to its GameObject, whereas the material is marked
        // in both passes.
        EXPECT_EQ(loaded, marked(&holder));
        EXPECT_TRUE(marked(material));
        // Persistence is taken back before any clean-up, so the objects end as ordinary scene
        // objects and the next pass starts from the same state.
        for (Object* asset : assets)
            asset->SetIsPersistent(false);
        box.SetMaterial(PPtr<PhysicMaterial>());
        DestroySingleObject(material);
    }
}
}
